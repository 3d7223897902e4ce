#include "app/Screenshot.h"

#include "app/Display.h"
#include "base/Utilities.h"
#include "image/RGBpixmap.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <vector>

namespace {
// Saved frames are numbered from 1 up to this in the working folder.
constexpr int LAST_SCREENSHOT_NUMBER = 9999;
} // namespace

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

    std::ofstream out(fileName, std::ios::out | std::ios::binary | std::ios::trunc);
    bool written = out.is_open() && writeBMP(out, frame.data(), height, width);
    out.close();
    written = written && !out.fail();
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
