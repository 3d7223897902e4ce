#include "app/Overlay.h"

#include <GL/freeglut.h>

#include <cstdio>

namespace {
// GLUT's fixed-width bitmap font, 9 by 15 pixels a character.
void* const FONT = GLUT_BITMAP_9_BY_15;
constexpr int CHAR_WIDTH = 9;
constexpr int LINE_HEIGHT = 17;
// Baseline of a line above the bottom of its cell, in pixels.
constexpr int DESCENT = 4;
// Space between the panel's edge and the window's, and between the text and the panel's edge.
constexpr int MARGIN = 10;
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
    "    F12: save the frame as a BMP file",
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

// A block of lines on a dark panel whose top-left corner is at (left, top), in window pixels.
void drawTextBlock(const std::vector<std::string>& lines, int left, int top) {
    std::size_t longest = 0;
    for (const std::string& line : lines) {
        longest = line.size() > longest ? line.size() : longest;
    }
    const int width = static_cast<int>(longest) * CHAR_WIDTH + 2 * PADDING;
    const int height = static_cast<int>(lines.size()) * LINE_HEIGHT + 2 * PADDING;
    glColor4fv(PANEL_COLOR);
    glRecti(left, top, left + width, top + height);

    // The raster colour is taken from the current colour when the position is set.
    glColor4fv(TEXT_COLOR);
    int baseline = top + PADDING + LINE_HEIGHT - DESCENT;
    for (const std::string& line : lines) {
        glRasterPos2i(left + PADDING, baseline);
        glutBitmapString(FONT, reinterpret_cast<const unsigned char*>(line.c_str()));
        baseline += LINE_HEIGHT;
    }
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

std::string pauseLine(long long frame) { return std::string(PAUSE_LINE) + " (frame " + std::to_string(frame) + ")"; }

void drawTextBlocks(const std::vector<TextBlock>& blocks) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A window of no width or height (minimised on some systems) has no room for text.
    if (blocks.empty() || viewport[2] <= 0 || viewport[3] <= 0) {
        return;
    }
    saveStateForText(viewport[2], viewport[3]);
    for (const TextBlock& block : blocks) {
        drawTextBlock(block.lines, block.left, block.top);
    }
    restoreState();
}

void drawOverlay(const OverlayValues& values) {
    if (!values.helpShown && !values.paused) {
        return;
    }
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::vector<TextBlock> blocks;
    if (values.helpShown) {
        blocks.push_back({overlayLines(values), MARGIN, MARGIN});
    }
    if (values.paused) {
        blocks.push_back({{pauseLine(values.frame)}, MARGIN, viewport[3] - MARGIN - LINE_HEIGHT - 2 * PADDING});
    }
    drawTextBlocks(blocks);
}
