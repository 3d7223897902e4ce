#pragma once
// Recording a session: the header before the window opens, then every event the handlers get and
// every frame's step with the checksum of its state, and the closing record when the program ends.

#include "base/SessionFormat.h"

#include <string>

namespace recorder {

/// Creates fileName (an existing file is never replaced) and writes the header: the program's
/// version, the version mode, the start window size, and the stamps of the objects file and the
/// sky image. The program ends with a message when the file cannot be made or a data file read.
/// The closing record is written, and "Recorded N frames to FILE" printed, when the program ends.
void start(const std::string& fileName);
/// Whether a recording is being written.
bool active();
/// Adds an event, in the order the handlers receive it; nothing while no recording is written.
/// False, said once on standard error, when the frame holds SESSION_MAX_FRAME_EVENTS already: the
/// event is then neither recorded nor to be handled, so that the replay sees what the run saw.
bool event(const SessionEvent& event);
/// Ends the frame just stepped with its measured step in seconds and the checksum of its state,
/// while a recording is written. After SIGINT, SIGTERM or SIGHUP (Ctrl-C, kill, the terminal
/// closed) during a recording, also
/// one that a failed write has stopped, the program then ends with 128 plus the signal's number,
/// the recording closed as at any other end.
void endFrame(double step);

} // namespace recorder
