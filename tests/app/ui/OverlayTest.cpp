#include "app/ui/Display.h"

#include "render/Renderer.h"
#include "app/FrameLoop.h"
#include "app/ui/Overlay.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "sim/step/Step.h"
#include "base/Utilities.h"
#include "app/SceneSetup.h"
#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using apptest::WINDOW_HEIGHT;
using apptest::WINDOW_WIDTH;

OverlayValues valuesOf(int version, double speedup, bool paused, double rate, long long frame = 0) {
    OverlayValues values;
    values.version = version;
    values.speedup = speedup;
    values.paused = paused;
    values.rate = rate;
    values.frame = frame;
    values.screenDpi = 96.0;
    return values;
}

// What the display pass hands the overlay for the settings as they are.
OverlayValues currentValues() {
    OverlayValues values = valuesOf(getVersion(), speedupFactor, isPaused, 0.0);
    values.helpShown = overlayShown;
    return values;
}

// The width of a line in Helvetica 12, the bottom lines' font at 96 dpi, in pixels.
int helvetica12Width(const std::string& line) {
    return glutBitmapLength(GLUT_BITMAP_HELVETICA_12, reinterpret_cast<const unsigned char*>(line.c_str()));
}

std::vector<unsigned char> readBack() { return testsupport::readRgb(WINDOW_WIDTH, WINDOW_HEIGHT); }

// Pixels that differ between two frames within a window rectangle; y counts from the top.
int changedIn(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int left, int top,
              int right, int bottom) {
    int changed = 0;
    for (int y = top; y < bottom; ++y) {
        const int row = WINDOW_HEIGHT - 1 - y;
        for (int x = left; x < right; ++x) {
            const size_t i = 3 * (static_cast<size_t>(row) * WINDOW_WIDTH + x);
            changed += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        }
    }
    return changed;
}

