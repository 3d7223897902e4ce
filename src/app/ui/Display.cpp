#include "app/ui/Display.h"

#include "app/FrameLoop.h"
#include "app/ui/Notices.h"
#include "app/ui/Overlay.h"
#include "app/window/QuitWatch.h"
#include "app/window/WindowLimit.h"
#include "app/window/WindowRequests.h"
#include "base/Utilities.h"
#include "draw/OcclusionGrid.h"
#include "draw/ShadowCache.h"
#include "draw/Shapes.h"
#include "draw/ViewVolume.h"
#include "math/Matrix4.h"
#include "render/GlErrors.h"
#include "render/Renderer.h"
#include "scene/Camera.h"
#include "scene/World.h"
#include "sim/Balloon.h"
#include "sim/Objects.h"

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
    // The obstacles' shadow outlines and boxes, kept while the shadow projection stays.
    ShadowCache shadows;
};
DisplayState display;

// The scene the display pass draws, bound once at start-up (bindDisplayScene).
StepScene drawn;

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

// Limits the drawing to the window rectangle that the shadows of the obstacles and the balloon
// can cover: outside it no shadow falls, so the squares need no stencil mark there. Without a
// bounded rectangle (a shadow point at infinity, the eye near the shadows' plane) nothing is cut.
void scissorToShadows(const ViewVolume& view, const float* shadowMat, bool balloonCasts) {
    const ObjectSet& objects = *drawn.objects;
    const Balloon& balloon = *drawn.balloon;
    constexpr double BIG = std::numeric_limits<double>::max();
    Vector3d lo(BIG, BIG, BIG);
    Vector3d hi(-BIG, -BIG, -BIG);
    for (const Object& object : objects.objects) {
        if (!addTransformedCube(shadowMat, object.position, SHELL_SCALE * object.radius, lo, hi)) {
            return;
        }
    }
    if (balloonCasts &&
        !addTransformedCube(shadowMat, balloon.position, SHELL_SCALE * balloon.radius, lo, hi)) {
        return;
    }
    if (lo.x > hi.x) {
        // Nothing casts a shadow: no square needs a mark.
        renderer().enable(Capability::ScissorTest);
        renderer().scissor(0, 0, 0, 0);
        return;
    }
    int rect[4];
    if (view.windowRect(lo, hi, rect)) {
        renderer().enable(Capability::ScissorTest);
        renderer().scissor(rect[0], rect[1], rect[2], rect[3]);
    }
}

// Flattens the obstacles and the balloon onto the board's present squares in the shadow colour.
// The squares are first written into the stencil buffer alone, so that no shadow spills onto the
// sky box, past the board's edge or into the gaps of the version-3 board. The obstacles' bodies
// are drawn already and recorded in covers: a shadow behind them is not sent, and the shadows
// are drawn with GL_LESS, so that a body wins every tie of depth as it did when drawn after the
// shadows. Against the board no tie arises: the shadows' plane lies a unit above its top.
void drawShadows(const ViewVolume& view, const float* shadowMat, const OcclusionGrid& covers) {
    const World& world = *drawn.world;
    const Balloon& balloon = *drawn.balloon;
    // A balloon whose centre is at or below the board's top casts no shadow.
    const bool balloonCasts = balloon.position.z > 0.0;
    scissorToShadows(view, shadowMat, balloonCasts);
    const Renderer& r = renderer();
    r.enable(Capability::StencilTest);
    r.disable(Capability::Lighting);
    r.disable(Capability::DepthTest);
    r.colorMask(false, false, false, false);
    r.stencilFunc(Compare::Always, 1, 1);
    r.stencilOp(StencilAction::Keep, StencilAction::Keep, StencilAction::Replace);
    world.drawSquares();

    r.enable(Capability::DepthTest);
    r.colorMask(true, true, true, true);
    r.stencilFunc(Compare::Equal, 1, 1);
    r.stencilOp(StencilAction::Keep, StencilAction::Keep, StencilAction::Keep);
    r.color(SHADOW_COLOR[0], SHADOW_COLOR[1], SHADOW_COLOR[2], SHADOW_COLOR[3]);
    r.depthFunc(Compare::Less);
    r.pushMatrix();
    r.multMatrix(shadowMat);
    // Seen from above, each outline's other winding would be culled whole: it is not sent.
    drawn.objects->drawShadows(shadowMat, display.shadows, stopForQuit, OUTLINE_BUDGET_MS, &covers,
                               world.seesShadowsFromAbove(drawn.camera->eye));
    if (balloonCasts) {
        balloon.draw();
    }
    r.popMatrix();
    r.depthFunc(Compare::LessEqual);
    r.enable(Capability::Lighting);
    r.disable(Capability::StencilTest);
    r.disable(Capability::ScissorTest);
}
} // namespace

void bindDisplayScene(const StepScene& scene) { drawn = scene; }

bool drawScene(bool whole) {
    const World& world = *drawn.world;
    const Balloon& balloon = *drawn.balloon;
    const ObjectSet& objects = *drawn.objects;
    const Camera& camera = *drawn.camera;
    display.stopsForQuit = !whole;
    display.cutShort = false;
    // The clear comes first: the window's size for the frame is taken there.
    if (!clearWithinDrawableWindow(CLEAR_COLOR | CLEAR_DEPTH | CLEAR_STENCIL)) {
        return false;
    }
    // Of everything drawn only the balloon is translucent (alpha 0.4): the sky box, the board, the
    // shadows and the obstacles all have alpha 1, where blending gives back the source colour
    // exactly. Blending them would only read every pixel of the frame back for nothing, so it is
    // switched on for the balloon alone, from version 2.
    const Renderer& r = renderer();
    r.disable(Capability::Blend);
    r.blendFunc(BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha);

    if (!display.shadowMatComputed) {
        world.makeShadowMatrix(display.shadowMat);
        display.shadowMatComputed = true;
    }

    r.enable(Capability::CullFace);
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
        display.covers.reset(view, r.limits().depthBits);
        objects.render(view, stopForQuit, &display.covers);
        drawShadows(view, display.shadowMat, display.covers);
    }
    if (getVersion() >= 2) {
        r.enable(Capability::Blend);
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
    shown.helpShown = *drawn.overlayShown;
    shown.paused = *drawn.isPaused;
    shown.replayHeld = replayHeld;
    shown.replaying = replayRunning;
    shown.replayFinished = replayFinished;
    shown.version = getVersion();
    shown.speedup = *drawn.speedupFactor;
    shown.rate = shownFrameRate();
    shown.frame = frameNumber();
    fillNoticeValues(shown, getMilliCount());
    drawOverlay(shown);
    swapDrawnWindow();
    checkGLerror("After display");
}

void resetDisplay() { display = DisplayState(); }
