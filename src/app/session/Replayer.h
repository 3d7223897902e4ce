#pragma once
// Playing a session file back: read and checked whole before the window opens, then one recorded
// frame per idle call, its events through the program's own handlers, its step from the file,
// its state compared with the recorded checksum.

#include <string>

namespace replayer {

/// How long each idle call sleeps while the replay is paused or over, in milliseconds.
constexpr int WAITING_SLEEP_MS = 10;

/// Reads fileName and refuses, ending the program with status 1 and a message, a file that is
/// not a recording, of another format version, damaged anywhere, cut off before its first frame,
/// or recorded with another objects file or sky image; prepares the frames folder (framesDirName)
/// when one is named. Sets the recorded version mode and start window size.
void prepare(const std::string& fileName);
/// Whether a replay is running.
bool active();
/// Hands the frame loop the recorded steps; call once the scene is set up.
void start();
/// The idle call while replaying: the next frame's events and step, the check of its checksum
/// ("Replay diverged at frame K") and the saving of the frame; at the end "Replayed N frames",
/// or "Recording ends after K frames" for a file cut short.
void idle();
/// Checks the prepared recording with no window: each frame's events go to the handlers that
/// change the scene (full screen and the window's size requests left out), each step is taken
/// straight from the file and each checksum compared, as fast as the step runs. Ends the program:
/// "Replayed N frames" and status 0, or as a replay ends on a diverged or cut recording (status 1).
[[noreturn]] void check();
/// Live keys while replaying: q and Escape quit, h shows or hides the help, space pauses the
/// replay; every other key is ignored.
void liveKey(unsigned char key, int x, int y);

} // namespace replayer