// A rectangle of the window in pixels, from the top left: [left, right) x [top, bottom).
struct Region {
    int left = WINDOW_WIDTH, top = WINDOW_HEIGHT, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

// The smallest rectangle holding every pixel in which two frames differ.
Region differenceOf(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    Region r;
    for (int y = 0; y < WINDOW_HEIGHT; ++y) {
        for (int x = 0; x < WINDOW_WIDTH; ++x) {
            if (changedIn(a, b, x, y, x + 1, y + 1) > 0) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
        }
    }
    return r;
}

// Where the balloon shows in the frame as the scene stands: the pixels that change when it is
// drawn with no size at all (which also takes its shadow away).
Region balloonRegion() {
    drawScene();
    const std::vector<unsigned char> with = readBack();
    const double radius = balloon.radius;
    balloon.radius = 0.0;
    drawScene();
    const std::vector<unsigned char> without = readBack();
    balloon.radius = radius;
    return differenceOf(with, without);
}

class OverlayTest : public testsupport::GlTest {
protected:
    void SetUp() override {
        testsupport::GlTest::SetUp();
        apptest::ensureSceneInitialised();
        apptest::resetScene();
        overlayShown = false;
        // A frame starts from the state the previous one left (face culling on, for one), so the
        // frames compared here all follow one drawn before.
        drawScene();
    }
    void TearDown() override {
        overlayShown = false;
        isPaused = false;
        testsupport::clearGlErrors();
    }
};

TEST(OverlayLinesTest, ListTheKeysThenTheState) {
    const std::vector<std::string> lines = overlayLines(valuesOf(2, 1.331, false, 59.88, 1234));
    const auto has = [&lines](const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    // The banner's keys, and those it leaves out.
    for (const char* key : {"    Drag mouse to rotate camera", "    '1/2/3': switch to version 1/2/3",
                            "    'f': toggle full screen", "    'q' or 'ESC': quit",
                            "    '+'/'-': increase/decrease animation speed", "    space: pause/go on",
                            "    F12: save the frame as a PNG file", "    'h': show/hide this help",
                            "    '.'/',': one frame forward/back while paused", "    'r': back to the start",
                            "    'o/i' or mouse wheel: zoom camera out/in"}) {
        EXPECT_TRUE(has(key)) << key;
    }
    const std::vector<std::string> state(lines.end() - 4, lines.end());
    EXPECT_EQ(state, (std::vector<std::string>{"Version: 2", "Animation speed: x1.331", "Frame: 1234",
                                               "Frame rate: 59.9 FPS"}));
}

TEST(OverlayLinesTest, NoticeShowsForItsTimeOnly) {
    const struct {
        const char* notice;
        double age;
        bool shown;
    } cases[] = {
        {"", 0.0, false},
        {"Saved /x/nimbrel-0001.png", 0.0, true},
        {"Saved /x/nimbrel-0001.png", NOTICE_SECONDS - 0.01, true},
        {"Saved /x/nimbrel-0001.png", NOTICE_SECONDS, false},
        // An age below 0 comes from a clock that stepped back: nothing shows rather than a line for ever.
        {"Saved /x/nimbrel-0001.png", -0.5, false},
    };
    for (const auto& c : cases) {
        OverlayValues values;
        values.notice = c.notice;
        values.noticeAge = c.age;
        EXPECT_EQ(noticeShows(values), c.shown) << '"' << c.notice << "\" at " << c.age << " s";
    }
}

TEST(OverlayLinesTest, ThePauseLinesNameTheFrame) {
    EXPECT_EQ(pauseLine(0), "Paused - press space to go on (frame 0)");
    EXPECT_EQ(pauseLine(123456789012LL), "Paused - press space to go on (frame 123456789012)");
    EXPECT_EQ(replayPauseLine(42), "Replay paused - press space to go on (frame 42)");
}

TEST(OverlayLinesTest, PausedAndVersionShowInTheStateLines) {
    const struct {
        int version;
        double speedup;
        bool paused;
        double rate;
        std::vector<std::string> state;
    } cases[] = {
        {1, 1.0, true, 0.0, {"Version: 1", "Animation speed: x1.000", "Frame: 0", "Frame rate: paused"}},
        {3,
         1000.0,
         false,
         0.05,
         {"Version: 3", "Animation speed: x1000.000", "Frame: 0", "Frame rate: 0.1 FPS"}},
        {7, 0.001, true, 250.0, {"Version: 3", "Animation speed: x0.001", "Frame: 0", "Frame rate: paused"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = overlayLines(valuesOf(c.version, c.speedup, c.paused, c.rate));
        const std::vector<std::string> state(lines.end() - static_cast<long>(c.state.size()), lines.end());
        EXPECT_EQ(state, c.state);
        // Regression: while paused the last rate measured stayed, and single steps made it fall.
        const std::vector<std::string> compact =
            compactOverlayLines(valuesOf(c.version, c.speedup, c.paused, c.rate));
        EXPECT_EQ(compact.back(), c.paused ? "Frame 0, paused" : "Frame 0, " + state.back().substr(12));
    }
    // A replay held by space times no frame either.
    OverlayValues held = valuesOf(3, 1.0, false, 25.0);
    held.replayHeld = true;
    EXPECT_EQ(overlayLines(held).back(), "Frame rate: paused");
}

// During a replay only space, h, q and Escape act: the help lists those and nothing else.
TEST(OverlayLinesTest, AReplayListsItsOwnKeysOnly) {
    OverlayValues values = valuesOf(2, 1.0, false, 60.0, 9);
    values.replaying = true;
    EXPECT_EQ(
        overlayLines(values),
        (std::vector<std::string>{"Keys during the replay:", "    space: pause/go on",
                                  "    'h': show/hide this help", "    'q' or 'ESC': quit", "", "Version: 2",
                                  "Animation speed: x1.000", "Frame: 9", "Frame rate: 60.0 FPS"}));
    EXPECT_EQ(compactOverlayLines(values),
              (std::vector<std::string>{"space: pause", "h: help, q/ESC: quit", "", "Version 2, speed x1.000",
                                        "Frame 9, 60.0 FPS"}));
}

// Every state that the text drawing touches, read back.
struct GlState {
    GLint matrixMode, texture, blendSrc, blendDst, depthFunc, rasterValid;
    GLboolean lighting, depthTest, blend, texture2d, cullFace, stencilTest, alphaTest, fog;
    GLfloat colour[4], raster[4];
    GLdouble modelview[16], projection[16];
    GLint modelviewDepth, projectionDepth, attribDepth, clientAttribDepth, unpackAlignment;

    static GlState read() {
        GlState s{};
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
        glGetIntegerv(GL_BLEND_DST, &s.blendDst);
        glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
        glGetIntegerv(GL_CURRENT_RASTER_POSITION_VALID, &s.rasterValid);
        s.lighting = glIsEnabled(GL_LIGHTING);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.blend = glIsEnabled(GL_BLEND);
        s.texture2d = glIsEnabled(GL_TEXTURE_2D);
        s.cullFace = glIsEnabled(GL_CULL_FACE);
        s.stencilTest = glIsEnabled(GL_STENCIL_TEST);
        s.alphaTest = glIsEnabled(GL_ALPHA_TEST);
        s.fog = glIsEnabled(GL_FOG);
        glGetFloatv(GL_CURRENT_COLOR, s.colour);
        glGetFloatv(GL_CURRENT_RASTER_POSITION, s.raster);
        glGetDoublev(GL_MODELVIEW_MATRIX, s.modelview);
        glGetDoublev(GL_PROJECTION_MATRIX, s.projection);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &s.attribDepth);
        glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &s.clientAttribDepth);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &s.unpackAlignment);
        return s;
    }
};

void expectSame(const GlState& a, const GlState& b, const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(a.matrixMode, b.matrixMode);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.blendSrc, b.blendSrc);
    EXPECT_EQ(a.blendDst, b.blendDst);
    EXPECT_EQ(a.depthFunc, b.depthFunc);
    EXPECT_EQ(a.rasterValid, b.rasterValid);
    EXPECT_EQ(a.lighting, b.lighting);
    EXPECT_EQ(a.depthTest, b.depthTest);
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.texture2d, b.texture2d);
    EXPECT_EQ(a.cullFace, b.cullFace);
    EXPECT_EQ(a.stencilTest, b.stencilTest);
    EXPECT_EQ(a.alphaTest, b.alphaTest);
    EXPECT_EQ(a.fog, b.fog);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.colour[i], b.colour[i]) << "colour " << i;
        EXPECT_EQ(a.raster[i], b.raster[i]) << "raster position " << i;
    }
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(a.modelview[i], b.modelview[i]) << "model-view " << i;
        EXPECT_EQ(a.projection[i], b.projection[i]) << "projection " << i;
    }
    EXPECT_EQ(a.modelviewDepth, b.modelviewDepth);
    EXPECT_EQ(a.projectionDepth, b.projectionDepth);
    EXPECT_EQ(a.attribDepth, b.attribDepth);
    EXPECT_EQ(a.clientAttribDepth, b.clientAttribDepth);
    EXPECT_EQ(a.unpackAlignment, b.unpackAlignment);
}

