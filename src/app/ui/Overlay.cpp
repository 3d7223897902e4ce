#include "app/ui/Overlay.h"

#include "app/window/WindowRequests.h"
#include "base/TextFit.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {
// A bitmap font of the renderer's and the height of a line set in it, in pixels.
struct Font {
    RenderFont bitmap;
    int lineHeight;
    // Baseline of a line above the bottom of its cell.
    int descent;
};
// The overlay's fixed-width 9 by 15 font, the proportional Helvetica 10 of small blocks, and the
// larger ones of the help panel.
const Font NORMAL_FONT = {RenderFont::Fixed9By15, 17, 4};
const Font SMALL_FONT = {RenderFont::Helvetica10, 12, 3};
const Font HELVETICA_12_FONT = {RenderFont::Helvetica12, 15, 4};
const Font HELVETICA_18_FONT = {RenderFont::Helvetica18, 22, 5};
const Font TIMES_24_FONT = {RenderFont::TimesRoman24, 28, 7};

const Font& fontOf(TextFont font) {
    switch (font) {
    case TextFont::HELVETICA_10: return SMALL_FONT;
    case TextFont::HELVETICA_12: return HELVETICA_12_FONT;
    case TextFont::HELVETICA_18: return HELVETICA_18_FONT;
    case TextFont::TIMES_24: return TIMES_24_FONT;
    case TextFont::FIXED_9_BY_15: break;
    }
    return NORMAL_FONT;
}

// The overlay's family, smallest first, each with the pixels it stands for when the screen's
// resolution picks it. One family for every part, so that none changes its look with the screen.
const struct {
    TextFont font;
    double nominal;
} FAMILY[] = {
    {TextFont::HELVETICA_10, 10.0},
    {TextFont::HELVETICA_12, 12.0},
    {TextFont::HELVETICA_18, 18.0},
};
// The size of each part at 96 dpi, in pixels: the help panel's and the bottom lines' 12, the
// start hint's 10.
constexpr double HELP_PIXELS_AT_96_DPI = 12.0;
constexpr double BOTTOM_PIXELS_AT_96_DPI = 12.0;
constexpr double HINT_PIXELS_AT_96_DPI = 10.0;
constexpr double USUAL_DPI = 96.0;
// The smallest share of the font size the resolution asks for that still reads well.
constexpr double READABLE_SHARE = 0.8;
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
    "    '0': back to normal speed",
    "    space: pause/go on",
    "    '.'/',': one frame forward/back while paused",
    "    F12: save the frame as a PNG file",
    "    'h': show/hide this help",
    "    'q' or 'ESC': quit",
};

// The same keys in short lines.
const char* const COMPACT_KEY_LINES[] = {
    "drag: turn camera",    "u/y: camera up/down",    "o/i, wheel: zoom",       "1/2/3: version",
    "f: full screen",       "d/c/x/v, arrows: steer", "right button: boost",    "r: back to start",
    "+/-: speed, 0: x1",    "space: pause",           "./,: step while paused", "F12: save frame",
    "h: help, q/ESC: quit",
};

// The only keys that act during a replay.
const char* const REPLAY_KEY_LINES[] = {
    "Keys during the replay:",
    "    space: pause/go on",
    "    'h': show/hide this help",
    "    'q' or 'ESC': quit",
};
const char* const COMPACT_REPLAY_KEY_LINES[] = {"space: pause", "h: help, q/ESC: quit"};

template <std::size_t N> std::vector<std::string> linesOf(const char* const (&lines)[N]) {
    return std::vector<std::string>(std::begin(lines), std::end(lines));
}

