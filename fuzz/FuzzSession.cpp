// Fuzzes the session-file reader. Whatever the bytes, it must not read past them, and what it
// accepts must be playable: header values in their ranges, every frame's events inside the event
// list, every step finite and not negative. An accepted session written out again by the
// program's own encoders must read back as the same session.

#include "FuzzSupport.h"

#include "base/SessionReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

void checkPlayable(const SessionRecording& r) {
    const SessionHeader& h = r.header;
    fuzzsupport::require(h.versionMode >= 1 && h.versionMode <= 3, "version mode out of range");
    fuzzsupport::require(h.windowWidth >= 1 && h.windowWidth <= SESSION_MAX_WINDOW_SIDE,
                         "window width out of range");
    fuzzsupport::require(h.windowHeight >= 1 && h.windowHeight <= SESSION_MAX_WINDOW_SIDE,
                         "window height out of range");
    std::uint64_t nextEvent = 0;
    for (const SessionFrame& f : r.frames) {
        fuzzsupport::require(f.firstEvent == nextEvent, "a frame's events do not follow the last frame's");
        nextEvent = static_cast<std::uint64_t>(f.firstEvent) + f.eventCount;
        fuzzsupport::require(nextEvent <= r.events.size(), "a frame's events run past the list");
        fuzzsupport::require(std::isfinite(f.step) && f.step >= 0.0, "an unusable step was accepted");
    }
}

// The accepted session as the writer would have put it: the header, one block of every record.
std::string rewrite(const SessionRecording& r) {
    std::string payload;
    for (const SessionFrame& f : r.frames) {
        for (std::uint32_t i = 0; i < f.eventCount; ++i) {
            encodeEvent(payload, r.events[f.firstEvent + i]);
        }
        encodeFrameEnd(payload, f.step, f.hasChecksum, f.checksum);
    }
    encodeEnd(payload, r.frames.size());
    std::string bytes(SESSION_MAGIC, sizeof SESSION_MAGIC);
    return bytes + encodeBlock(encodeHeader(r.header)) + encodeBlock(payload);
}

bool sameFrames(const SessionRecording& a, const SessionRecording& b) {
    if (a.frames.size() != b.frames.size()) {
        return false;
    }
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const SessionFrame& x = a.frames[i];
        const SessionFrame& y = b.frames[i];
        if (std::memcmp(&x.step, &y.step, sizeof x.step) != 0 || x.eventCount != y.eventCount ||
            x.hasChecksum != y.hasChecksum || (x.hasChecksum && x.checksum != y.checksum)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SessionRecording r;
    const SessionReadResult result = readSession(bytes, r);
    if (result.status != SessionStatus::Complete && result.status != SessionStatus::EndsEarly) {
        return 0;
    }
    if (result.status == SessionStatus::EndsEarly && result.frame == 0) {
        // Nothing to play, perhaps not even a whole header: the replay refuses it.
        fuzzsupport::require(r.frames.empty(), "frames kept from a file that has none whole");
        return 0;
    }
    fuzzsupport::require(result.frame == r.frames.size(), "the frame count is not that of the frames read");
    checkPlayable(r);

    SessionRecording again;
    const SessionReadResult reread = readSession(rewrite(r), again);
    fuzzsupport::require(reread.status == SessionStatus::Complete, "a rewritten session is not complete");
    fuzzsupport::require(sameFrames(r, again), "a rewritten session reads back other frames");
    fuzzsupport::require(again.header.programVersion == r.header.programVersion &&
                             again.header.objects.crc == r.header.objects.crc &&
                             again.header.sky.size == r.header.sky.size,
                         "a rewritten session reads back another header");
    return 0;
}
