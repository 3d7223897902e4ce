#include "app/ui/Overlay.h"

#include <GL/freeglut.h>

#include <cstdio>

namespace {
// A bitmap font of GLUT's and the height of a line set in it, in pixels.
struct Font {
    void* glutFont;
    int lineHeight;
    // Baseline of a line above the bottom of its cell.
    int descent;
};
// The overlay's fixed-width 9 by 15 font, and the proportional Helvetica 10 of small blocks.
const Font NORMAL_FONT = {GLUT_BITMAP_9_BY_15, 17, 4};
const Font SMALL_FONT = {GLUT_BITMAP_HELVETICA_10, 12, 3};
// Space between the panel's edge and the window's, and between the text and the panel's edge.
constexpr int MARGIN = TEXT_MARGIN;
constexpr int PADDING = 6;
// The panel darkens the scene behind the text so that it reads over the bright sky.
constexpr float PANEL_COLOR[4] = {0.0f, 0.0f, 0.0f, 0.6f};
constexpr float TEXT_COLOR[4] = {1.0f, 1.0f, 1.0f, 1.0f};

const char* const KEY_LINES[] = {
    "Keys:",
    "  Camera:",
    "    Drag mouse to rotate camera",
    "    '1/2/3': switch to version 1/2/3",
    "    'o/i' or mouse wheel: zoom camera out/in",
    "    'u/y': move camera up/down",
    "    'f': toggle full screen",
    "  Balloon:",
    "    'd' or UP arrow: move goal direction forwards",
    "    'c' or DOWN arrow: move goal direction backwards",
    "    'x' or LEFT arrow: turn goal to the left",
    "    'v' or RIGHT arrow: turn goal to the right",
    "    right mouse button: boost upwards",
    "    'r': back to the start",
    "  Other:",
    "    '+'/'-': increase/decrease animation speed",
    "    space: pause/go on",
    "    '.'/',': one frame forward/back while paused",
    "    F12: save the frame as a PNG file",
    "    'h': show/hide this help",
    "    'q' or 'ESC': quit",
};

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// From here to restoreState the drawing is in window pixels with the origin at the top left,
// without lighting, depth, stencil, culling or texture, and blended for the panel.
void saveStateForText(int width, int height) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_FOG);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void restoreState() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

// Height of a panel of lines in window pixels.
int blockHeight(std::size_t lines, const Font& font) {
    return static_cast<int>(lines) * font.lineHeight + 2 * PADDING;
}

// A block of lines on a dark panel whose top-left corner is at (left, top), in window pixels.
void drawTextBlock(const TextBlock& block) {
    const Font& font = block.small ? SMALL_FONT : NORMAL_FONT;
    int longest = 0;
    for (const std::string& line : block.lines) {
        const int length =
            glutBitmapLength(font.glutFont, reinterpret_cast<const unsigned char*>(line.c_str()));
        longest = length > longest ? length : longest;
    }
    const int width = longest + 2 * PADDING;
    glColor4fv(PANEL_COLOR);
    glRecti(block.left, block.top, block.left + width, block.top + blockHeight(block.lines.size(), font));

    // The raster colour is taken from the current colour when the position is set.
    glColor4fv(TEXT_COLOR);
    int baseline = block.top + PADDING + font.lineHeight - font.descent;
    for (const std::string& line : block.lines) {
        glRasterPos2i(block.left + PADDING, baseline);
        glutBitmapString(font.glutFont, reinterpret_cast<const unsigned char*>(line.c_str()));
        baseline += font.lineHeight;
    }
}

// One line in the normal font whose panel sits rowsUp panels above the bottom margin.
TextBlock bottomLine(const std::string& line, int windowHeight, int rowsUp) {
    const int step = blockHeight(1, NORMAL_FONT) + PADDING;
    return {{line}, MARGIN, windowHeight - MARGIN - blockHeight(1, NORMAL_FONT) - rowsUp * step};
}

// A line that names the frame it stands at.
std::string withFrame(const char* line, long long frame) {
    return std::string(line) + " (frame " + std::to_string(frame) + ")";
}
} // namespace

std::vector<std::string> overlayLines(const OverlayValues& values) {
    const int version = values.version;
    std::vector<std::string> lines(std::begin(KEY_LINES), std::end(KEY_LINES));
    lines.push_back("");
    lines.push_back("Version: " + std::to_string(version == 1 || version == 2 ? version : 3));
    lines.push_back(formatted("Animation speed: x%.3f", values.speedup));
    if (values.paused) {
        lines.push_back("paused");
    }
    lines.push_back("Frame: " + std::to_string(values.frame));
    lines.push_back(formatted("Frame rate: %.1f FPS", values.rate));
    return lines;
}

std::string pauseLine(long long frame) { return withFrame(PAUSE_LINE, frame); }

std::string replayPauseLine(long long frame) { return withFrame(REPLAY_PAUSE_LINE, frame); }

bool noticeShows(const OverlayValues& values) {
    return !values.notice.empty() && values.noticeAge >= 0.0 && values.noticeAge < NOTICE_SECONDS;
}

void drawTextBlocks(const std::vector<TextBlock>& blocks) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A window of no width or height (minimised on some systems) has no room for text.
    if (blocks.empty() || viewport[2] <= 0 || viewport[3] <= 0) {
        return;
    }
    saveStateForText(viewport[2], viewport[3]);
    for (const TextBlock& block : blocks) {
        drawTextBlock(block);
    }
    restoreState();
}

void drawOverlay(const OverlayValues& values) {
    const bool hint = values.hintShown && !values.helpShown;
    const bool notice = noticeShows(values);
    if (!values.helpShown && !values.paused && !values.replayHeld && !hint && !notice) {
        return;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<TextBlock> blocks;
    if (values.helpShown) {
        blocks.push_back({overlayLines(values), MARGIN, MARGIN, true});
    } else if (hint) {
        blocks.push_back({{HINT_LINE}, MARGIN, MARGIN, true});
    }
    // The bottom lines stack upwards: the replay's hold, the balloon's pause, the notice.
    int rowsUp = 0;
    if (values.replayHeld) {
        blocks.push_back(bottomLine(replayPauseLine(values.frame), viewport[3], rowsUp++));
    }
    if (values.paused) {
        blocks.push_back(bottomLine(pauseLine(values.frame), viewport[3], rowsUp++));
    }
    if (notice) {
        blocks.push_back(bottomLine(values.notice, viewport[3], rowsUp));
    }
    drawTextBlocks(blocks);
}
