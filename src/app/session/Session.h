#pragma once
// The session options: "--record" writes the run into a file, "--replay" plays one back. The
// callbacks that main registers pass every event to the program's handlers, recording it on the
// way or, during a replay, keeping live input away from the recorded run.

/// Before the window is made: checks the session options, reads and checks a replay's file (its
/// window size and version mode then open the window).
void prepareSession();
/// Once the scene is set up: a replay takes the frame loop's steps from the file, or the recording
/// is created with its header.
void startSession();

/// The idle call: one frame of the frame loop, recorded or replayed.
void sessionIdleFn();
/// The keyboard, special-key, mouse-button, motion and reshape callbacks.
void sessionKeyboardFn(unsigned char key, int x, int y);
void sessionSpecialFn(int key, int x, int y);
void sessionMouseFn(int button, int state, int x, int y);
void sessionMotionFn(int x, int y);
void sessionReshapeFn(int width, int height);
