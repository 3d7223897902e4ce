#pragma once
// What the program's top-level window tells the window manager and the task bar about itself:
// its class, its process and machine, its icon, its title and its icon name.

#include <string>

/// Resource name and class of the window (WM_CLASS); a desktop entry's StartupWMClass names the
/// class.
constexpr const char* WINDOW_RES_NAME = "nimbrel";
constexpr const char* WINDOW_RES_CLASS = "Nimbrel";

/// Marks the current GLUT window (the top-level window, just made) as the program's: WM_CLASS,
/// _NET_WM_PID, WM_CLIENT_MACHINE, _NET_WM_ICON, and the title and icon name (sendWindowNames).
/// Without a current window it does nothing.
void identifyWindow(const std::string& title);

/// Sets the window's title (WM_NAME, _NET_WM_NAME) and its icon name (WM_ICON_NAME,
/// _NET_WM_ICON_NAME), all four to title, on the window identifyWindow marked; nothing before.
void sendWindowNames(const std::string& title);