// No frame is timed while the balloon or the replay is paused: the last rate would mean nothing.
bool rateIsStale(const OverlayValues& values) { return values.paused || values.replayHeld; }

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// From here to restoreState the drawing is in window pixels with the origin at the top left,
// without lighting, depth, stencil, culling or texture, and blended for the panel.
void saveStateForText(int width, int height) {
    const Renderer& r = renderer();
    r.saveState();
    r.matrixMode(MatrixStack::Projection);
    r.pushMatrix();
    r.loadIdentity();
    r.ortho(0.0, width, height, 0.0, -1.0, 1.0);
    r.matrixMode(MatrixStack::ModelView);
    r.pushMatrix();
    r.loadIdentity();
    r.disable(Capability::Lighting);
    r.disable(Capability::DepthTest);
    r.disable(Capability::StencilTest);
    r.disable(Capability::CullFace);
    r.disable(Capability::Texture2D);
    r.enable(Capability::Blend);
    r.blendFunc(BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha);
}

void restoreState() {
    const Renderer& r = renderer();
    r.matrixMode(MatrixStack::ModelView);
    r.popMatrix();
    r.matrixMode(MatrixStack::Projection);
    r.popMatrix();
    r.restoreState();
}

// Height of a panel of lines in window pixels.
int blockHeight(std::size_t lines, const Font& font) {
    return static_cast<int>(lines) * font.lineHeight + 2 * PADDING;
}

const Font& fontOf(const TextBlock& block) {
    if (block.font != TextFont::FIXED_9_BY_15) {
        return fontOf(block.font);
    }
    return block.small ? SMALL_FONT : NORMAL_FONT;
}

// Width of a panel of lines in window pixels.
int blockWidth(const std::vector<std::string>& lines, const Font& font) {
    int longest = 0;
    for (const std::string& line : lines) {
        const int length = renderer().textWidth(font.bitmap, line.c_str());
        longest = length > longest ? length : longest;
    }
    return longest + 2 * PADDING;
}

// A block of lines on a dark panel whose top-left corner is at (left, top), in window pixels.
void drawTextBlock(const TextBlock& block) {
    const Font& font = fontOf(block);
    const int width = blockWidth(block.lines, font);
    const Renderer& r = renderer();
    r.color(PANEL_COLOR[0], PANEL_COLOR[1], PANEL_COLOR[2], PANEL_COLOR[3]);
    r.rect(block.left, block.top, block.left + width, block.top + blockHeight(block.lines.size(), font));

    // The raster colour is taken from the current colour when the position is set.
    r.color(TEXT_COLOR[0], TEXT_COLOR[1], TEXT_COLOR[2], TEXT_COLOR[3]);
    int baseline = block.top + PADDING + font.lineHeight - font.descent;
    for (const std::string& line : block.lines) {
        r.drawText(font.bitmap, block.left + PADDING, baseline, line.c_str());
        baseline += font.lineHeight;
    }
}

// One line in font whose panel sits rowsUp panels above the bottom margin.
TextBlock bottomLine(const std::string& line, TextFont font, int windowHeight, int rowsUp) {
    const int height = blockHeight(1, fontOf(font));
    TextBlock block{{line}, MARGIN, windowHeight - MARGIN - height - rowsUp * (height + PADDING)};
    block.font = font;
    return block;
}

// The pixels a line of a part of nominal pixels at 96 dpi should have on a screen of dpi.
double wantedPixels(double nominal, double dpi) {
    return (dpi > 0.0 ? dpi : USUAL_DPI) / USUAL_DPI * nominal;
}

// Whether a font of the family is no larger than wanted; the smallest always counts.
bool withinWanted(double nominal, double wanted) { return nominal <= wanted || nominal == FAMILY[0].nominal; }

// The help panel's fonts in the order they are tried, each with the lines to set in it (0 for
// every line, 1 for the short ones): first those that read well at the resolution (down to a
// fifth below what it asks for, or the largest there is where it asks for more), every line, then
// the short lines; then each smaller one, every line, then the short. A higher resolution only
// puts larger fonts before the same list, so the font chosen never gets smaller.
std::vector<std::pair<TextFont, int>> helpPanelTries(double wanted) {
    std::vector<TextFont> readable;
    for (auto f = std::rbegin(FAMILY); f != std::rend(FAMILY); ++f) {
        if (f->nominal <= wanted && f->nominal >= READABLE_SHARE * wanted) {
            readable.push_back(f->font);
        }
    }
    if (readable.empty()) {
        readable.push_back(overlayFont(wanted, USUAL_DPI));
    }
    std::vector<std::pair<TextFont, int>> tries;
    for (int lineSet = 0; lineSet < 2; ++lineSet) {
        for (const TextFont font : readable) {
            tries.emplace_back(font, lineSet);
        }
    }
    for (auto f = std::rbegin(FAMILY); f != std::rend(FAMILY); ++f) {
        const bool tried = std::find(readable.begin(), readable.end(), f->font) != readable.end();
        if (!tried && withinWanted(f->nominal, wanted)) {
            tries.emplace_back(f->font, 0);
            tries.emplace_back(f->font, 1);
        }
    }
    return tries;
}

