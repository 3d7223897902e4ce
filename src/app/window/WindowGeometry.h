#pragma once
// The start window's place and size from GLUT's -geometry option, read here because GLUT's own
// reading leaves the size undefined when the option gives only a place (or nothing readable).

/// A window's place and size at start, in pixels.
struct StartGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The start window's place and size where neither -geometry nor a replay gives another, and
/// the window that leaving full screen returns to, in pixels.
constexpr StartGeometry START_WINDOW = {100, 100, 800, 600};

/// Largest window side that the X protocol can carry, in pixels.
constexpr int MAX_WINDOW_SIDE = 32767;

/// The value of the last option named option (such as "-geometry" or "-display") in argv, the
/// word after it, or nullptr without one. GLUT takes its options out of argv; the pointer stays
/// valid, since the words themselves are kept.
const char* glutOptionValue(int argc, char** argv, const char* option);

/// The start window for the geometry text WxH+X+Y (X's geometry syntax; nullptr for none), on a
/// screen of screenWidth x screenHeight pixels: a size of 1 to MAX_WINDOW_SIDE on each side is
/// taken, any other size (none, 0, unreadable, too large) keeps fallback's size; a place is taken
/// when the text gives both coordinates, counted from the right or the bottom edge for a
/// negative one ("-0" is flush with it), and otherwise fallback's place stays.
StartGeometry startGeometry(const char* text, int screenWidth, int screenHeight,
                            const StartGeometry& fallback);
