#include "app/Display.h"

#include "app/FrameLoop.h"
#include "app/Overlay.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "app/Step.h"
#include "app/WindowLimit.h"
#include "base/Utilities.h"

#include <GL/freeglut.h>

void (*sceneDrawnHook)() = nullptr;

namespace {
// Flat, opaque colour of the planar shadows (red, green, blue, alpha).
constexpr float SHADOW_COLOR[4] = {0.12f, 0.12f, 0.12f, 1.0f};

// Flattens the obstacles and the balloon onto the board's present squares in the shadow colour.
// The squares are first written into the stencil buffer alone, so that no shadow spills onto the
// sky box, past the board's edge or into the gaps of the version-3 board.
void drawShadows(const float* shadowMat) {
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
    glPushMatrix();
    glMultMatrixf(shadowMat);
    objects.draw();
    // A balloon whose centre is at or below the board's top casts no shadow.
    if (balloon.position.z > 0.0) {
        balloon.draw();
    }
    glPopMatrix();
    glEnable(GL_LIGHTING);
    glDisable(GL_STENCIL_TEST);
}
} // namespace

bool drawScene() {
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

    // The shadow projection depends only on the world's fixed first light: one computation
    // serves the whole run.
    static float shadowMat[16];
    static bool shadowMatComputed = false;
    if (!shadowMatComputed) {
        world.makeShadowMatrix(shadowMat);
        shadowMatComputed = true;
    }

    glEnable(GL_CULL_FACE);
    camera.glSetup();
    // Under the view matrix alone, so the light positions are taken in world coordinates.
    world.setLightPositions(balloon.position);
    world.render(camera.eye);

    if (getVersion() > 1) {
        drawShadows(shadowMat);
        objects.render();
    }
    if (getVersion() >= 2) {
        glEnable(GL_BLEND);
    }
    balloon.render();
    return true;
}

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
    shown.version = getVersion();
    shown.speedup = speedupFactor;
    shown.rate = shownFrameRate();
    shown.frame = frameNumber();
    drawOverlay(shown);
    glutSwapBuffers();
    checkGLerror("After display");
}
