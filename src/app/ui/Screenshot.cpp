#include "app/ui/Screenshot.h"

#include "app/ui/Display.h"
#include "app/ui/Notices.h"
#include "app/window/WindowRequests.h"
#include "base/DataFiles.h"
#include "base/Files.h"
#include "base/Utilities.h"
#include "image/PngWriter.h"
#include "render/Renderer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {
// Saved frames are numbered from 1 up to this in the folder they go to.
constexpr long LAST_SCREENSHOT_NUMBER = INT_MAX;

// The window's back buffer as read back: width * height pixels of 3 bytes, bottom row first.
struct Frame {
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
};

// Says why on standard error, and in the window when the press came from the user.
void report(const std::string& message, bool inWindow) {
    error(message, false);
    if (inWindow) {
        postNotice("Warning: " + message);
    }
}

// Reads the back buffer into frame, once; false, with a message naming fileName, when there is
// nothing to save.
bool readFrame(const std::string& fileName, Frame& frame, bool inWindow) {
    const WindowSize size = currentWindowSize();
    frame.width = size.width;
    frame.height = size.height;
    if (frame.width <= 0 || frame.height <= 0) {
        report("Cannot save a frame of an empty window to " + fileName, inWindow);
        return false;
    }
    // Tight rows (alignment 1) of 3 bytes a pixel, as the PNG writer takes them.
    frame.pixels.resize(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) * 3);
    renderer().readPixels(0, 0, frame.width, frame.height, PixelFormat::Rgb, frame.pixels.data());
    return true;
}

// Encodes the frame into the newly opened fileName and closes it; a file that could not be
// written whole is removed, so no truncated picture is ever left behind. Reports a failure once.
bool fillFile(int fd, const std::string& fileName, const Frame& frame, bool inWindow) {
    std::string why = writePng(fd, frame.pixels.data(), frame.height, frame.width);
    // A full disk may show only when the file is closed.
    if (close(fd) != 0 && why.empty()) {
        why = std::strerror(errno);
    }
    if (!why.empty()) {
        removeFile(fileName);
        report("Could not save the frame to " + fileName + ": " + why, inWindow);
        return false;
    }
    return true;
}

// Creates the first nimbrel-NNNN.png that does not exist yet in folder ("" for the working
// folder), atomically: a name taken meanwhile by another program fails the exclusive create and
// the next number is tried. Returns the descriptor with fileName set, or -1 with errno set and
// fileName the name that failed (EEXIST when every name is taken).
int createNumberedFileIn(const std::string& folder, std::string& fileName) {
    char name[32];
    for (long number = 1; number <= LAST_SCREENSHOT_NUMBER; ++number) {
        std::snprintf(name, sizeof name, "nimbrel-%04ld.png", number);
        fileName = folder.empty() ? std::string(name) : (std::filesystem::u8path(folder) / name).u8string();
        const int fd = openFile(fileName, O_WRONLY | O_CREAT | O_EXCL);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Whether a failure to create a file says that the folder takes no new files from this user.
bool folderRefusesWrites(int cause) { return cause == EACCES || cause == EPERM || cause == EROFS; }

// The Nimbrel folder in the user's pictures folder, made (the pictures folder too) if missing;
// "" when there is none.
std::string picturesFallback() {
    const std::string pictures = picturesFolder();
    if (pictures.empty()) {
        return std::string();
    }
    const std::string folder = (std::filesystem::u8path(pictures) / "Nimbrel").u8string();
    makeFolder(pictures);
    makeFolder(folder);
    return fileKindOf(folder) == FileKind::Directory ? folder : std::string();
}

// Creates the file for a frame: in the working folder, or where that takes no files (a program
// folder the user may not write to, a read-only disc), in the Nimbrel folder of the user's
// pictures. Returns the descriptor with fileName set, or -1 after reporting why.
int createNumberedFile(std::string& fileName) {
    int fd = createNumberedFileIn("", fileName);
    if (fd >= 0) {
        return fd;
    }
    const int cause = errno;
    if (cause == EEXIST) {
        report("Cannot save the frame: every name from nimbrel-0001.png to nimbrel-" +
                   std::to_string(LAST_SCREENSHOT_NUMBER) + ".png exists",
               true);
        return -1;
    }
    std::string why = fileName + ": " + std::strerror(cause);
    const std::string folder = folderRefusesWrites(cause) ? picturesFallback() : std::string();
    if (!folder.empty()) {
        std::string fallbackName;
        fd = createNumberedFileIn(folder, fallbackName);
        if (fd >= 0) {
            fileName = fallbackName;
            return fd;
        }
        why += errno == EEXIST ? ", nor to " + folder + ": every name is taken there"
                               : ", nor to " + fallbackName + ": " + std::strerror(errno);
    }
    report("Could not save the frame to " + why, true);
    return -1;
}

// The file's full path in the working folder (a path of its own already when it went elsewhere),
// or its name alone if the folder has none to give.
std::string fullPath(const std::string& name) {
    if (std::filesystem::u8path(name).is_absolute()) {
        return name;
    }
    const std::string folder = workingFolder();
    if (folder.empty()) {
        return name;
    }
    return folder == "/" ? "/" + name : folder + "/" + name;
}
} // namespace

bool writeFrameBuffer(const std::string& fileName) {
    Frame frame;
    if (!readFrame(fileName, frame, false)) {
        return false;
    }
    const int fd = openFile(fileName, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) {
        error("Could not save the frame to " + fileName + ": " + std::strerror(errno), false);
        return false;
    }
    return fillFile(fd, fileName, frame, false);
}

bool writeFrameFile(const std::string& fileName, std::string& why) {
    Frame frame;
    if (!readFrame(fileName, frame, false)) {
        why = "the window is empty";
        return false;
    }
    // Made new, never opened through a name that is there already: O_EXCL follows no link and
    // fails on any file in the way, a FIFO included, without waiting on it.
    const std::string part = fileName + ".part";
    const int fd = createNewFile(part);
    if (fd < 0) {
        why = errno == EEXIST ? part + " exists already" : part + ": " + std::strerror(errno);
        return false;
    }
    std::string written = writePng(fd, frame.pixels.data(), frame.height, frame.width);
    if (close(fd) != 0 && written.empty()) {
        written = std::strerror(errno);
    }
    if (!written.empty()) {
        removeFile(part);
        why = written;
        return false;
    }
    // The whole file takes its name only if nothing has it: a link, or where links are refused
    // a rename or a copy that never replace, fails on a name that is taken.
    if (!moveToNewName(part, fileName)) {
        const int cause = errno;
        removeFile(part);
        why = cause == EEXIST ? fileName + " exists already" : std::strerror(cause);
        return false;
    }
    return true;
}

std::string saveScreenshot() {
    // The frame is drawn and read back before a name is taken, so a file exists only for as long
    // as its bytes are being written.
    // Drawn whole: a quit that waits behind F12 is handled once the frame is saved.
    if (!drawScene(true)) {
        report("Cannot save the frame while the window is larger than the renderer can draw", true);
        return std::string();
    }
    Frame frame;
    if (!readFrame("nimbrel-NNNN.png", frame, true)) {
        return std::string();
    }
    std::string name;
    const int fd = createNumberedFile(name);
    if (fd < 0 || !fillFile(fd, name, frame, true)) {
        return std::string();
    }
    std::cout << "Saved " << name << std::endl;
    postNotice("Saved " + fullPath(name));
    return name;
}
