#pragma once
// Whether the user has asked the program to end while a long frame is still being drawn: the
// quit keys and the window manager's close request wait in the X event queue until the frame is
// done, so the drawing asks here and leaves the rest of the frame undrawn.

/// Shortest time between two looks into the event queue, in milliseconds.
constexpr int QUIT_POLL_INTERVAL_MS = 5;

/// True when a press of q or Escape, or the window manager's request to close a window, waits
/// among the events not yet handled; nothing is taken from the queue, so GLUT handles them as
/// usual after the frame. Looks at most every QUIT_POLL_INTERVAL_MS and gives the last answer in
/// between; false without a current GLX context.
bool quitPending();
