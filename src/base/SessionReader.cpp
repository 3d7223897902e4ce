#include "base/SessionReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {
// Reads little-endian values from a span of bytes; any read past the end sets ok to false and
// gives 0, so a short record is refused, never read beyond.
class Cursor {
public:
    Cursor(const char* data, std::size_t size) : at(data), left(size) {}

    bool ok = true;

    std::uint8_t u8() {
        if (!take(1)) {
            return 0;
        }
        return static_cast<std::uint8_t>(at[-1]);
    }
    std::uint32_t u32() {
        if (!take(4)) {
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            value = (value << 8) | static_cast<std::uint8_t>(at[i - 4]);
        }
        return value;
    }
    std::uint64_t u64() {
        const std::uint64_t low = u32();
        return low | (static_cast<std::uint64_t>(u32()) << 32);
    }
    std::string text() {
        const std::uint32_t length = u32();
        if (length > SESSION_MAX_TEXT || !take(length)) {
            ok = false;
            return std::string();
        }
        return std::string(at - length, length);
    }
    bool atEnd() const { return left == 0; }

private:
    bool take(std::size_t n) {
        if (!ok || n > left) {
            ok = false;
            return false;
        }
        at += n;
        left -= n;
        return true;
    }
    const char* at;
    std::size_t left;
};

// The framing of one block at offset: Whole with its payload, Short when the bytes end inside
// it, Bad when its length or its payload fail their CRC-32 or the length is too large.
enum class BlockRead { Whole, Short, Bad };

BlockRead readBlock(const std::string& bytes, std::size_t& offset, std::string& payload) {
    if (bytes.size() - offset < 8) {
        return BlockRead::Short;
    }
    Cursor head(bytes.data() + offset, 8);
    const std::uint32_t length = head.u32();
    if (head.u32() != sessionCrc(bytes.data() + offset, 4) || length > SESSION_MAX_BLOCK) {
        return BlockRead::Bad;
    }
    if (bytes.size() - offset - 8 < static_cast<std::size_t>(length) + 4) {
        return BlockRead::Short;
    }
    payload.assign(bytes, offset + 8, length);
    Cursor tail(bytes.data() + offset + 8 + length, 4);
    if (tail.u32() != sessionCrc(payload.data(), payload.size())) {
        return BlockRead::Bad;
    }
    offset += 8 + static_cast<std::size_t>(length) + 4;
    return BlockRead::Whole;
}

bool validWindowSide(std::uint32_t side) { return side >= 1 && side <= SESSION_MAX_WINDOW_SIDE; }

FileStamp readStamp(Cursor& in) {
    FileStamp stamp;
    stamp.name = in.text();
    stamp.size = in.u64();
    stamp.crc = in.u32();
    return stamp;
}

// The header's payload after its format version; false if any field is out of its range.
bool readHeaderFields(Cursor& in, SessionHeader& header) {
    header.programVersion = in.text();
    const std::uint32_t mode = in.u32();
    const std::uint32_t width = in.u32();
    const std::uint32_t height = in.u32();
    header.objects = readStamp(in);
    header.sky = readStamp(in);
    if (!in.ok || !in.atEnd() || mode < 1 || mode > 3 || !validWindowSide(width) ||
        !validWindowSide(height)) {
        return false;
    }
    header.versionMode = static_cast<int>(mode);
    header.windowWidth = static_cast<int>(width);
    header.windowHeight = static_cast<int>(height);
    return true;
}

// Whether the values of an event are ones its handler can be given.
bool validEvent(const SessionEvent& e) {
    switch (e.kind) {
    case SessionRecord::Key: return e.a >= 0 && e.a <= 255;
    case SessionRecord::Special: return e.a >= 0 && e.a <= 0xFFFF;
    case SessionRecord::Mouse: return e.a >= 0 && e.a <= 31 && (e.b == 0 || e.b == 1);
    case SessionRecord::Reshape:
        return e.a >= 0 && e.a <= SESSION_MAX_WINDOW_SIDE && e.b >= 0 && e.b <= SESSION_MAX_WINDOW_SIDE;
    default: return true;
    }
}

bool isEvent(std::uint8_t kind) {
    return kind == static_cast<std::uint8_t>(SessionRecord::Key) ||
           kind == static_cast<std::uint8_t>(SessionRecord::Special) ||
           kind == static_cast<std::uint8_t>(SessionRecord::Mouse) ||
           kind == static_cast<std::uint8_t>(SessionRecord::Motion) ||
           kind == static_cast<std::uint8_t>(SessionRecord::Reshape);
}

// The records of one block, appended to out; false at the first record that breaks a rule.
// Events wait in out.events until the step that ends their frame. A measured step is a time
// the clock gave: finite and not negative.
class RecordParser {
public:
    explicit RecordParser(SessionRecording& recording) : out(recording) {}

