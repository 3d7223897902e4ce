#include "app/session/Replayer.h"

#include "app/ui/Display.h"
#include "app/FrameLoop.h"
#include "app/session/FramesFolder.h"
#include "app/input/Input.h"
#include "app/window/ProgramWindow.h"
#include "app/Scene.h"
#include "app/ui/Screenshot.h"
#include "app/Settings.h"
#include "app/window/WindowRequests.h"
#include "sim/step/Step.h"
#include "base/Files.h"
#include "base/SessionReader.h"
#include "base/Utilities.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace replayer {

namespace {

SessionRecording recording;
SessionReadResult readResult;
bool replaying = false;
// Checking with no window: nothing is asked of the window system.
bool windowless = false;
bool paused = false;
bool over = false;
std::size_t nextFrame = 0;
double recordedStep = 0.0;
// The frame replayed last, while --frames has not saved it yet; 0 when there is none.
long long unsavedFrame = 0;

double recordedStepSource() { return recordedStep; }

[[noreturn]] void refuse(const std::string& message) {
    error(message, true);
    std::exit(1);
}

std::string readWholeFile(const std::string& fileName) {
    std::string bytes;
    std::string why;
    if (!readRegularFile(fileName, bytes, why)) {
        refuse("Cannot replay " + fileName + ": " + why);
    }
    return bytes;
}

// Refuses every file that cannot be played from its first frame on.
void checkReadResult(const std::string& fileName) {
    switch (readResult.status) {
    case SessionStatus::Complete: return;
    case SessionStatus::EndsEarly:
        if (readResult.frame == 0) {
            refuse("Recording ends after 0 frames");
        }
        return;
    case SessionStatus::Damaged: refuse("Recording damaged at frame " + std::to_string(readResult.frame));
    case SessionStatus::OtherVersion:
        refuse(fileName + " is a recording of format version " + std::to_string(readResult.version) +
               "; this program reads version " + std::to_string(SESSION_FORMAT_VERSION));
    case SessionStatus::NotARecording: refuse(fileName + " is not a Nimbrel recording");
    }
}

// The data file that this run will read must be the one the recording read, byte for byte.
void checkStamp(const FileStamp& recorded, const std::string& path, const char* what) {
    FileStamp now;
    std::string why;
    if (!stampFile(path, now, why)) {
        refuse(std::string("Cannot replay: the ") + what + " " + path + " cannot be read (" + why + ")");
    }
    if (now.size != recorded.size || now.crc != recorded.crc) {
        refuse(std::string("Cannot replay: the ") + what + " " + path + " differs from the one recorded (" +
               recorded.name + ", " + std::to_string(recorded.size) + " bytes)");
    }
}

void applyEvent(const SessionEvent& e) {
    switch (e.kind) {
    case SessionRecord::Key:
        // Quitting is never recorded; a file that holds it anyway does not end the replay. Full
        // screen changes only the window, which a check has not.
        if (!isQuitKey(static_cast<unsigned char>(e.a)) && !(windowless && e.a == 'f')) {
            keyboardFn(static_cast<unsigned char>(e.a), e.b, e.c);
        }
        break;
    case SessionRecord::Special:
        // A frame saved during the recording is not saved again into the working folder.
        if (e.a == GLUT_KEY_F12) {
            std::cout << "Frame " << nextFrame << " was saved with F12 during the recording" << std::endl;
        } else {
            keyboardSpecialFn(e.a, e.b, e.c);
        }
        break;
    case SessionRecord::Mouse: mouseFn(e.a, e.b, e.c, e.d); break;
    case SessionRecord::Motion: mouseMotionFn(e.a, e.b); break;
    case SessionRecord::Reshape:
        if (windowless) {
            setViewSize(e.a, e.b);
            break;
        }
        reshapeDrawnWindow(e.a, e.b);
        // The window follows the recorded size, unless full screen decides it.
        if (!doFullScreen && e.a > 0 && e.b > 0 &&
            (currentWindowSize().width != e.a || currentWindowSize().height != e.b)) {
            requestFrameSize(e.a, e.b);
        }
        break;
    default: break;
    }
}

// The frame as F12 saves it, the scene alone, from the back buffer; sceneDrawn says whether the
// display pass has just drawn it there, else it is drawn here.
void saveFrame(bool sceneDrawn) {
    const long long n = unsavedFrame;
    unsavedFrame = 0;
    const std::string name = frameFileName(framesDirName, n);
    if (!(sceneDrawn || drawScene()) || !writeFrameBuffer(name)) {
        refuse("Could not save frame " + std::to_string(n) + " to " + name + "; the replay stops");
    }
}

// The display pass draws each replayed frame anyway: saved there, it costs no second drawing.
void saveDrawnFrame() {
    if (unsavedFrame != 0) {
        saveFrame(true);
    }
}

void finish() {
    over = true;
    if (readResult.status == SessionStatus::EndsEarly) {
        refuse("Recording ends after " + std::to_string(recording.frames.size()) + " frames");
    }
    std::cout << "Replayed " << recording.frames.size() << " frames" << std::endl;
    if (exitAtEnd) {
        std::exit(0);
    }
}

// Steps the next recorded frame: its events, its step, the check of its checksum.
void playFrame() {
    const SessionFrame& frame = recording.frames[nextFrame];
    for (std::uint32_t i = 0; i < frame.eventCount; ++i) {
        applyEvent(recording.events[frame.firstEvent + i]);
    }
    recordedStep = frame.step;
    if (windowless) {
        stepScene(recordedStep);
    } else {
        update();
    }
    ++nextFrame;
    if (frame.hasChecksum && frameStateChecksum(captureFrameState()) != frame.checksum) {
        refuse("Replay diverged at frame " + std::to_string(nextFrame));
    }
}

void noRedisplay() {}

void waitAWhile() { std::this_thread::sleep_for(std::chrono::milliseconds(WAITING_SLEEP_MS)); }
} // namespace

