#pragma once
// Writing a session file as the run goes: the header at once, then the events and frames in
// blocks, each written whole and at least every FLUSH_INTERVAL_MS, and a closing record.

#include "base/SessionFormat.h"

#include <string>

class SessionWriter {
public:
    /// Longest time that finished frames wait in the buffer, in milliseconds.
    static constexpr int FLUSH_INTERVAL_MS = 500;
    /// Buffered bytes past which a block is written at the next frame's end.
    static constexpr std::size_t FLUSH_SIZE = 64u << 10;

    SessionWriter() = default;
    ~SessionWriter();
    SessionWriter(const SessionWriter&) = delete;
    SessionWriter& operator=(const SessionWriter&) = delete;

    /// Creates fileName (never replacing an existing file) and writes the magic and the header;
    /// nowMs is a reading of the millisecond clock. False, with why in message, on failure.
    bool open(const std::string& fileName, const SessionHeader& header, int nowMs, std::string& message);
    /// Adds an event handled before the frame that has not ended yet; false, adding nothing, when
    /// that frame holds SESSION_MAX_FRAME_EVENTS events already (true while no file is open).
    bool event(const SessionEvent& event);
    /// Ends a frame with its measured step in seconds and, if withChecksum, the checksum of the
    /// state it left; writes the buffered records as one block once FLUSH_INTERVAL_MS have passed
    /// since the last one (nowMs from the millisecond clock) or FLUSH_SIZE bytes wait.
    void endFrame(double step, bool withChecksum, std::uint32_t checksum, int nowMs);
    /// Writes the closing record with the number of frames and closes the file. Returns whether
    /// every byte of the session reached the file.
    bool close();

    /// Whether a file is open for writing.
    bool isOpen() const { return fd >= 0; }
    /// Frames ended so far.
    std::uint64_t frames() const { return frameCount; }

private:
    bool flush();
    bool writeAll(const std::string& bytes);

    int fd = -1;
    std::string name;
    std::string pending;
    std::uint64_t frameCount = 0;
    std::uint32_t frameEvents = 0;
    int flushedAtMs = 0;
    bool failed = false;
};
