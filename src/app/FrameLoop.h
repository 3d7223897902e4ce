#pragma once
// The frame loop: the idle step (time step, window title, the balloon's collisions and motion,
// the camera) and the registration of every callback of the running program.

#include <string>

/// Longest step handed to the simulation, in seconds; a longer frame is cut to it.
constexpr double MAX_TIME_STEP = 0.1;
/// Shortest time between two title updates sent to the window system, in milliseconds.
constexpr int TITLE_SEND_INTERVAL_MS = 100;

/// Writes into title "Tevrin - Nimbrel(vN) (FPS: rate)" for the version and the step dt in
/// seconds; a step above MAX_TIME_STEP shows as 10 per second, a step of 0 as inf. Reuses the
/// string's storage, so a title kept from frame to frame costs no allocation.
void buildWindowTitle(std::string& title, int version, double dt);
/// The same title as a new string.
std::string buildWindowTitle(int version, double dt);

/// Whether a title should go to the window system, given the title sent last and the
/// milliseconds since then: never when unchanged, at once when the version part differs,
/// otherwise only once TITLE_SEND_INTERVAL_MS have passed.
bool titleNeedsSending(const std::string& sent, const std::string& title, int msSinceSent);

/// One frame for a measured step in seconds: the limit, the title, then, unless paused, the
/// collisions and the motion over the step times speedupFactor; the camera follows the balloon
/// even while paused; ends with a redisplay request.
void advanceFrame(double measuredStep);

/// The idle callback: advanceFrame with the averaged frame interval.
void update();

/// Registers the display, keyboard, special-key, idle, reshape, mouse and motion callbacks, in
/// that order, and makes closing the window from the window manager end the process with
/// status 0, as "q" does.
void registerCallbacks();