TEST_F(OverlayTest, LeavesEveryStateItTouchesAsItFoundIt) {
    // The state the scene leaves, and one with every switch the other way round.
    // The help and the pause line, or the start hint and a notice alone.
    const struct {
        const char* name;
        bool flipped;
        bool hintAndNotice;
    } cases[] = {{"after the scene", false, false},
                 {"switches flipped", true, false},
                 {"hint and notice after the scene", false, true},
                 {"hint and notice, switches flipped", true, true}};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    for (const auto& c : cases) {
        drawScene();
        if (c.flipped) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glEnable(GL_TEXTURE_2D);
            glDisable(GL_LIGHTING);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ZERO);
            glEnable(GL_STENCIL_TEST);
            glEnable(GL_ALPHA_TEST);
            glEnable(GL_FOG);
            glDisable(GL_CULL_FACE);
            glDepthFunc(GL_GREATER);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
            renderer().matrixMode(MatrixStack::Projection);
        }
        glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
        glRasterPos3d(balloon.position.x, balloon.position.y, balloon.position.z);
        const GlState before = GlState::read();
        overlayShown = !c.hintAndNotice;
        isPaused = !c.hintAndNotice;
        OverlayValues values = currentValues();
        values.hintShown = c.hintAndNotice;
        values.notice = c.hintAndNotice ? "Saved /home/me/nimbrel-0001.png" : "";
        drawOverlay(values);
        expectSame(before, GlState::read(), c.name);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
        renderer().matrixMode(MatrixStack::ModelView);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_FOG);
        glDepthFunc(GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glDeleteTextures(1, &texture);
}

