#pragma once
// The keys that end the program, shared by the keyboard callback and the window system's quit watch.

/// The character the keyboard callback gets for Escape.
constexpr unsigned char KEY_ESCAPE = 27;
/// Whether a key of the keyboard callback ends the program: q or Escape.
constexpr bool isQuitKey(unsigned char key) { return key == 'q' || key == KEY_ESCAPE; }
