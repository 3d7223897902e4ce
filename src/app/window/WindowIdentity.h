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

/// Before GLUT opens the display (displayName, or $DISPLAY for nullptr): removes the root window's
/// _NET_SUPPORTING_WM_CHECK when the window it names no longer exists, as a window manager that
/// was killed leaves it; GLUT would stop on it with an X error. A living window manager's is never
/// touched, nor anything else. Does nothing when the display cannot be opened (GLUT reports that).
/// Returns whether it removed one. Its connection stays open until releaseStartConnection: an X
/// server that ends or resets with its last client (xinit, Xvfb -terminate, Xvfb's default reset)
/// would otherwise be gone, or refusing, when GLUT opens its own.
bool removeStaleWindowManagerCheck(const char* displayName);
/// Closes the connection that removeStaleWindowManagerCheck kept, once GLUT has its own.
void releaseStartConnection();

/// Whether a window manager runs that takes full-screen requests: the root window's
/// _NET_SUPPORTING_WM_CHECK names a window that exists and _NET_SUPPORTED lists
/// _NET_WM_STATE_FULLSCREEN. False without a current window.
bool windowManagerDoesFullScreen();