TEST_F(OverlayTest, FrameAfterTheOverlayEqualsAFrameWithout) {
    drawScene();
    const std::vector<unsigned char> plain = readBack();

    overlayShown = true;
    isPaused = true;
    drawScene();
    drawOverlay(currentValues());
    const std::vector<unsigned char> withText = readBack();

    overlayShown = false;
    isPaused = false;
    drawScene();
    EXPECT_EQ(readBack(), plain);

    // The help sits in the top-left corner and the pause line in the bottom-left one; the rest
    // of the window is the scene untouched.
    EXPECT_GT(changedIn(plain, withText, 0, 0, 300, 300), 20000);
    EXPECT_GT(changedIn(plain, withText, 0, WINDOW_HEIGHT - 40, 280, WINDOW_HEIGHT), 5000);
    EXPECT_EQ(changedIn(plain, withText, 500, 0, WINDOW_WIDTH, WINDOW_HEIGHT), 0);
    EXPECT_EQ(changedIn(plain, withText, 0, 480, WINDOW_WIDTH, WINDOW_HEIGHT - 40), 0);
}

TEST_F(OverlayTest, EachPartShowsOnlyWhenAskedFor) {
    drawScene();
    const std::vector<unsigned char> plain = readBack();
    const struct {
        bool shown;
        bool paused;
        bool helpCorner;  // top left
        bool pauseCorner; // bottom left
    } cases[] = {
        {false, false, false, false},
        {true, false, true, false},
        {false, true, false, true},
        {true, true, true, true},
    };
    for (const auto& c : cases) {
        overlayShown = c.shown;
        isPaused = c.paused;
        drawScene();
        drawOverlay(currentValues());
        const std::vector<unsigned char> frame = readBack();
        EXPECT_EQ(changedIn(plain, frame, 0, 0, 300, 300) > 0, c.helpCorner) << c.shown << c.paused;
        EXPECT_EQ(changedIn(plain, frame, 0, WINDOW_HEIGHT - 40, 280, WINDOW_HEIGHT) > 0, c.pauseCorner)
            << c.shown << c.paused;
        if (!c.shown && !c.paused) {
            EXPECT_EQ(frame, plain); // normal use: not a pixel changes
        }
    }
}

TEST_F(OverlayTest, WindowOfNoSizeDrawsNothingAndRaisesNoError) {
    overlayShown = true;
    isPaused = true;
    for (const auto& size : {std::make_pair(0, 600), std::make_pair(800, 0), std::make_pair(0, 0)}) {
        renderer().viewport(0, 0, size.first, size.second);
        drawOverlay(currentValues());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << size.first << " x " << size.second;
    }
    renderer().viewport(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
}

TEST_F(OverlayTest, DisplayCallbackDrawsTheOverlayAfterTheScene) {
    // What displayFn leaves in the back buffer after its swap is undefined, so the text is looked
    // for in the front buffer that the swap showed.
    isPaused = true;
    displayFn();
    glFinish();
    const std::vector<unsigned char> front = testsupport::readRgb(WINDOW_WIDTH, WINDOW_HEIGHT, GL_FRONT);
    drawScene();
    EXPECT_GT(changedIn(readBack(), front, 0, WINDOW_HEIGHT - 40, 280, WINDOW_HEIGHT), 5000);
}

TEST_F(OverlayTest, HintShowsInTheTopLeftCornerAndMakesWayForTheHelp) {
    drawScene();
    const std::vector<unsigned char> plain = readBack();
    OverlayValues values = currentValues();
    values.hintShown = true;
    drawScene();
    drawOverlay(values);
    const std::vector<unsigned char> hint = readBack();
    // One short line on a small panel in the corner, and nothing anywhere else.
    const Region shown = differenceOf(plain, hint);
    EXPECT_FALSE(shown.empty());
    EXPECT_GE(shown.left, 10);
    EXPECT_GE(shown.top, 10);
    EXPECT_LE(shown.right, 150);
    EXPECT_LE(shown.bottom, 40);

    // With the help shown the hint has nothing to add.
    values.helpShown = true;
    drawScene();
    drawOverlay(values);
    const std::vector<unsigned char> helpAndHint = readBack();
    values.hintShown = false;
    drawScene();
    drawOverlay(values);
    EXPECT_EQ(readBack(), helpAndHint);
}

TEST_F(OverlayTest, NoticeShowsInTheBottomLeftCornerAboveThePauseLine) {
    drawScene();
    const std::vector<unsigned char> plain = readBack();
    const struct {
        bool paused;
        int top, bottom; // the rows the notice's panel takes, from the top
    } cases[] = {{false, WINDOW_HEIGHT - 37, WINDOW_HEIGHT - 10},
                 {true, WINDOW_HEIGHT - 70, WINDOW_HEIGHT - 43}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paused ? "paused" : "going");
        isPaused = c.paused;
        drawScene();
        drawOverlay(currentValues());
        const std::vector<unsigned char> without = readBack();
        OverlayValues values = currentValues();
        values.notice = "Saved /home/me/nimbrel-0001.png";
        drawScene();
        drawOverlay(values);
        const std::vector<unsigned char> with = readBack();
        const Region notice = differenceOf(without, with);
        EXPECT_EQ(notice.left, 10);
        EXPECT_EQ(notice.top, c.top);
        EXPECT_EQ(notice.bottom, c.bottom);
        // "Saved " and the path in Helvetica 12 at 96 dpi, with its padding.
        EXPECT_EQ(notice.right, 10 + helvetica12Width(values.notice) + 12);
        // Past its time it is gone without a trace.
        values.noticeAge = NOTICE_SECONDS;
        drawScene();
        drawOverlay(values);
        EXPECT_EQ(readBack(), c.paused ? without : plain);
    }
}

