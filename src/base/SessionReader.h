#pragma once
// Reading a session file and checking every byte of it: the magic, the CRC-32 of each
// block, every record's kind and values, and the closing record.

#include "base/SessionFormat.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

/// What reading a session file found.
enum class SessionStatus {
    Complete,      ///< every block whole and sound, closed by its closing record
    EndsEarly,     ///< sound as far as it goes, but it stops before its closing record
    Damaged,       ///< a byte that its CRC-32 or the record's rules refuse
    TooManyEvents, ///< a frame holds more than SESSION_MAX_FRAME_EVENTS events
    OtherVersion,  ///< a sound header of a format version this program does not read
    NotARecording, ///< not a session file at all
};

/// The outcome of readSession.
struct SessionReadResult {
    SessionStatus status = SessionStatus::NotARecording;
    /// Damaged: the first frame that cannot be trusted (0 for the header). TooManyEvents: the frame
    /// that holds too many. EndsEarly: the frames that are whole.
    std::uint64_t frame = 0;
    /// OtherVersion: the version the header names.
    std::uint32_t version = 0;
    /// TooManyEvents: the events are those after the last frame (frame then counts the frames),
    /// which the closing record follows, not those of a frame.
    bool afterLastFrame = false;
};

/// Reads a whole session file from bytes into out. With Complete or EndsEarly, out holds the
/// header and every whole frame (EndsEarly: those of the whole blocks); otherwise out is left
/// in an unspecified state.
SessionReadResult readSession(const std::string& bytes, SessionRecording& out);
/// The same from a stream (a file opened in binary mode), read block by block: no more is read
/// than the blocks' lengths ask for, and nothing past a block that is refused, so a file that is
/// no recording is refused after its first few bytes, whatever its size.
SessionReadResult readSession(std::istream& in, SessionRecording& out);
/// The same, but holding no more than one block's frames at a time, whatever the file's length:
/// after each whole, sound block, onBlock is handed out with the header and the frames of that
/// block alone (their events with them, firstEvent counting from the block's first), which are
/// then dropped. The result counts every frame of the file, as readSession's does; out keeps
/// the header and, at the end, at most the frames of the block that failed.
SessionReadResult readSessionInBlocks(std::istream& in, SessionRecording& out,
                                      const std::function<void(const SessionRecording&)>& onBlock);
