#pragma once
// The frame loop: the idle step (time step, window title, the balloon's collisions and motion,
// the camera), the window's visibility, and the registration of every callback of the running
// program.

#include <string>

/// Longest step handed to the simulation, in seconds; a longer frame is cut to it.
constexpr double MAX_TIME_STEP = 0.1;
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

/// Equal sub-steps that one frame's simulated step is cut into at a speed factor:
/// ceil(factor) above 1, so that no sub-step is longer than the measured one; 1 otherwise.
int subStepCount(double speedup);

/// The simulation part of one frame for a measured step in seconds: the step is limited to
/// MAX_TIME_STEP and, unless paused, scaled by speedupFactor and run as subStepCount equal
/// sub-steps of collisions and motion; a balloon whose centre has left the sky box, or is caught
/// inside the solid board, is put back at its start at rest; the camera follows the balloon,
/// even while paused.
void stepScene(double measuredStep);

/// One drawn frame: the title for the averaged interval of drawn frames (seconds), stepScene
/// for the measured step, then a redisplay request.
void advanceFrame(double measuredStep, double drawnInterval);
/// One drawn frame whose title rate comes from the measured step itself.
void advanceFrame(double measuredStep);

/// The frame rate that the title showed last, in frames per second.
double shownFrameRate();

/// The window-status callback: the window counts as hidden while it is unmapped or fully
/// covered (GLUT_HIDDEN, GLUT_FULLY_COVERED) and as shown otherwise.
void windowStatusFn(int state);
/// Whether the window can be seen, as the last window-status call said (true until one comes).
bool windowShown();

/// The idle callback. While the window is shown: advanceFrame with the averaged idle interval
/// for the simulation and the averaged interval of drawn frames for the title. While it is
/// hidden: stepScene alone, then a sleep of HIDDEN_IDLE_SLEEP_MS, so the simulation keeps real
/// time without drawing and the process stays nearly idle.
void update();

/// Registers the display, keyboard, special-key, idle, reshape, mouse, motion and window-status
/// callbacks, in that order, and makes closing the window from the window manager end the
/// process with status 0, as "q" does.
void registerCallbacks();