// The bottom lines stack upwards from the corner: a held replay's line, the balloon's pause line,
// the notice. Each case adds one line to those shown and finds the pixels that change.
TEST_F(OverlayTest, BottomLinesStackUpwardsFromAHeldReplay) {
    const std::string notice = "Saved /home/me/nimbrel-0001.png";
    const std::string held = replayPauseLine(7);
    const std::string paused = pauseLine(7);
    enum class Line { Held, Paused, Notice, Finished };
    const struct {
        const char* name;
        bool held, paused; // shown before the line is added
        Line added;
        int top, bottom;    // the rows that change, from the top
        std::string widest; // the widest line whose panel changes
    } cases[] = {
        {"held alone", false, false, Line::Held, WINDOW_HEIGHT - 37, WINDOW_HEIGHT - 10, held},
        {"held, then paused", true, false, Line::Paused, WINDOW_HEIGHT - 70, WINDOW_HEIGHT - 43, paused},
        // The pause line moves up a row to make room.
        {"paused, then held", false, true, Line::Held, WINDOW_HEIGHT - 70, WINDOW_HEIGHT - 10, held},
        {"held and a notice", true, false, Line::Notice, WINDOW_HEIGHT - 70, WINDOW_HEIGHT - 43, notice},
        {"held, paused and a notice", true, true, Line::Notice, WINDOW_HEIGHT - 103, WINDOW_HEIGHT - 76,
         notice},
        // The end of a replay takes the bottom row and stays; the pause line goes a row up.
        {"finished", false, true, Line::Finished, WINDOW_HEIGHT - 70, WINDOW_HEIGHT - 10, paused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OverlayValues values;
        values.frame = 7;
        values.screenDpi = 96.0;
        values.replayHeld = c.held;
        values.paused = c.paused;
        drawScene();
        drawOverlay(values);
        const std::vector<unsigned char> without = readBack();
        values.replayHeld = values.replayHeld || c.added == Line::Held;
        values.paused = values.paused || c.added == Line::Paused;
        values.replayFinished = c.added == Line::Finished;
        if (c.added == Line::Notice) {
            values.notice = notice;
        }
        drawScene();
        drawOverlay(values);
        const Region changed = differenceOf(without, readBack());
        EXPECT_EQ(changed.left, 10);
        EXPECT_EQ(changed.top, c.top);
        EXPECT_EQ(changed.bottom, c.bottom);
        // Helvetica 12 at 96 dpi, with the panel's padding.
        EXPECT_EQ(changed.right, 10 + helvetica12Width(c.widest) + 12);
    }
}

// The help panel is set in the small font at the left edge, so that at 800 by 600 the balloon
// stays in view all through its fall and bounce after start: where it shows (drawn with and
// without it) no pixel changes when the panel is drawn over the frame.
TEST_F(OverlayTest, HelpPanelLeavesTheBalloonInView) {
    overlayShown = true;
    Region everywhere{WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0};
    // The first 8 seconds at 60 frames a second, looked at every second.
    for (int frame = 0; frame <= 8 * 60; ++frame) {
        if (frame % 60 == 0) {
            SCOPED_TRACE("after " + std::to_string(frame / 60) + " s");
            const Region at = balloonRegion();
            ASSERT_FALSE(at.empty());
            everywhere = {std::min(everywhere.left, at.left), std::min(everywhere.top, at.top),
                          std::max(everywhere.right, at.right), std::max(everywhere.bottom, at.bottom)};
            drawScene();
            const std::vector<unsigned char> scene = readBack();
            drawOverlay(currentValues());
            const std::vector<unsigned char> withHelp = readBack();
            EXPECT_EQ(changedIn(scene, withHelp, at.left, at.top, at.right, at.bottom), 0)
                << "balloon at " << at.left << ".." << at.right << " x " << at.top << ".." << at.bottom;
        }
        stepScene(1.0 / 60.0);
    }
    RecordProperty("BalloonRegion",
                   std::to_string(everywhere.left) + ".." + std::to_string(everywhere.right) + " x " +
                       std::to_string(everywhere.top) + ".." + std::to_string(everywhere.bottom));
}

// The help panel fits every window from 400 by 300 up, at the top left clear of the bottom lines
// and of the middle, in the largest Helvetica that reads well at the screen's resolution and fits.
TEST_F(OverlayTest, HelpPanelFitsTheWindowAndTheScreen) {
    const struct {
        int width;
        int height;
        double dpi;
        TextFont font;
        bool compact;
    } cases[] = {
        {400, 300, 96, TextFont::HELVETICA_10, true},
        {400, 300, 192, TextFont::HELVETICA_10, true},
        {640, 480, 96, TextFont::HELVETICA_12, true},
        {800, 600, 48, TextFont::HELVETICA_10, false},
        {800, 600, 96, TextFont::HELVETICA_10, false}, // as it always was at the start size
        {800, 600, 100, TextFont::HELVETICA_10, false},
        {800, 600, 120, TextFont::HELVETICA_12, true},
        {800, 600, 144, TextFont::HELVETICA_18, true},
        {800, 600, 192, TextFont::HELVETICA_18, true},
        // Regression: Times 24 at 220 dpi, then Helvetica 10 with every line at 300.
        {800, 600, 220, TextFont::HELVETICA_18, true},
        {800, 600, 300, TextFont::HELVETICA_18, true},
        {1920, 1080, 96, TextFont::HELVETICA_12, false},
        {1920, 1080, 192, TextFont::HELVETICA_18, false},
        {3840, 2160, 192, TextFont::HELVETICA_18, false},
        {3840, 2160, 96, TextFont::HELVETICA_12, false},
        {1000, 300, 96, TextFont::HELVETICA_10, true},  // wide but low
        {400, 1200, 192, TextFont::HELVETICA_18, true}, // narrow but tall: above the middle
    };
    OverlayValues values = valuesOf(3, 1.0, true, 60.0, 123456);
    values.helpShown = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.dpi));
        const HelpPanel panel = layoutHelpPanel(values, c.width, c.height, c.dpi);
        EXPECT_EQ(panel.font, c.font);
        EXPECT_EQ(panel.lines == compactOverlayLines(values), c.compact);
        EXPECT_EQ(panel.lines == overlayLines(values), !c.compact);
        EXPECT_EQ(panel.rect.left, TEXT_MARGIN);
        EXPECT_EQ(panel.rect.top, TEXT_MARGIN);
        EXPECT_LE(panel.rect.right, c.width - TEXT_MARGIN);
        // Two bottom lines (pause and notice, and a gap of 6 each) stay free: 27 pixels each in
        // Helvetica 12, 34 in Helvetica 18.
        const int bottomLine =
            layoutBottomLines(values, c.width, c.dpi).font == TextFont::HELVETICA_18 ? 34 : 27;
        EXPECT_LE(panel.rect.bottom, c.height - TEXT_MARGIN - 2 * (bottomLine + 6));
        const PanelRect middle = middleOfWindow(c.width, c.height);
        EXPECT_TRUE(panel.rect.right <= middle.left || panel.rect.bottom <= middle.top);
    }
}

