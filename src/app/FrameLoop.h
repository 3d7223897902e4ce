#pragma once
// The frame loop: the idle call (each frame's measured step from its source, the window title,
// the scene's step, the redisplay request) and the window's visibility.

#include <string>
/// Shortest time between two title updates sent to the window system, in milliseconds.
constexpr int TITLE_SEND_INTERVAL_MS = 100;
/// How long each idle call sleeps while the window cannot be seen, in milliseconds.
constexpr int HIDDEN_IDLE_SLEEP_MS = 10;

/// Frames per second for an averaged frame interval dt in seconds: 1 / dt, also for intervals
/// above MAX_TIME_STEP; 0 while no interval has been measured yet (dt of 0 or less).
double frameRate(double dt);

/// Writes into title "Tevrin - Nimbrel(vN) (FPS: rate)" for the version and the averaged frame
/// interval dt in seconds, the rate as frameRate gives it. Reuses the string's storage, so a
/// title kept from frame to frame costs no allocation.
void buildWindowTitle(std::string& title, int version, double dt);
/// The same title as a new string.
std::string buildWindowTitle(int version, double dt);

/// Whether a title should go to the window system, given the title sent last and the
/// milliseconds since then: never when unchanged, at once when the version part differs,
/// otherwise only once TITLE_SEND_INTERVAL_MS have passed.
bool titleNeedsSending(const std::string& sent, const std::string& title, int msSinceSent);

/// The title for the current version before any frame has been measured (a rate of 0), which the
/// window is made with; it counts as sent.
const std::string& startTitle();

/// How the handlers and the frame loop ask for a redisplay of the drawn window in the program.
/// Tests count the requests through it, since whether GLUT then paints depends on the window
/// being visible, which other windows on a shared test screen can prevent.
extern void (*postRedisplay)();

/// Where each frame's measured step comes from, in seconds: getTimeStep (the clock) in normal use;
/// a replay hands out the recorded steps instead.
extern double (*frameStepSource)();

/// One drawn frame: the title for the averaged interval of drawn frames (seconds), stepScene
/// (app/Step.h) for the measured step, then a redisplay request.
void advanceFrame(double measuredStep, double drawnInterval);
/// One drawn frame whose title rate comes from the measured step itself.
void advanceFrame(double measuredStep);

/// The frame rate that the title showed last, in frames per second.
double shownFrameRate();

/// Counts an input event (a key, a mouse event, a reshape): the next idle call draws a frame,
/// even where nothing else changed.
void noteInput();

/// Puts the frame loop's own state back as at start-up: no title sent, no rate shown, no frame
/// drawn or timed, no frame due at the cap.
void resetFrameLoop();

/// Whether frames may stop being drawn while nothing in the picture changes: normally while the
/// balloon is paused and the frames are timed by the clock (a replay's frames are all drawn). A
/// replay may point it at a rule of its own (an ended replay that waits).
extern bool (*framesMayRest)();

/// Waits until the next frame is due at frameRateCap frames a second (app/Settings.h), from the
/// time the last one was due, and returns true; at once with no cap (0), and after a frame that
/// came late, which starts the count again from now. With wakeOnInput set, it returns false as
/// soon as the X connection has events for the program, before the frame is due, so that GLUT
/// handles them at once (a key, a resize) and the next idle call waits on.
bool waitForNextFrame();

/// Whether the frame loop's wait ends early for input; the program sets it before its main loop.
extern bool wakeOnInput;

/// Whether a line of the overlay that shows for a while shows at the millisecond clock reading
/// now, or may still come (timedLinesShow, app/ui/Notices.h, which the program sets here): the
/// picture changes when one goes, so frames do not rest while one may. None while null.
extern bool (*timedLinesHook)(int now);

/// Whether the idle call should run a frame now: for frames timed by the clock (frameStepSource
/// is getTimeStep) after waitForNextFrame, false when that wait ended for input (GLUT then handles
/// it, and the next idle call waits on); true at once for frames with steps from elsewhere (a
/// replay), which whatever hands them out paces. The program's idle callback asks it before each
/// frame, so that every frame run (and recorded) is a whole one.
bool frameDue();

/// The idle callback's frame, once frameDue. While the window is shown (windowShown,
/// app/window/ProgramWindow.h):
/// advanceFrame with the step from frameStepSource for the simulation and the averaged interval of drawn
/// frames for the title; but while framesMayRest and, since the last frame drawn, no input came,
/// the frame state (sim/step) is unchanged and no timed line of the overlay shows or goes
/// (timedLinesHook), the
/// scene is stepped and nothing is drawn (the title keeps its rate). While the window is hidden:
/// stepScene alone. Without a cap, an idle call timed by the clock that draws nothing sleeps
/// HIDDEN_IDLE_SLEEP_MS, so the simulation keeps real time without drawing and the process stays
/// nearly idle; a replay's frames never sleep here (their source paces them).
void update();
