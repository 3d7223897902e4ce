#pragma once
// The codes the window system's input callbacks hand the shell: special keys and mouse buttons,
// as GLUT numbers them (ProgramWindow.cpp checks that they are GLUT's), so that the shell reads
// its input without including the window system.

/// Special keys of the special-key callback.
constexpr int SPECIAL_KEY_F12 = 12;
constexpr int SPECIAL_KEY_LEFT = 100;
constexpr int SPECIAL_KEY_UP = 101;
constexpr int SPECIAL_KEY_RIGHT = 102;
constexpr int SPECIAL_KEY_DOWN = 103;

/// Buttons and their state in the mouse callback.
constexpr int MOUSE_LEFT_BUTTON = 0;
constexpr int MOUSE_RIGHT_BUTTON = 2;
constexpr int MOUSE_BUTTON_DOWN = 0;
/// freeglut reports a notch of the mouse wheel as a press and release of these buttons.
constexpr int WHEEL_UP_BUTTON = 3;
constexpr int WHEEL_DOWN_BUTTON = 4;
