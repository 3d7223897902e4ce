/*
 * Turns the parts of a session into bytes. The header, events, frame ends and end record are
 * appended to strings, and encodeBlock frames such a string with its length and checksums. Numbers
 * go out through putU8, putU32 and putU64, lowest byte first whatever the machine's own order.
 * Records carry no length, only a kind byte that settles what follows, so a reader must know the
 * same layouts.
 */
#include "base/SessionFormat.h"

#include "base/Files.h"

#include <zlib.h>

#include <cstring>

// Passing one call's result as crc to the next carries the checksum on, so data can be summed in
// pieces.
std::uint32_t sessionCrc(const void* data, std::size_t size, std::uint32_t crc) {
    return static_cast<std::uint32_t>(crc32_z(crc, static_cast<const unsigned char*>(data), size));
}

bool stampFile(const std::string& path, FileStamp& stamp, std::string& message) {
    std::string bytes;
    // On failure message holds the reason and stamp keeps its old contents.
    if (!readRegularFile(path, bytes, message)) {
        return false;
    }
    stamp.name = path;
    stamp.size = bytes.size();
    stamp.crc = sessionCrc(bytes.data(), bytes.size());
    return true;
}

void putU8(std::string& out, std::uint8_t value) { out.push_back(static_cast<char>(value)); }

void putU32(std::string& out, std::uint32_t value) {
    // 0x01020304 goes out as the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

void putU64(std::string& out, std::uint64_t value) {
    putU32(out, static_cast<std::uint32_t>(value));
    putU32(out, static_cast<std::uint32_t>(value >> 32));
}

void putText(std::string& out, const std::string& text) {
    // The length written is that of the cut text, so the fields after it stay in step.
    const std::size_t length = text.size() < SESSION_MAX_TEXT ? text.size() : SESSION_MAX_TEXT;
    putU32(out, static_cast<std::uint32_t>(length));
    out.append(text, 0, length);
}

namespace {
void putStamp(std::string& out, const FileStamp& stamp) {
    putText(out, stamp.name);
    putU64(out, stamp.size);
    putU32(out, stamp.crc);
}
} // namespace

// No count may exceed 4, the size of the array encodeEvent reads from; a kind without a case here
// gets 3.
int sessionFieldCount(SessionRecord kind) {
    switch (kind) {
    case SessionRecord::Mouse: return 4;
    case SessionRecord::Motion:
    case SessionRecord::Reshape: return 2;
    default: return 3;
    }
}

std::string encodeHeader(const SessionHeader& header) {
    std::string out;
    putU32(out, header.formatVersion);
    putText(out, header.programVersion);
    putU32(out, static_cast<std::uint32_t>(header.versionMode));
    putU32(out, static_cast<std::uint32_t>(header.windowWidth));
    putU32(out, static_cast<std::uint32_t>(header.windowHeight));
    putStamp(out, header.objects);
    putStamp(out, header.sky);
    // Older format versions have no such field, so their headers end with the sky stamp.
    if (header.formatVersion >= 3) {
        putU32(out, static_cast<std::uint32_t>(header.frameRateCap));
    }
    return out;
}

void encodeEvent(std::string& out, const SessionEvent& event) {
    putU8(out, static_cast<std::uint8_t>(event.kind));
    const int fields[4] = {event.a, event.b, event.c, event.d};
    // Fields past the count are dropped: a Motion takes 1 + 2 * 4 = 9 bytes, a Mouse 17.
    for (int i = 0; i < sessionFieldCount(event.kind); ++i) {
        putU32(out, static_cast<std::uint32_t>(fields[i]));
    }
}

void encodeFrameEnd(std::string& out, double step, bool withChecksum, std::uint32_t checksum) {
    std::uint64_t bits = 0;
    // The bit pattern keeps the step exact, where text could round it.
    std::memcpy(&bits, &step, sizeof bits);
    putU8(out, static_cast<std::uint8_t>(SessionRecord::Step));
    putU64(out, bits);
    if (withChecksum) {
        putU8(out, static_cast<std::uint8_t>(SessionRecord::Checksum));
        putU32(out, checksum);
    }
}

void encodeEnd(std::string& out, std::uint64_t frames) {
    putU8(out, static_cast<std::uint8_t>(SessionRecord::End));
    putU64(out, frames);
}

std::string encodeBlock(const std::string& payload) {
    std::string block;
    putU32(block, static_cast<std::uint32_t>(payload.size()));
    // The block holds just its four length bytes here, so the length can be checked before the
    // payload is read. A payload of 10 bytes makes a block of 4 + 4 + 10 + 4 = 22.
    putU32(block, sessionCrc(block.data(), 4));
    block += payload;
    putU32(block, sessionCrc(payload.data(), payload.size()));
    return block;
}
