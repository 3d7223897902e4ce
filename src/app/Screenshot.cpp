#include "app/Screenshot.h"

#include "app/Display.h"
#include "base/Utilities.h"
#include "image/RGBpixmap.h"

#include <GL/freeglut.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

namespace {
// Saved frames are numbered from 1 up to this in the working folder.
constexpr int LAST_SCREENSHOT_NUMBER = 9999;

// The window's back buffer as the bytes of a 24-bit BMP file; false, with a message naming
// fileName, when there is nothing to save.
bool encodeFrameBuffer(const std::string& fileName, std::string& bytes) {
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

    std::ostringstream out;
    if (!writeBMP(out, frame.data(), height, width)) {
        error("Could not save the frame to " + fileName, false);
        return false;
    }
    bytes = out.str();
    return true;
}

// Writes all of bytes to fd and closes it; false, with errno set, if any write or the close
// fails (a full disk shows at one or the other).
bool writeAndClose(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            const int cause = written < 0 ? errno : ENOSPC;
            close(fd);
            errno = cause;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return close(fd) == 0;
}

// Fills the newly opened fileName with bytes; a file that could not be written whole is
// removed, so no truncated picture is ever left behind. Reports a failure once.
bool fillFile(int fd, const std::string& fileName, const std::string& bytes) {
    if (!writeAndClose(fd, bytes)) {
        const int cause = errno;
        unlink(fileName.c_str());
        error("Could not save the frame to " + fileName + ": " + std::strerror(cause), false);
        return false;
    }
    return true;
}

// Creates the first nimbrel-NNNN.bmp that does not exist yet, atomically: a name taken
// meanwhile by another program fails the exclusive create and the next number is tried.
// Returns the descriptor, or -1 after reporting why.
int createNumberedFile(std::string& fileName) {
    char name[32];
    for (int number = 1; number <= LAST_SCREENSHOT_NUMBER; ++number) {
        std::snprintf(name, sizeof name, "nimbrel-%04d.bmp", number);
        const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fileName = name;
            return fd;
        }
        if (errno != EEXIST) {
            error(std::string("Could not save the frame to ") + name + ": " + std::strerror(errno), false);
            return -1;
        }
    }
    error("Cannot save the frame: nimbrel-0001.bmp to nimbrel-9999.bmp all exist", false);
    return -1;
}
} // namespace

bool writeFrameBuffer(const std::string& fileName) {
    std::string bytes;
    if (!encodeFrameBuffer(fileName, bytes)) {
        return false;
    }
    const int fd = open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error("Could not save the frame to " + fileName + ": " + std::strerror(errno), false);
        return false;
    }
    return fillFile(fd, fileName, bytes);
}

std::string saveScreenshot() {
    // The frame is drawn and encoded before a name is taken, so a file exists only for as long
    // as its bytes are being written.
    if (!drawScene()) {
        error("Cannot save the frame while the window is larger than the renderer can draw", false);
        return std::string();
    }
    std::string bytes;
    if (!encodeFrameBuffer("nimbrel-NNNN.bmp", bytes)) {
        return std::string();
    }
    std::string name;
    const int fd = createNumberedFile(name);
    if (fd < 0 || !fillFile(fd, name, bytes)) {
        return std::string();
    }
    std::cout << "Saved " << name << std::endl;
    return name;
}
