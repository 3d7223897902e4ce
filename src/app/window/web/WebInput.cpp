// The page's keyboard, mouse and wheel events as freeglut on the desktop reports them, so that a
// recording made in the page replays on the desktop and the other way.
#include "app/window/InputCodes.h"
#include "app/window/ProgramWindow.h"
#include "app/window/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {
InputHandlers handlers;

// An event kept for the next frame: a key, a special key, a button or a motion.
enum class EventKind { Key, Special, Button, Motion };
struct KeptEvent {
    EventKind kind;
    int a; // the key, the button, or x
    int b; // the state, or y
    int x;
    int y;
};
std::vector<KeptEvent> kept;
// Where the pointer was last seen over the canvas, in canvas pixels: keys report it too.
int pointerX = 0;
int pointerY = 0;
int buttonsHeld = 0;
// Wheel travel not yet made into whole notches, in notches.
double wheelRest = 0.0;

// freeglut's codes of the keys it reports through its special-key callback.
struct SpecialKey {
    const char* name; // KeyboardEvent.key, or KeyboardEvent.code for the modifier keys
    int code;
};
constexpr SpecialKey SPECIAL_KEYS[] = {
    {"F1", 1},
    {"F2", 2},
    {"F3", 3},
    {"F4", 4},
    {"F5", 5},
    {"F6", 6},
    {"F7", 7},
    {"F8", 8},
    {"F9", 9},
    {"F10", 10},
    {"F11", 11},
    {"F12", 12},
    {"ArrowLeft", 100},
    {"ArrowUp", 101},
    {"ArrowRight", 102},
    {"ArrowDown", 103},
    {"PageUp", 104},
    {"PageDown", 105},
    {"Home", 106},
    {"End", 107},
    {"Insert", 108},
    {"NumLock", 109},
    {"Clear", 110},
    {"ShiftLeft", 112},
    {"ShiftRight", 113},
    {"ControlLeft", 114},
    {"ControlRight", 115},
    {"AltLeft", 116},
    {"AltRight", 117},
};

// The keys that X turns into a character of their own.
struct CharacterKey {
    const char* name;
    unsigned char code;
};
constexpr CharacterKey CHARACTER_KEYS[] = {
    {"Escape", 27}, {"Enter", 13}, {"Backspace", 8}, {"Tab", 9}, {"Delete", 127},
};

int specialCode(const EmscriptenKeyboardEvent& e) {
    for (const SpecialKey& k : SPECIAL_KEYS) {
        if (std::strcmp(e.key, k.name) == 0 || std::strcmp(e.code, k.name) == 0) {
            return k.code;
        }
    }
    return -1;
}

// The character a key gives, as X's lookup gives it, or -1 for a key that gives none.
int characterCode(const EmscriptenKeyboardEvent& e) {
    for (const CharacterKey& k : CHARACTER_KEYS) {
        if (std::strcmp(e.key, k.name) == 0) {
            return k.code;
        }
    }
    const auto first = static_cast<unsigned char>(e.key[0]);
    if (first == 0 || e.key[1] != 0 || first >= 128) {
        return -1;
    }
    return first;
}

EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
    const int character = characterCode(*e);
    // Keys with Ctrl, Alt or the system key are the browser's own (Ctrl-R, Alt-Left, ...).
    if (e->ctrlKey || e->altKey || e->metaKey) {
        return EM_FALSE;
    }
    if (character >= 0) {
        kept.push_back({EventKind::Key, character, 0, pointerX, pointerY});
        return EM_TRUE;
    }
    const int special = specialCode(*e);
    if (special >= 0) {
        kept.push_back({EventKind::Special, special, 0, pointerX, pointerY});
        return EM_TRUE;
    }
    return EM_FALSE;
}

void notePointer(const EmscriptenMouseEvent& e) {
    pointerX = static_cast<int>(e.targetX);
    pointerY = static_cast<int>(e.targetY);
}

EM_BOOL onMouseButton(int type, const EmscriptenMouseEvent* e, void*) {
    notePointer(*e);
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    buttonsHeld = e->buttons;
    // The browser numbers left 0, middle 1, right 2, as GLUT does; GLUT_DOWN is 0, GLUT_UP 1.
    kept.push_back({EventKind::Button, e->button, down ? 0 : 1, pointerX, pointerY});
    return EM_TRUE;
}

EM_BOOL onMouseMove(int, const EmscriptenMouseEvent* e, void*) {
    notePointer(*e);
    buttonsHeld = e->buttons;
    // GLUT's motion callback comes only while a button is held.
    if (buttonsHeld != 0) {
        kept.push_back({EventKind::Motion, pointerX, pointerY, pointerX, pointerY});
    }
    return EM_TRUE;
}

// Whole notches of wheel travel: a line mode's 3 lines, a pixel mode's 100 pixels or a page are
// one notch, as the desktop's wheel clicks.
EM_BOOL onWheel(int, const EmscriptenWheelEvent* e, void*) {
    const double perNotch[] = {100.0, 3.0, 1.0};
    const unsigned mode = e->deltaMode <= 2 ? e->deltaMode : 0;
    wheelRest += e->deltaY / perNotch[mode];
    // freeglut reports a notch up as the wheel-up button pressed and released, a notch down as
    // the wheel-down button.
    while (std::fabs(wheelRest) >= 1.0) {
        const int button = wheelRest < 0 ? WHEEL_UP_BUTTON : WHEEL_DOWN_BUTTON;
        wheelRest += wheelRest < 0 ? 1.0 : -1.0;
        kept.push_back({EventKind::Button, button, 0, pointerX, pointerY});
        kept.push_back({EventKind::Button, button, 1, pointerX, pointerY});
    }
    return EM_TRUE;
}
} // namespace

void deliverInput() {
    // A handler may end the program (q); the events after it are then never handed on.
    const std::vector<KeptEvent> events = std::move(kept);
    kept.clear();
    for (const KeptEvent& e : events) {
        switch (e.kind) {
        case EventKind::Key: handlers.keyboard(static_cast<unsigned char>(e.a), e.x, e.y); break;
        case EventKind::Special: handlers.special(e.a, e.x, e.y); break;
        case EventKind::Button: handlers.mouse(e.a, e.b, e.x, e.y); break;
        case EventKind::Motion: handlers.motion(e.x, e.y); break;
        }
    }
}

void listenToInput(const InputHandlers& input) {
    handlers = input;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKeyDown);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onMouseButton);
    emscripten_set_mouseup_callback("#canvas", nullptr, EM_TRUE, onMouseButton);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, onMouseMove);
    emscripten_set_wheel_callback("#canvas", nullptr, EM_TRUE, onWheel);
}