// The bottom lines, bottom first, in one font that fits the window: a notice's path is shortened
// in its middle so that the file's name shows (regression: at 400 by 300 it read "Saved" and the
// start of a long folder, and at 800 by 600 an 84-character path lost ".png").
TEST_F(OverlayTest, BottomLinesFitTheWindowWithTheFileNameInView) {
    const std::string folder = "/home/someone/a-rather-long-folder/with-another-long-folder/inside";
    const std::string saved = "Saved " + folder + "/nimbrel-0001.png";
    const struct {
        int width;
        double dpi;
        std::string notice;
        TextFont font;
        bool shortened;
    } cases[] = {
        {800, 96, "Saved /home/me/nimbrel-0001.png", TextFont::HELVETICA_12, false},
        {800, 96, saved, TextFont::HELVETICA_12, false},
        {800, 96, "Saved " + folder + folder + "/nimbrel-0001.png", TextFont::HELVETICA_12, true},
        {400, 96, saved, TextFont::HELVETICA_12, true},
        {400, 192, saved, TextFont::HELVETICA_18, true},
        {240, 96, saved, TextFont::HELVETICA_10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.dpi) + ": " + c.notice);
        OverlayValues values = valuesOf(3, 1.0, true, 0.0, 5);
        values.replayFinished = true;
        values.notice = c.notice;
        values.screenDpi = c.dpi;
        const BottomLines bottom = layoutBottomLines(values, c.width, c.dpi);
        ASSERT_EQ(bottom.lines.size(), 3u);
        EXPECT_EQ(bottom.lines[0], REPLAY_FINISHED_LINE);
        EXPECT_EQ(bottom.lines[1], pauseLine(5));
        EXPECT_EQ(bottom.font, c.font);
        const std::string& notice = bottom.lines[2];
        EXPECT_EQ(notice != c.notice, c.shortened) << notice;
        EXPECT_EQ(notice.substr(0, 6), "Saved ");
        EXPECT_EQ(notice.substr(notice.size() - 17), "/nimbrel-0001.png");
        if (c.shortened) {
            EXPECT_NE(notice.find(".../nimbrel-0001.png"), std::string::npos) << notice;
        }
        void* const glutFonts[] = {GLUT_BITMAP_9_BY_15, GLUT_BITMAP_HELVETICA_10, GLUT_BITMAP_HELVETICA_12,
                                   GLUT_BITMAP_HELVETICA_18};
        for (const std::string& line : bottom.lines) {
            const int width = glutBitmapLength(glutFonts[static_cast<int>(bottom.font)],
                                               reinterpret_cast<const unsigned char*>(line.c_str()));
            EXPECT_LE(TEXT_MARGIN + width + 12, c.width - TEXT_MARGIN) << line;
        }
    }
}

