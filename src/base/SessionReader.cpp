#include "base/SessionReader.h"

#include <cmath>
#include <istream>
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

// Where the bytes of a session come from: a string held whole, or a file read as the blocks ask,
// so that no more of a file is read than its blocks hold, at most SESSION_MAX_BLOCK at a time.
class ByteSource {
public:
    explicit ByteSource(const std::string& whole) : bytes(&whole) {}
    explicit ByteSource(std::istream& stream) : in(&stream) {}

    // Appends up to n bytes to out; returns how many there were.
    std::size_t read(std::size_t n, std::string& out) {
        if (bytes != nullptr) {
            const std::size_t got = n < bytes->size() - at ? n : bytes->size() - at;
            out.append(*bytes, at, got);
            at += got;
            return got;
        }
        const std::size_t before = out.size();
        out.resize(before + n);
        in->read(&out[before], static_cast<std::streamsize>(n));
        const std::size_t got = static_cast<std::size_t>(in->gcount());
        out.resize(before + got);
        return got;
    }

private:
    const std::string* bytes = nullptr;
    std::size_t at = 0;
    std::istream* in = nullptr;
};

// The framing of the next block: Whole with its payload, None when the bytes end before it,
// Short when they end inside it, Bad when its length or its payload fail their CRC-32 or the
// length is too large.
enum class BlockRead { Whole, None, Short, Bad };

