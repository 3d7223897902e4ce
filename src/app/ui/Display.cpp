#include "app/ui/Display.h"

#include "app/FrameLoop.h"
#include "app/ui/Notices.h"
#include "app/ui/Overlay.h"
#include "app/window/QuitWatch.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "sim/step/Step.h"
#include "app/window/WindowLimit.h"
#include "app/window/WindowRequests.h"
#include "base/Utilities.h"
#include "draw/GlErrors.h"
#include "math/Matrix4.h"
#include "draw/OcclusionGrid.h"
#include "draw/Shapes.h"
#include "draw/ViewVolume.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <limits>

void (*sceneDrawnHook)() = nullptr;
bool replayHeld = false;
bool replayRunning = false;
bool replayFinished = false;

namespace {
// What the drawing keeps from frame to frame.
struct DisplayState {
    // Whether the drawing now under way stops for a quit that waits, and whether it has stopped.
    bool stopsForQuit = true;
    bool cutShort = false;
    // The shadow projection depends only on the world's fixed first light: one computation
    // serves the whole run.
    float shadowMat[16] = {};
    bool shadowMatComputed = false;
    // One grid serves every frame, so that its cells are not allocated anew each time.
    OcclusionGrid covers;
};
DisplayState display;

bool stopForQuit() {
    if (display.stopsForQuit && quitPending()) {
        display.cutShort = true;
        return true;
    }
    return false;
}
} // namespace

namespace {
// Flat, opaque colour of the planar shadows (red, green, blue, alpha).
constexpr float SHADOW_COLOR[4] = {0.12f, 0.12f, 0.12f, 1.0f};

// The bounds of the points shadowMat (column-major) makes of a cube of half-side reach about
// centre, added to lo and hi; false when one of them has no finite image.
bool addShadowOf(const float* m, const Vector3d& centre, double reach, Vector3d& lo, Vector3d& hi) {
    for (int corner = 0; corner < 8; ++corner) {
        const double x = centre.x + ((corner & 1) ? reach : -reach);
        const double y = centre.y + ((corner & 2) ? reach : -reach);
        const double z = centre.z + ((corner & 4) ? reach : -reach);
        double image[4];
        transformPoint(m, x, y, z, image);
        if (!(image[3] > 0.0)) {
            return false;
        }
        const Vector3d p(image[0] / image[3], image[1] / image[3], image[2] / image[3]);
        lo = Vector3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    return true;
}

// Limits the drawing to the window rectangle that the shadows of the obstacles and the balloon
// can cover: outside it no shadow falls, so the squares need no stencil mark there. Without a
// bounded rectangle (a shadow point at infinity, the eye near the shadows' plane) nothing is cut.
void scissorToShadows(const ViewVolume& view, const float* shadowMat, bool balloonCasts) {
    constexpr double BIG = std::numeric_limits<double>::max();
    Vector3d lo(BIG, BIG, BIG);
    Vector3d hi(-BIG, -BIG, -BIG);
    for (const Object& object : objects.objects) {
        if (!addShadowOf(shadowMat, object.position, SHELL_SCALE * object.radius, lo, hi)) {
            return;
        }
    }
    if (balloonCasts && !addShadowOf(shadowMat, balloon.position, SHELL_SCALE * balloon.radius, lo, hi)) {
        return;
    }
    if (lo.x > hi.x) {
        // Nothing casts a shadow: no square needs a mark.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        return;
    }
    int rect[4];
    if (view.windowRect(lo, hi, rect)) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(rect[0], rect[1], rect[2], rect[3]);
    }
}

// Flattens the obstacles and the balloon onto the board's present squares in the shadow colour.
// The squares are first written into the stencil buffer alone, so that no shadow spills onto the
// sky box, past the board's edge or into the gaps of the version-3 board. The obstacles' bodies
// are drawn already and recorded in covers: a shadow behind them is not sent, and the shadows
// are drawn with GL_LESS, so that a body wins every tie of depth as it did when drawn after the
// shadows. Against the board no tie arises: the shadows' plane lies a unit above its top.
void drawShadows(const ViewVolume& view, const float* shadowMat, const OcclusionGrid& covers) {
    // A balloon whose centre is at or below the board's top casts no shadow.
    const bool balloonCasts = balloon.position.z > 0.0;
    scissorToShadows(view, shadowMat, balloonCasts);
    glEnable(GL_STENCIL_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    world.drawSquares();

    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColor4fv(SHADOW_COLOR);
    glDepthFunc(GL_LESS);
    glPushMatrix();
    glMultMatrixf(shadowMat);
    // Seen from above, each outline's other winding would be culled whole: it is not sent.
    objects.drawShadows(shadowMat, stopForQuit, OUTLINE_BUDGET_MS, &covers,
                        world.seesShadowsFromAbove(camera.eye));
    if (balloonCasts) {
        balloon.draw();
    }
    glPopMatrix();
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_LIGHTING);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
}
} // namespace

bool drawScene(bool whole) {
    display.stopsForQuit = !whole;
    display.cutShort = false;
    // The clear comes first: the window's size for the frame is taken there.
    if (!clearWithinDrawableWindow(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)) {
        return false;
    }
    // Of everything drawn only the balloon is translucent (alpha 0.4): the sky box, the board, the
    // shadows and the obstacles all have alpha 1, where blending gives back the source colour
    // exactly. Blending them would only read every pixel of the frame back for nothing, so it is
    // switched on for the balloon alone, from version 2.
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (!display.shadowMatComputed) {
        world.makeShadowMatrix(display.shadowMat);
        display.shadowMatComputed = true;
    }

    glEnable(GL_CULL_FACE);
    camera.glSetup();
    // The frame's view, taken once from the camera's matrices, serves the board, the shadows'
    // scissor and the obstacles.
    const ViewVolume view = ViewVolume::current();
    // Under the view matrix alone, so the light positions are taken in world coordinates.
    world.setLightPositions(balloon.position);
    world.render(camera.eye, view);

    if (getVersion() > 1) {
        // The bodies before the shadows, so that the shadows they hide need not be sent. A quit
        // that waits leaves the rest of a long frame undrawn, so that it ends at once.
        display.covers.reset(view, ObjectSet::depthBufferBits());
        objects.render(view, stopForQuit, &display.covers);
        drawShadows(view, display.shadowMat, display.covers);
    }
    if (getVersion() >= 2) {
        glEnable(GL_BLEND);
    }
    balloon.render();
    return true;
}

bool sceneDrawnWhole() { return !display.cutShort; }

void displayFn() {
    // The window may have grown past what the renderer can draw, even since the last reshape,
    // whose report is still on its way: then nothing is drawn. The reshape asks for a size that fits.
    if (!drawScene()) {
        return;
    }
    if (sceneDrawnHook != nullptr) {
        sceneDrawnHook();
    }
    OverlayValues shown;
    shown.helpShown = overlayShown;
    shown.paused = isPaused;
    shown.replayHeld = replayHeld;
    shown.replaying = replayRunning;
    shown.replayFinished = replayFinished;
    shown.version = getVersion();
    shown.speedup = speedupFactor;
    shown.rate = shownFrameRate();
    shown.frame = frameNumber();
    fillNoticeValues(shown, getMilliCount());
    drawOverlay(shown);
    swapDrawnWindow();
    checkGLerror("After display");
}

void resetDisplay() { display = DisplayState(); }