// Regression: above about 240 dpi the panel went back to the smallest font. For any window, a
// higher resolution never gives a smaller font.
TEST_F(OverlayTest, HelpPanelFontNeverShrinksAsTheResolutionRises) {
    const int sizes[][2] = {{400, 300},  {640, 480},  {800, 600},   {1024, 768},
                            {1000, 300}, {400, 1200}, {1920, 1080}, {3840, 2160}};
    OverlayValues values = valuesOf(3, 1.0, false, 60.0, 42);
    values.helpShown = true;
    for (const auto& size : sizes) {
        int before = -1;
        for (double dpi = 48.0; dpi <= 400.0; dpi += 2.0) {
            // TextFont lists the fonts by size.
            const int font = static_cast<int>(layoutHelpPanel(values, size[0], size[1], dpi).font);
            EXPECT_GE(font, before) << size[0] << "x" << size[1] << " at " << dpi << " dpi";
            before = font;
        }
    }
}

// The hint and the bottom lines follow the resolution in the same family: 96 dpi as before for
// the hint (Helvetica 10), Helvetica 12 for the bottom lines; the largest, 18, from 173 dpi for the
// hint and from 144 dpi for the bottom lines.
TEST(OverlayFontTest, EveryPartFollowsTheResolutionInOneFamily) {
    const struct {
        double nominal;
        double dpi;
        TextFont font;
    } cases[] = {
        {10, 48, TextFont::HELVETICA_10},  {10, 96, TextFont::HELVETICA_10},
        {10, 115, TextFont::HELVETICA_10}, {10, 116, TextFont::HELVETICA_12},
        {10, 120, TextFont::HELVETICA_12}, {10, 172, TextFont::HELVETICA_12},
        {10, 173, TextFont::HELVETICA_18}, {10, 192, TextFont::HELVETICA_18},
        {12, 96, TextFont::HELVETICA_12},  {12, 143, TextFont::HELVETICA_12},
        {12, 144, TextFont::HELVETICA_18}, {12, 400, TextFont::HELVETICA_18},
        {12, 0, TextFont::HELVETICA_12}, // no resolution known: 96 dpi
    };
    for (const auto& c : cases) {
        EXPECT_EQ(overlayFont(c.nominal, c.dpi), c.font) << c.nominal << " px at " << c.dpi << " dpi";
    }
}

