#include "app/window/QuitWatch.h"

#include "app/window/Keys.h"

#include <windows.h>

#include <chrono>

namespace {
// Which of the thread's queued messages to look at: posted and input messages only, not sent ones
// (no PM_QS_SENDMESSAGE), so that the look hands no message to a window procedure mid-frame.
constexpr UINT LOOK_ONLY = PM_NOREMOVE | PM_NOYIELD | PM_QS_INPUT | PM_QS_POSTMESSAGE;

// The first queued message between first and last, into message; false when there is none.
bool peek(MSG& message, UINT first, UINT last) {
    return PeekMessageW(&message, nullptr, first, last, LOOK_ONLY) != 0;
}

// A key press that the keyboard handler will read as q or Escape: the virtual key of q gives 'q'
// only without Shift and Caps Lock.
bool isQuitPress(const MSG& message) {
    if (message.wParam == VK_ESCAPE) {
        return true;
    }
    const bool upper = (GetKeyState(VK_SHIFT) < 0) != ((GetKeyState(VK_CAPITAL) & 1) != 0);
    return message.wParam == 'Q' && !upper && isQuitKey('q');
}

bool quitQueued() {
    MSG message{};
    if (peek(message, WM_KEYDOWN, WM_KEYDOWN) && isQuitPress(message)) {
        return true;
    }
    if (peek(message, WM_CHAR, WM_CHAR) && message.wParam < 0x80 &&
        isQuitKey(static_cast<unsigned char>(message.wParam))) {
        return true;
    }
    // The close button: a click on it arrives as a non-client button message on HTCLOSE; another
    // program's request to close (taskkill, say) as a posted WM_CLOSE.
    if (peek(message, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP) && message.wParam == HTCLOSE) {
        return true;
    }
    return peek(message, WM_CLOSE, WM_CLOSE) || peek(message, WM_QUIT, WM_QUIT);
}
} // namespace

bool quitPending() {
    static bool seen = false;
    static auto lastLook = std::chrono::steady_clock::time_point();
    const auto now = std::chrono::steady_clock::now();
    if (now - lastLook < std::chrono::milliseconds(QUIT_POLL_INTERVAL_MS)) {
        return seen;
    }
    lastLook = now;
    seen = wglGetCurrentContext() != nullptr && quitQueued();
    return seen;
}