void prepare(const std::string& fileName) {
    readResult = readSession(readWholeFile(fileName), recording);
    checkReadResult(fileName);
    const SessionHeader& header = recording.header;
    if (header.programVersion != PROGRAM_VERSION) {
        error(fileName + " was recorded by Nimbrel " + header.programVersion + " and this is Nimbrel " +
                  PROGRAM_VERSION + ": the replay may diverge",
              false);
    }
    checkStamp(header.objects, objectsFilePath(), "objects file");
    if (!header.sky.name.empty()) {
        checkStamp(header.sky, skyImagePath(), "sky image");
    }
    std::string why;
    if (!framesDirName.empty() && !prepareFramesFolder(framesDirName, why)) {
        refuse("Cannot save the frames: the folder " + framesDirName + " " + why);
    }
    setVersion(header.versionMode);
    winWidth = header.windowWidth;
    winHeight = header.windowHeight;
    if (!checkReplay) {
        requestStartSize(winWidth, winHeight);
    }
    replaying = true;
}

bool active() { return replaying; }

void start() {
    frameStepSource = recordedStepSource;
    if (!framesDirName.empty()) {
        sceneDrawnHook = saveDrawnFrame;
    }
}

void idle() {
    // A frame that no display pass drew (the window hidden, say) is drawn and saved here.
    if (unsavedFrame != 0) {
        saveFrame(false);
    }
    if (over || paused) {
        waitAWhile();
        return;
    }
    if (nextFrame == recording.frames.size()) {
        finish();
        return;
    }
    playFrame();
    if (!framesDirName.empty()) {
        unsavedFrame = static_cast<long long>(nextFrame);
    }
}

void check() {
    windowless = true;
    postRedisplay = noRedisplay;
    while (nextFrame < recording.frames.size()) {
        playFrame();
    }
    finish();
    std::exit(0);
}

void liveKey(unsigned char key, int x, int y) {
    if (isQuitKey(key) || key == 'h') {
        keyboardFn(key, x, y);
    } else if (key == ' ' && !over) {
        paused = !paused;
        // No frame is stepped while held, so one is drawn now to show the line that says so.
        replayHeld = paused;
        postRedisplay();
    }
}

} // namespace replayer