// A line that names the frame it stands at.
std::string withFrame(const char* line, long long frame) {
    return std::string(line) + " (frame " + std::to_string(frame) + ")";
}
} // namespace

std::vector<std::string> overlayLines(const OverlayValues& values) {
    const int version = values.version;
    std::vector<std::string> lines = values.replaying ? linesOf(REPLAY_KEY_LINES) : linesOf(KEY_LINES);
    lines.push_back("");
    lines.push_back("Version: " + std::to_string(version == 1 || version == 2 ? version : 3));
    lines.push_back(formatted("Animation speed: x%.3f", values.speedup));
    lines.push_back("Frame: " + std::to_string(values.frame));
    lines.push_back(rateIsStale(values) ? std::string("Frame rate: paused")
                                        : formatted("Frame rate: %.1f FPS", values.rate));
    return lines;
}

std::vector<std::string> compactOverlayLines(const OverlayValues& values) {
    const int version = values.version;
    std::vector<std::string> lines =
        values.replaying ? linesOf(COMPACT_REPLAY_KEY_LINES) : linesOf(COMPACT_KEY_LINES);
    lines.push_back("");
    lines.push_back("Version " + std::to_string(version == 1 || version == 2 ? version : 3) +
                    formatted(", speed x%.3f", values.speedup));
    lines.push_back("Frame " + std::to_string(values.frame) +
                    (rateIsStale(values) ? std::string(", paused") : formatted(", %.1f FPS", values.rate)));
    return lines;
}

TextFont overlayFont(double nominal, double dpi) {
    const double wanted = wantedPixels(nominal, dpi);
    for (auto f = std::rbegin(FAMILY); f != std::rend(FAMILY); ++f) {
        if (withinWanted(f->nominal, wanted)) {
            return f->font;
        }
    }
    return FAMILY[0].font;
}

PanelRect middleOfWindow(int width, int height) {
    return {width * 2 / 5, height * 2 / 5, width - width * 2 / 5, height - height * 2 / 5};
}

HelpPanel layoutHelpPanel(const OverlayValues& values, int width, int height, double dpi) {
    const PanelRect middle = middleOfWindow(width, height);
    // Room for the bottom lines (the pause line and a notice above it) stays free, in the font
    // they take in this window.
    OverlayValues paused = values;
    paused.paused = true;
    const int bottomRows = 2 * (blockHeight(1, fontOf(layoutBottomLines(paused, width, dpi).font)) + PADDING);
    const auto fits = [&](const PanelRect& r) {
        const bool clearOfMiddle = r.right <= middle.left || r.bottom <= middle.top;
        return r.right <= width - MARGIN && r.bottom <= height - MARGIN - bottomRows && clearOfMiddle;
    };
    const std::vector<std::string> lineSets[] = {overlayLines(values), compactOverlayLines(values)};
    HelpPanel panel;
    for (const auto& tried : helpPanelTries(wantedPixels(HELP_PIXELS_AT_96_DPI, dpi))) {
        const std::vector<std::string>& lines = lineSets[tried.second];
        const Font& font = fontOf(tried.first);
        const PanelRect r = {MARGIN, MARGIN, MARGIN + blockWidth(lines, font),
                             MARGIN + blockHeight(lines.size(), font)};
        if (fits(r)) {
            panel.lines = lines;
            panel.font = tried.first;
            panel.rect = r;
            return panel;
        }
    }
    // Smaller than any layout fits (below 400 by 300): the shortest one, as far as it shows.
    panel.lines = lineSets[1];
    panel.font = TextFont::HELVETICA_10;
    panel.rect = {MARGIN, MARGIN, MARGIN + blockWidth(panel.lines, SMALL_FONT),
                  MARGIN + blockHeight(panel.lines.size(), SMALL_FONT)};
    return panel;
}