BlockRead readBlock(ByteSource& source, std::string& payload) {
    std::string head;
    const std::size_t got = source.read(8, head);
    if (got < 8) {
        return got == 0 ? BlockRead::None : BlockRead::Short;
    }
    Cursor fields(head.data(), 8);
    const std::uint32_t length = fields.u32();
    if (fields.u32() != sessionCrc(head.data(), 4) || length > SESSION_MAX_BLOCK) {
        return BlockRead::Bad;
    }
    payload.clear();
    if (source.read(static_cast<std::size_t>(length) + 4, payload) < static_cast<std::size_t>(length) + 4) {
        return BlockRead::Short;
    }
    Cursor tail(payload.data() + length, 4);
    const std::uint32_t crc = tail.u32();
    payload.resize(length);
    return crc == sessionCrc(payload.data(), payload.size()) ? BlockRead::Whole : BlockRead::Bad;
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
bool readHeaderFields(Cursor& in, std::uint32_t version, SessionHeader& header) {
    header.programVersion = in.text();
    const std::uint32_t mode = in.u32();
    const std::uint32_t width = in.u32();
    const std::uint32_t height = in.u32();
    header.objects = readStamp(in);
    header.sky = readStamp(in);
    const std::uint32_t cap = version >= 3 ? in.u32() : 60;
    if (!in.ok || !in.atEnd() || mode < 1 || mode > 3 || !validWindowSide(width) ||
        !validWindowSide(height) || cap > SESSION_MAX_FRAME_RATE_CAP) {
        return false;
    }
    header.frameRateCap = static_cast<int>(cap);
    header.versionMode = static_cast<int>(mode);
    header.windowWidth = static_cast<int>(width);
    header.windowHeight = static_cast<int>(height);
    return true;
}

bool validCoordinate(int v) { return v >= -SESSION_MAX_COORDINATE && v <= SESSION_MAX_COORDINATE; }

// Whether the values of an event are ones its handler can be given: keys and buttons that exist,
// pointer positions and window sizes that a screen can have.
bool validEvent(const SessionEvent& e) {
    switch (e.kind) {
    case SessionRecord::Key: return e.a >= 0 && e.a <= 255 && validCoordinate(e.b) && validCoordinate(e.c);
    case SessionRecord::Special:
        return e.a >= 0 && e.a <= 0xFFFF && validCoordinate(e.b) && validCoordinate(e.c);
    case SessionRecord::Mouse:
        return e.a >= 0 && e.a <= 31 && (e.b == 0 || e.b == 1) && validCoordinate(e.c) &&
               validCoordinate(e.d);
    case SessionRecord::Motion: return validCoordinate(e.a) && validCoordinate(e.b);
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

    /// The frame (from 1) found to hold more than SESSION_MAX_FRAME_EVENTS events; 0 while none.
    std::uint64_t tooManyEventsAt = 0;
    /// Whether they were the events after the last frame, which the closing record follows.
    bool tooManyAfterLastFrame = false;

    /// Frames read so far, those handed on and dropped included.
    std::uint64_t frames() const { return dropped + out.frames.size(); }
    /// Drops the frames read so far and the events they hold; events that wait for their frame stay.
    void drop() {
        dropped += out.frames.size();
        out.frames.clear();
        out.events.erase(out.events.begin(), out.events.begin() + eventsUsed);
        eventsUsed = 0;
    }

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
        // Too many events, and the block ends before a record says whose they are.
        if (overflowing) {
            tooManyEventsAt = frames() + 1;
            return false;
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
            // Events beyond the limit are only counted, until the record after them says whether
            // they belong to a frame or follow the last one.
            if (out.events.size() - eventsUsed >= SESSION_MAX_FRAME_EVENTS) {
                overflowing = true;
                return validEvent(event);
            }
            out.events.push_back(event);
            return validEvent(event);
        }
        if (overflowing) {
            tooManyAfterLastFrame = kind == static_cast<std::uint8_t>(SessionRecord::End);
            tooManyEventsAt = tooManyAfterLastFrame ? frames() : frames() + 1;
            return false;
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
        case SessionRecord::End: out.closed = true; return in.u64() == frames();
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
    bool overflowing = false;
    std::uint64_t dropped = 0;
};

// Reads the header block after the magic; sets result when it is not a sound header of a
// version this program reads.
bool readHeader(ByteSource& source, SessionRecording& out, SessionReadResult& result) {
    std::string payload;
    const BlockRead read = readBlock(source, payload);
    if (read != BlockRead::Whole) {
        result.status = read == BlockRead::Bad ? SessionStatus::Damaged : SessionStatus::EndsEarly;
        return false;
    }
    Cursor in(payload.data(), payload.size());
    const std::uint32_t version = in.u32();
    if (in.ok && (version < SESSION_OLDEST_FORMAT_VERSION || version > SESSION_FORMAT_VERSION)) {
        result.status = SessionStatus::OtherVersion;
        result.version = version;
        return false;
    }
    if (!in.ok || !readHeaderFields(in, version, out.header)) {
        result.status = SessionStatus::Damaged;
        return false;
    }
    out.header.formatVersion = version;
    return true;
}

// A file whose first bytes are not the magic is one whose magic was damaged only when a sound
// header follows; anything else is not a session file. No more than the header's block is read.
SessionReadResult classifyWithoutMagic(ByteSource& source) {
    SessionReadResult result;
    SessionRecording ignored;
    if (readHeader(source, ignored, result)) {
        result.status = SessionStatus::Damaged;
        return result;
    }
    result.status = SessionStatus::NotARecording;
    return result;
}

using BlockHandler = std::function<void(const SessionRecording&)>;

// Reads the session; with onBlock, each whole block's frames are handed to it and dropped.
SessionReadResult readFrom(ByteSource& source, SessionRecording& out, const BlockHandler* onBlock = nullptr) {
    out = SessionRecording();
    std::string magic;
    if (source.read(sizeof SESSION_MAGIC, magic) < sizeof SESSION_MAGIC) {
        return SessionReadResult();
    }
    if (std::memcmp(magic.data(), SESSION_MAGIC, sizeof SESSION_MAGIC) != 0) {
        return classifyWithoutMagic(source);
    }
    SessionReadResult result;
    if (!readHeader(source, out, result)) {
        return result;
    }
    RecordParser parser(out);
    std::string payload;
    for (;;) {
        const std::size_t kept = out.frames.size();
        const std::uint64_t wholeFrames = parser.frames();
        const BlockRead read = readBlock(source, payload);
        if (read == BlockRead::None) {
            break;
        }
        // Nothing may follow the closing record.
        if (read == BlockRead::Whole && !out.closed && parser.parse(payload)) {
            if (onBlock != nullptr) {
                (*onBlock)(out);
                parser.drop();
            }
            continue;
        }
        // Only the frames of whole, sound blocks count.
        out.frames.resize(kept);
        const bool cut = read == BlockRead::Short && !out.closed;
        result.status = parser.tooManyEventsAt != 0 ? SessionStatus::TooManyEvents
                        : cut                       ? SessionStatus::EndsEarly
                                                    : SessionStatus::Damaged;
        result.afterLastFrame = parser.tooManyAfterLastFrame;
        result.frame = parser.tooManyEventsAt != 0 ? parser.tooManyEventsAt
                       : cut                       ? wholeFrames
                                                   : wholeFrames + 1;
        return result;
    }
    result.status = out.closed ? SessionStatus::Complete : SessionStatus::EndsEarly;
    result.frame = parser.frames();
    return result;
}
} // namespace

SessionReadResult readSession(const std::string& bytes, SessionRecording& out) {
    ByteSource source(bytes);
    return readFrom(source, out);
}

SessionReadResult readSession(std::istream& in, SessionRecording& out) {
    ByteSource source(in);
    return readFrom(source, out);
}

SessionReadResult readSessionInBlocks(std::istream& in, SessionRecording& out, const BlockHandler& onBlock) {
    ByteSource source(in);
    return readFrom(source, out, &onBlock);
}
