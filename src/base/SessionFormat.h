#pragma once
// The records of a session file (docs/RECORDING.md): the header, the input events and the frames,
// the framing of the blocks with their CRC-32, and the size and checksum of an input file.

#include <cstdint>
#include <string>
#include <vector>

/// The eight bytes that open every session file.
constexpr char SESSION_MAGIC[8] = {'N', 'I', 'M', 'B', 'R', 'E', 'C', '\n'};
/// The format version that this program writes. It also names the rules that the recorded frames
/// were stepped by: version 1 was written before a balloon fallen through the board was put back
/// soon after; version 2 steps with that rule, and cuts every step to 0.1 s; version 3 also
/// records the frame cap, whose long frames it takes whole, in sub-steps. All three are read.
constexpr std::uint32_t SESSION_FORMAT_VERSION = 3;
/// The oldest format version that this program reads.
constexpr std::uint32_t SESSION_OLDEST_FORMAT_VERSION = 1;
/// Largest payload of one block, in bytes; a larger length is damage.
constexpr std::uint32_t SESSION_MAX_BLOCK = 16u << 20;
/// Longest file name or program version kept in the header, in bytes.
constexpr std::uint32_t SESSION_MAX_TEXT = 4096;
/// Highest frame cap that a header may hold, in frames a second.
constexpr int SESSION_MAX_FRAME_RATE_CAP = 1000;
/// Largest window side that a header or a reshape may hold, in pixels (the X protocol's limit).
constexpr int SESSION_MAX_WINDOW_SIDE = 32767;
/// Largest distance of a recorded pointer position from the window's corner, in pixels, either
/// way: twice the largest window side covers a pointer anywhere on the largest screen, and the
/// difference of two positions stays far within an int.
constexpr int SESSION_MAX_COORDINATE = 2 * SESSION_MAX_WINDOW_SIDE + 1;
/// Most input events that one frame may hold. A person makes a few a frame; a stalled frame may
/// gather some hundreds. A recording never holds more, and a replay refuses a file that does.
constexpr std::uint32_t SESSION_MAX_FRAME_EVENTS = 10000;

/// The first byte of each record inside a block.
enum class SessionRecord : std::uint8_t {
    Key = 'K',      ///< keyboardFn: key, x, y
    Special = 'P',  ///< keyboardSpecialFn: key, x, y
    Mouse = 'M',    ///< mouseFn (buttons and wheel notches): button, state, x, y
    Motion = 'V',   ///< mouseMotionFn: x, y
    Reshape = 'R',  ///< reshapeWindow: width, height
    Step = 'S',     ///< the end of a frame: the bits of its measured step (a double)
    Checksum = 'C', ///< the checksum of the frame state after the frame just ended
    End = 'E',      ///< the closing record: the number of frames
};

/// One input event as a handler received it; the meaning of a to d depends on the kind
/// (see SessionRecord), unused ones are 0.
struct SessionEvent {
    SessionRecord kind = SessionRecord::Key;
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
};

/// One frame: its measured step in seconds, the events handled before it (events[first] and the
/// count after it) and, when recorded, the checksum of the state it ended in.
struct SessionFrame {
    double step = 0.0;
    std::uint32_t firstEvent = 0;
    std::uint32_t eventCount = 0;
    bool hasChecksum = false;
    std::uint32_t checksum = 0;
};

/// A file the run read, as the header names it: its name, size in bytes and CRC-32.
struct FileStamp {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

/// The start of the run: the program's version, the version mode, the window's size in pixels,
/// and the objects file and the sky image it read.
struct SessionHeader {
    /// The format version the file was written in, which names the rules it was stepped by.
    std::uint32_t formatVersion = SESSION_FORMAT_VERSION;
    std::string programVersion;
    int versionMode = 3;
    int windowWidth = 800;
    int windowHeight = 600;
    FileStamp objects;
    FileStamp sky;
    /// Frames a second the run was capped at, 0 for none (format 3 on; earlier formats were
    /// stepped as if at the default cap, every step cut to 0.1 s).
    int frameRateCap = 60;
};

/// A whole session as read from a file.
struct SessionRecording {
    SessionHeader header;
    std::vector<SessionEvent> events;
    std::vector<SessionFrame> frames;
    /// Whether the closing record was read.
    bool closed = false;
};

/// zlib's CRC-32 of size bytes, continuing from crc (0 to start).
std::uint32_t sessionCrc(const void* data, std::size_t size, std::uint32_t crc = 0);

/// Reads the file at path whole and stamps it with its size and CRC-32; false, with why in
/// message, when it cannot be read as a regular file.
bool stampFile(const std::string& path, FileStamp& stamp, std::string& message);

/// Appends little-endian values to a payload.
void putU8(std::string& out, std::uint8_t value);
void putU32(std::string& out, std::uint32_t value);
void putU64(std::string& out, std::uint64_t value);
void putText(std::string& out, const std::string& text);

/// The header's payload (its format version first).
std::string encodeHeader(const SessionHeader& header);
/// How many 32-bit fields an event record of this kind carries after its kind byte.
int sessionFieldCount(SessionRecord kind);
/// One event record.
void encodeEvent(std::string& out, const SessionEvent& event);
/// Appends the end of a frame: its step record (the bits of the step in seconds), and its checksum
/// record when withChecksum.
void encodeFrameEnd(std::string& out, double step, bool withChecksum, std::uint32_t checksum);
/// Appends the closing record with the number of frames recorded.
void encodeEnd(std::string& out, std::uint64_t frames);
/// A block around payload: its length, the CRC-32 of those four bytes, the payload and its CRC-32.
std::string encodeBlock(const std::string& payload);