    bool parse(const std::string& payload) {
        Cursor in(payload.data(), payload.size());
        bool afterStep = false;
        while (!in.atEnd()) {
            if (out.closed) {
                return false;
            }
            const std::uint8_t kind = in.u8();
            if (!parseRecord(in, kind, afterStep) || !in.ok) {
                return false;
            }
        }
        return true;
    }

private:
    bool parseRecord(Cursor& in, std::uint8_t kind, bool& afterStep) {
        const bool wasAfterStep = afterStep;
        afterStep = false;
        if (isEvent(kind)) {
            SessionEvent event;
            event.kind = static_cast<SessionRecord>(kind);
            int* fields[4] = {&event.a, &event.b, &event.c, &event.d};
            for (int i = 0; i < sessionFieldCount(event.kind); ++i) {
                *fields[i] = static_cast<int>(in.u32());
            }
            out.events.push_back(event);
            return validEvent(event);
        }
        switch (static_cast<SessionRecord>(kind)) {
        case SessionRecord::Step: afterStep = true; return addFrame(in.u64());
        case SessionRecord::Checksum:
            if (!wasAfterStep || out.frames.back().hasChecksum) {
                return false;
            }
            out.frames.back().hasChecksum = true;
            out.frames.back().checksum = in.u32();
            return true;
        case SessionRecord::End: out.closed = true; return in.u64() == out.frames.size();
        default: return false;
        }
    }

    bool addFrame(std::uint64_t bits) {
        // Frames count their events in 32 bits; more events than that are no recording.
        if (out.events.size() > UINT32_MAX) {
            return false;
        }
        SessionFrame frame;
        std::memcpy(&frame.step, &bits, sizeof frame.step);
        frame.firstEvent = eventsUsed;
        frame.eventCount = static_cast<std::uint32_t>(out.events.size() - eventsUsed);
        eventsUsed = static_cast<std::uint32_t>(out.events.size());
        out.frames.push_back(frame);
        return std::isfinite(frame.step) && frame.step >= 0.0;
    }

    SessionRecording& out;
    std::uint32_t eventsUsed = 0;
};

// Reads the header block after the magic; sets result when it is not a sound version-1 header.
bool readHeader(const std::string& bytes, std::size_t& offset, SessionRecording& out,
                SessionReadResult& result) {
    std::string payload;
    const BlockRead read = readBlock(bytes, offset, payload);
    if (read != BlockRead::Whole) {
        result.status = read == BlockRead::Short ? SessionStatus::EndsEarly : SessionStatus::Damaged;
        return false;
    }
    Cursor in(payload.data(), payload.size());
    const std::uint32_t version = in.u32();
    if (in.ok && version != SESSION_FORMAT_VERSION) {
        result.status = SessionStatus::OtherVersion;
        result.version = version;
        return false;
    }
    if (!in.ok || !readHeaderFields(in, out.header)) {
        result.status = SessionStatus::Damaged;
        return false;
    }
    return true;
}

// A file whose first bytes are not the magic is one whose magic was damaged only when a sound
// header follows; anything else is not a session file.
SessionReadResult classifyWithoutMagic(const std::string& bytes) {
    SessionReadResult result;
    SessionRecording ignored;
    std::size_t offset = sizeof SESSION_MAGIC;
    if (bytes.size() > offset && readHeader(bytes, offset, ignored, result)) {
        result.status = SessionStatus::Damaged;
        return result;
    }
    result.status = SessionStatus::NotARecording;
    return result;
}
} // namespace

SessionReadResult readSession(const std::string& bytes, SessionRecording& out) {
    out = SessionRecording();
    if (bytes.size() < sizeof SESSION_MAGIC ||
        std::memcmp(bytes.data(), SESSION_MAGIC, sizeof SESSION_MAGIC) != 0) {
        return classifyWithoutMagic(bytes);
    }
    SessionReadResult result;
    std::size_t offset = sizeof SESSION_MAGIC;
    if (!readHeader(bytes, offset, out, result)) {
        return result;
    }
    RecordParser parser(out);
    std::string payload;
    while (offset < bytes.size()) {
        const std::size_t wholeFrames = out.frames.size();
        // Nothing may follow the closing record.
        const BlockRead read = out.closed ? BlockRead::Bad : readBlock(bytes, offset, payload);
        if (read == BlockRead::Whole && parser.parse(payload)) {
            continue;
        }
        // Only the frames of whole, sound blocks count.
        out.frames.resize(wholeFrames);
        result.status = read == BlockRead::Short ? SessionStatus::EndsEarly : SessionStatus::Damaged;
        result.frame = read == BlockRead::Short ? wholeFrames : wholeFrames + 1;
        return result;
    }
    result.status = out.closed ? SessionStatus::Complete : SessionStatus::EndsEarly;
    result.frame = out.frames.size();
    return result;
}