// Drawn at 400 by 300 (the bottom-left part of the test window), the panel's pixels stay within
// the window's margins, above the bottom lines and out of the middle, and it holds every key.
TEST_F(OverlayTest, HelpPanelAt400By300StaysInTheWindowAndOutOfTheMiddle) {
    constexpr int WIDTH = 400;
    constexpr int HEIGHT = 300;
    renderer().viewport(0, 0, WIDTH, HEIGHT);
    glClearColor(0.3f, 0.5f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<unsigned char> plain = readBack();
    OverlayValues values = valuesOf(3, 1.0, true, 60.0, 42);
    values.helpShown = true;
    values.screenDpi = 96.0;
    drawOverlay(values);
    const std::vector<unsigned char> shown = readBack();
    renderer().viewport(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Rows of the small window start WINDOW_HEIGHT - HEIGHT rows down the test window.
    constexpr int TOP = WINDOW_HEIGHT - HEIGHT;
    EXPECT_EQ(changedIn(plain, shown, 0, 0, WINDOW_WIDTH, TOP), 0) << "drawn outside the window";
    EXPECT_EQ(changedIn(plain, shown, WIDTH, TOP, WINDOW_WIDTH, WINDOW_HEIGHT), 0)
        << "drawn outside the window";
    const PanelRect middle = middleOfWindow(WIDTH, HEIGHT);
    EXPECT_EQ(changedIn(plain, shown, middle.left, TOP + middle.top, middle.right, TOP + middle.bottom), 0);
    const HelpPanel panel = layoutHelpPanel(values, WIDTH, HEIGHT, 96.0);
    // The panel: all of it dark where it is, nothing beside it but the pause line at the bottom.
    const int panelPixels = (panel.rect.right - panel.rect.left) * (panel.rect.bottom - panel.rect.top);
    EXPECT_EQ(changedIn(plain, shown, panel.rect.left, TOP + panel.rect.top, panel.rect.right,
                        TOP + panel.rect.bottom),
              panelPixels);
    EXPECT_EQ(changedIn(plain, shown, 0, TOP, WIDTH, TOP + panel.rect.top), 0);
    EXPECT_EQ(changedIn(plain, shown, panel.rect.right, TOP, WIDTH, TOP + HEIGHT - 45), 0);
    EXPECT_GT(changedIn(plain, shown, 0, TOP + HEIGHT - 40, WIDTH, TOP + HEIGHT), 0) << "no pause line";
    EXPECT_LE(panel.rect.bottom, HEIGHT - 45);
    // Every key is still named.
    for (const char* key : {"drag", "1/2/3", "o/i", "u/y", "f:", "d/c/x/v", "right button", "r:", "+/-",
                            "space", "./,", "F12", "h:", "q/ESC"}) {
        const bool named = std::any_of(panel.lines.begin(), panel.lines.end(), [&](const std::string& line) {
            return line.find(key) != std::string::npos;
        });
        EXPECT_TRUE(named) << key;
    }
}

} // namespace
