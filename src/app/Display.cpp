#include "app/Display.h"

#include "app/Scene.h"
#include "app/Utilities.h"

#include "image/RGBpixmap.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

namespace {
// Flat, opaque colour of the planar shadows (red, green, blue, alpha).
constexpr float SHADOW_COLOR[4] = {0.12f, 0.12f, 0.12f, 1.0f};

// Saved frames are numbered from 1 up to this in the working folder.
constexpr int LAST_SCREENSHOT_NUMBER = 9999;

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

void drawScene() {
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

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    camera.glSetup();
    // Under the view matrix alone, so the light positions are taken in world coordinates.
    world.setLightPositions(balloon.position);
    world.render();

    if (getVersion() > 1) {
        drawShadows(shadowMat);
        objects.render();
    }
    if (getVersion() >= 2) {
        glEnable(GL_BLEND);
    }
    balloon.render();
}

void displayFn() {
    drawScene();
    glutSwapBuffers();
    checkGLerror("After display");
}

bool writeFrameBuffer(const std::string& fileName) {
    const int width = glutGet(GLUT_WINDOW_WIDTH);
    const int height = glutGet(GLUT_WINDOW_HEIGHT);
    if (width <= 0 || height <= 0) {
        error("Cannot save a frame of an empty window to " + fileName, false);
        return false;
    }

    // OpenGL hands the rows over bottom first and BMP stores them bottom first: no row is
    // reordered. Tight rows (alignment 1) match the pixmap's layout of 3 bytes a pixel.
    std::vector<unsigned char> frame(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    GLint oldAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    glPixelStorei(GL_PACK_ALIGNMENT, oldAlignment);

    // The pixmap only borrows the frame for writing; the vector keeps ownership of the bytes.
    RGBpixmap image;
    image.rows = height;
    image.columns = width;
    image.pixels = frame.data();
    const bool written = image.writeBMPFile(fileName);
    image.pixels = nullptr;
    if (!written) {
        error("Could not save the frame to " + fileName, false);
        return false;
    }
    return true;
}

std::string saveScreenshot() {
    // Probed from 1 on every press: a frame is saved under the first free number, so no file is
    // ever overwritten, whatever was saved or removed before.
    char name[32];
    int number = 1;
    for (; number <= LAST_SCREENSHOT_NUMBER; ++number) {
        std::snprintf(name, sizeof name, "nimbrel-%04d.bmp", number);
        std::error_code ignored;
        if (!std::filesystem::exists(name, ignored)) {
            break;
        }
    }
    if (number > LAST_SCREENSHOT_NUMBER) {
        error("Cannot save the frame: nimbrel-0001.bmp to nimbrel-9999.bmp all exist", false);
        return std::string();
    }

    drawScene();
    if (!writeFrameBuffer(name)) {
        return std::string();
    }
    std::cout << "Saved " << name << std::endl;
    return name;
}