BottomLines layoutBottomLines(const OverlayValues& values, int width, double dpi) {
    std::vector<std::string> fixed;
    if (values.replayFinished) {
        fixed.emplace_back(REPLAY_FINISHED_LINE);
    }
    if (values.replayHeld) {
        fixed.push_back(replayPauseLine(values.frame));
    }
    if (values.paused) {
        fixed.push_back(pauseLine(values.frame));
    }
    const bool notice = noticeShows(values);
    const double wanted = wantedPixels(BOTTOM_PIXELS_AT_96_DPI, dpi);
    BottomLines bottom;
    // From the largest font the resolution asks for down, the first in which every line fits
    // (the smallest where none does).
    for (auto f = std::rbegin(FAMILY); f != std::rend(FAMILY); ++f) {
        if (!withinWanted(f->nominal, wanted)) {
            continue;
        }
        const Font& font = fontOf(f->font);
        const auto fitsIn = [&](const std::string& line) {
            return blockWidth({line}, font) <= width - 2 * MARGIN;
        };
        bottom.lines = fixed;
        bottom.font = f->font;
        if (notice) {
            bottom.lines.push_back(shortenPathInMiddle(values.notice, fitsIn));
        }
        if (std::all_of(bottom.lines.begin(), bottom.lines.end(), fitsIn)) {
            break;
        }
    }
    return bottom;
}

std::string pauseLine(long long frame) { return withFrame(PAUSE_LINE, frame); }

std::string replayPauseLine(long long frame) { return withFrame(REPLAY_PAUSE_LINE, frame); }

bool noticeShows(const OverlayValues& values) {
    return !values.notice.empty() && values.noticeAge >= 0.0 && values.noticeAge < NOTICE_SECONDS;
}

void drawTextBlocks(const std::vector<TextBlock>& blocks) {
    int viewport[4];
    renderer().getViewport(viewport);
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

void drawTextLines(const std::vector<std::string>& lines) {
    TextBlock block;
    block.lines = lines;
    block.left = TEXT_MARGIN;
    block.top = TEXT_MARGIN;
    drawTextBlocks({block});
}

void drawOverlay(const OverlayValues& values) {
    const bool hint = values.hintShown && !values.helpShown;
    const bool notice = noticeShows(values);
    if (!values.helpShown && !values.paused && !values.replayHeld && !values.replayFinished && !hint &&
        !notice) {
        return;
    }
    int viewport[4];
    renderer().getViewport(viewport);
    const double dpi = values.screenDpi > 0.0 ? values.screenDpi : screenDotsPerInch();
    std::vector<TextBlock> blocks;
    if (values.helpShown) {
        HelpPanel panel = layoutHelpPanel(values, viewport[2], viewport[3], dpi);
        TextBlock block{std::move(panel.lines), panel.rect.left, panel.rect.top, false};
        block.font = panel.font;
        blocks.push_back(std::move(block));
    } else if (hint) {
        TextBlock block{{HINT_LINE}, MARGIN, MARGIN, true};
        block.font = overlayFont(HINT_PIXELS_AT_96_DPI, dpi);
        blocks.push_back(std::move(block));
    }
    // The bottom lines stack upwards: the end of the replay, its hold, the balloon's pause, the notice.
    const BottomLines bottom = layoutBottomLines(values, viewport[2], dpi);
    for (std::size_t row = 0; row < bottom.lines.size(); ++row) {
        blocks.push_back(bottomLine(bottom.lines[row], bottom.font, viewport[3], static_cast<int>(row)));
    }
    drawTextBlocks(blocks);
}
