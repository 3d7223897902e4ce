#include "app/session/Replayer.h"

#include "app/FrameLoop.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "app/input/Input.h"
#include "app/session/EndSignals.h"
#include "app/session/FramesFolder.h"
#include "app/ui/Display.h"
#include "app/ui/Screenshot.h"
#include "app/window/HeadlessWindow.h"
#include "app/window/InputCodes.h"
#include "app/window/ProgramWindow.h"
#include "app/window/QuitWatch.h"
#include "app/window/Rest.h"
#include "app/window/WindowLimit.h"
#include "app/window/WindowRequests.h"
#include "base/Escape.h"
#include "base/Files.h"
#include "base/SessionReader.h"
#include "base/Utilities.h"
#include "math/RoundedMath.h"
#include "sim/step/Step.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

namespace replayer {

namespace {

using Clock = std::chrono::steady_clock;

// Longest time that one idle call goes on stepping frames that are due before it lets the window
// draw, and the longest it sleeps while the next frame is not due yet.
constexpr std::chrono::milliseconds CATCH_UP_BUDGET(16);
constexpr std::chrono::milliseconds LONGEST_WAIT(WAITING_SLEEP_MS);
// Latest that a paced frame is shown, in seconds after the replay's start: about a century. The
// clock counts in 64-bit nanoseconds, which a recorded time above about 292 years (any finite
// step is read) would overflow; a frame due that late is as good as never due.
constexpr double LATEST_DUE_SECONDS = 3.2e9;

// What a replay keeps from its preparation to its end.
struct ReplayState {
    SessionRecording recording;
    SessionReadResult readResult;
    // Whether any frame holds a checksum (a check, which holds no frames, counts them as it reads).
    bool checksummed = false;
    // A check reads the file again as it steps its frames.
    std::string fileName;
    bool replaying = false;
    // Checking with no window: nothing is asked of the window system.
    bool windowless = false;
    bool paused = false;
    bool over = false;
    std::size_t nextFrame = 0;
    // The events of the next frame handled so far: a quit that waits stops a frame between two.
    std::uint32_t nextEvent = 0;
    double recordedStep = 0.0;
    // The recorded time at the end of each frame: the recorded steps added up.
    std::vector<double> frameEndTimes;
    // Paced replay: the moment the recorded time 0 was (or would have been) shown, and when the
    // replay's pause began.
    bool clockStarted = false;
    Clock::time_point shownFrom;
    Clock::time_point pausedAt;
    // --frames: the next frame to save (from 1), at nextSaved / savedFrameRate s of recorded
    // time; the frame waiting to be saved, 0 when there is none.
    long long nextSaved = 1;
    long long unsavedFrame = 0;
};
ReplayState replay;

double recordedStepSource() { return replay.recordedStep; }

[[noreturn]] void refuse(const std::string& message) {
    error(message, true);
    std::exit(1);
}

double recordedTime() { return replay.nextFrame == 0 ? 0.0 : replay.frameEndTimes[replay.nextFrame - 1]; }
double totalTime() { return replay.frameEndTimes.empty() ? 0.0 : replay.frameEndTimes.back(); }
double savedInstant(long long k) { return static_cast<double>(k) / savedFrameRate; }
// Largest number a saved frame may have: far beyond any replay, and within a long long.
constexpr double LAST_SAVED_FRAME = 1e15;

// Opens the recording as a regular file, or refuses it.
void openRecording(std::ifstream& in, const std::string& fileName) {
    const FileKind kind = openRegularFile(in, fileName, std::ios::binary);
    if (kind != FileKind::Regular) {
        refuse("Cannot replay " + fileName + ": " +
               (kind == FileKind::Missing ? std::string("it does not exist")
                                          : std::string("it is ") + describeFileKind(kind)));
    }
}

bool hasChecksum(const SessionFrame& frame) { return frame.hasChecksum; }

// Reads the file block by block: a file that is no recording is refused after its first bytes. A
// check keeps no frames, only whether any holds a checksum: it steps them straight from the file.
void readFile(const std::string& fileName) {
    std::ifstream in;
    openRecording(in, fileName);
    if (checkReplay) {
        const auto note = [](const SessionRecording& block) {
            replay.checksummed =
                replay.checksummed || std::any_of(block.frames.begin(), block.frames.end(), hasChecksum);
        };
        replay.readResult = readSessionInBlocks(in, replay.recording, note);
    } else {
        replay.readResult = readSession(in, replay.recording);
        replay.checksummed =
            std::any_of(replay.recording.frames.begin(), replay.recording.frames.end(), hasChecksum);
    }
    if (in.bad()) {
        refuse("Cannot replay " + fileName + ": it cannot be read");
    }
}

// Refuses every file that cannot be played from its first frame on.
void checkReadResult(const std::string& fileName) {
    switch (replay.readResult.status) {
    case SessionStatus::Complete: break;
    case SessionStatus::EndsEarly:
        if (replay.readResult.frame == 0) {
            refuse("Recording ends after 0 frames");
        }
        break;
    case SessionStatus::Damaged:
        refuse("Recording damaged at frame " + std::to_string(replay.readResult.frame));
    case SessionStatus::TooManyEvents:
        if (replay.readResult.afterLastFrame) {
            refuse("Cannot replay " + fileName + ": more than " + std::to_string(SESSION_MAX_FRAME_EVENTS) +
                   " input events follow its last frame (frame " + std::to_string(replay.readResult.frame) +
                   "), more than a frame of a recording may hold");
        }
        refuse("Cannot replay " + fileName + ": frame " + std::to_string(replay.readResult.frame) +
               " holds more than " + std::to_string(SESSION_MAX_FRAME_EVENTS) +
               " input events, the most that a frame of a recording may hold");
    case SessionStatus::OtherVersion:
        refuse(fileName + " is a recording of format version " + std::to_string(replay.readResult.version) +
               "; this program reads versions " + std::to_string(SESSION_OLDEST_FORMAT_VERSION) + " to " +
               std::to_string(SESSION_FORMAT_VERSION));
    case SessionStatus::NotARecording: refuse(fileName + " is not a Nimbrel recording");
    }
    // A replay that compares nothing would say it replayed the run without knowing.
    if (replay.readResult.frame != 0 && !replay.checksummed) {
        refuse("Cannot replay " + fileName + ": it holds no checksums, so the replay could check nothing");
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
               escapeBytes(recorded.name) + ", " + std::to_string(recorded.size) + " bytes)");
    }
}

// The frame that --frames saves with the state of a recorded F12: the first saved instant at or
// after the F12's recorded time.
void sayF12() {
    std::cout << "Frame " << replay.nextFrame << " was saved with F12 during the recording";
    if (!framesDirName.empty()) {
        const double t = recordedTime();
        // A recorded time too long for a frame number falls after every frame that can be saved.
        const double first = std::floor(t * savedFrameRate);
        if (!(first < LAST_SAVED_FRAME)) {
            std::cout << "; it falls after the last saved frame" << std::endl;
            return;
        }
        long long k = std::max(1LL, static_cast<long long>(first));
        while (savedInstant(k) < t) {
            ++k;
        }
        while (k > 1 && savedInstant(k - 1) >= t) {
            --k;
        }
        if (savedInstant(k) <= totalTime()) {
            std::cout << "; it falls in saved frame " << k << " (" << frameFileName(framesDirName, k) << ")";
        } else {
            std::cout << "; it falls after the last saved frame";
        }
    }
    std::cout << std::endl;
}

void applyEvent(const SessionEvent& e) {
    switch (e.kind) {
    case SessionRecord::Key:
        // Quitting is never recorded; a file that holds it anyway does not end the replay. Full
        // screen changes only the window, which a check has not, nor frames drawn off-screen,
        // which take the recorded sizes as they come.
        if (!isQuitKey(static_cast<unsigned char>(e.a)) &&
            !((replay.windowless || headlessWindowOpen()) && e.a == 'f')) {
            keyboardFn(static_cast<unsigned char>(e.a), e.b, e.c);
        }
        break;
    case SessionRecord::Special:
        // A frame saved during the recording is not saved again into the working folder.
        if (e.a == SPECIAL_KEY_F12) {
            sayF12();
        } else {
            keyboardSpecialFn(e.a, e.b, e.c);
        }
        break;
    case SessionRecord::Mouse: mouseFn(e.a, e.b, e.c, e.d); break;
    case SessionRecord::Motion: mouseMotionFn(e.a, e.b); break;
    case SessionRecord::Reshape: {
        if (replay.windowless) {
            setViewSize(e.a, e.b);
            break;
        }
        reshapeDrawnWindow(e.a, e.b);
        // The window follows the recorded size, unless full screen decides it, as far as the
        // renderer can draw it: a larger window would hold the drawing, and the saving of frames.
        const WindowSize largest = largestDrawableWindow();
        const int width = std::min(e.a, largest.width);
        const int height = std::min(e.b, largest.height);
        if (!doFullScreen && width > 0 && height > 0 &&
            (currentWindowSize().width != width || currentWindowSize().height != height)) {
            requestFrameSize(width, height);
        }
        break;
    }
    default: break;
    }
}

// A frame of events: its events (those from nextEvent on), its recorded step and the check of
// its checksum. False when a quit that waits (or a signal) stopped it between two events; the
// next call goes on from there.
bool playFrame(const SessionFrame& frame, const std::vector<SessionEvent>& events) {
    for (; replay.nextEvent < frame.eventCount; ++replay.nextEvent) {
        endOnCaughtSignal();
        if (quitPending()) {
            return false;
        }
        applyEvent(events[frame.firstEvent + replay.nextEvent]);
    }
    replay.nextEvent = 0;
    replay.recordedStep = frame.step;
    if (replay.windowless) {
        stepScene(replay.recordedStep);
    } else {
        update();
    }
    ++replay.nextFrame;
    if (frame.hasChecksum && frameStateChecksum(captureFrameState()) != frame.checksum) {
        refuse("Replay diverged at frame " + std::to_string(replay.nextFrame));
    }
    return true;
}

// The next frame of the recording held whole.
bool replayFrame() { return playFrame(replay.recording.frames[replay.nextFrame], replay.recording.events); }

// Whether the frame just replayed asked the window for a size: the window then gets the time to
// take it before the next drawing.
bool lastFrameReshaped() {
    const SessionFrame& frame = replay.recording.frames[replay.nextFrame - 1];
    for (std::uint32_t i = 0; i < frame.eventCount; ++i) {
        if (replay.recording.events[frame.firstEvent + i].kind == SessionRecord::Reshape) {
            return true;
        }
    }
    return false;
}

// The frame as F12 saves it, the scene alone and drawn whole, from the back buffer; sceneDrawn
// says whether the display pass has just drawn it there, else it is drawn here.
void saveFrame(bool sceneDrawn) {
    const long long n = replay.unsavedFrame;
    const std::string name = frameFileName(framesDirName, n);
    if (!sceneDrawn && !drawScene(true)) {
        // The window is larger than the renderer draws: it is asked for a size that fits, and
        // the frame is saved once that has come.
        return;
    }
    replay.unsavedFrame = 0;
    std::string why;
    if (!writeFrameFile(name, why)) {
        refuse("Could not save frame " + std::to_string(n) + " to " + name + " (" + why +
               "); the replay stops");
    }
}

// The display pass draws each frame to save anyway: saved there, it costs no second drawing;
// a drawing that a waiting quit cut short is not saved.
void saveDrawnFrame() {
    if (replay.unsavedFrame != 0 && sceneDrawnWhole()) {
        saveFrame(true);
    }
}

void finish() {
    replay.over = true;
    replayHeld = false;
    if (replay.readResult.status == SessionStatus::EndsEarly) {
        refuse("Recording ends after " + std::to_string(replay.readResult.frame) + " frames");
    }
    std::cout << "Replayed " << replay.readResult.frame << " frames" << std::endl;
    if (exitAtEnd) {
        std::exit(0);
    }
    // The last frame stays; drawn once more, it says that the replay is over.
    replayFinished = true;
    postRedisplay();
}

void noRedisplay() {}

void waitAWhile() { restFor(LONGEST_WAIT); }

// --frames: steps the frames up to the next saved instant, as fast as they go, and has the state
// then drawn and saved.
void idleSavingFrames() {
    const double instant = savedInstant(replay.nextSaved);
    while (replay.nextFrame < replay.recording.frames.size() &&
           replay.frameEndTimes[replay.nextFrame] <= instant) {
        if (!replayFrame() || lastFrameReshaped() || quitPending()) {
            return;
        }
        endOnCaughtSignal();
    }
    if (instant > totalTime()) {
        finish();
        return;
    }
    replay.unsavedFrame = replay.nextSaved++;
    postRedisplay();
}

// Shows each frame when its recorded time, divided by the speed, has come; frames that are late
// are stepped one after the other for up to CATCH_UP_BUDGET before the window draws.
void idlePaced() {
    const Clock::time_point start = Clock::now();
    if (!replay.clockStarted) {
        replay.clockStarted = true;
        replay.shownFrom = start;
    }
    bool stepped = false;
    while (replay.nextFrame < replay.recording.frames.size()) {
        const double dueSeconds =
            std::min(replay.frameEndTimes[replay.nextFrame] / replaySpeed, LATEST_DUE_SECONDS);
        const Clock::time_point due = replay.shownFrom + std::chrono::duration_cast<Clock::duration>(
                                                             std::chrono::duration<double>(dueSeconds));
        const Clock::time_point now = Clock::now();
        if (now < due) {
            if (!stepped) {
                restFor(std::min<Clock::duration>(due - now, LONGEST_WAIT));
            }
            return;
        }
        if (!replayFrame()) {
            return;
        }
        stepped = true;
        if (lastFrameReshaped() || now - start >= CATCH_UP_BUDGET) {
            return;
        }
        endOnCaughtSignal();
    }
    if (!stepped) {
        finish();
    }
}
} // namespace

void prepare(const std::string& fileName) {
    readFile(fileName);
    checkReadResult(fileName);
    const SessionHeader& header = replay.recording.header;
    if (header.formatVersion < 2 && !replaysLibraryMathRecordings()) {
        refuse("Cannot replay " + fileName + " here: it is a recording of format version 1, stepped with the "
               "C library's own sines, which only the desktop program (nimbrel on Linux or Windows) replays");
    }
    if (header.programVersion != PROGRAM_VERSION) {
        error(fileName + " was recorded by Nimbrel " + escapeBytes(header.programVersion) +
                  " and this is Nimbrel " + PROGRAM_VERSION + ": the replay may diverge",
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
    replay.fileName = fileName;
    double time = 0.0;
    replay.frameEndTimes.reserve(replay.recording.frames.size());
    for (const SessionFrame& frame : replay.recording.frames) {
        time += frame.step;
        replay.frameEndTimes.push_back(time);
    }
    // The frames are stepped by the rules the file was recorded under: before format 3 every
    // step was cut to MAX_TIME_STEP, whatever the cap.
    fallRespawnRule = header.formatVersion >= 2;
    frameStepLimit = header.formatVersion >= 3 ? frameStepLimitForCap(header.frameRateCap) : MAX_TIME_STEP;
    // The first format was recorded with the system's own sines and cosines; later ones with the
    // correctly rounded ones that every system shares.
    rounded::useCorrectRounding(header.formatVersion >= 2);
    setVersion(header.versionMode);
    winWidth = header.windowWidth;
    winHeight = header.windowHeight;
    if (!checkReplay) {
        requestStartSize(winWidth, winHeight);
    }
    replay.replaying = true;
}

bool active() { return replay.replaying; }

void start() {
    frameStepSource = recordedStepSource;
    replayRunning = true;
    if (!framesDirName.empty()) {
        sceneDrawnHook = saveDrawnFrame;
    }
    // Ctrl-C, kill or a closed terminal end the replay between two frames, never inside the
    // writing of one.
    catchEndSignals();
}

void idle() {
    endOnCaughtSignal();
    // A frame that no display pass drew whole (the window hidden, say) is drawn and saved here.
    if (replay.unsavedFrame != 0) {
        saveFrame(false);
        if (replay.unsavedFrame != 0) {
            waitAWhile();
            return;
        }
    }
    if (replay.over || replay.paused) {
        // Nothing changes: nothing is drawn until input, an expose or a reshape asks for it.
        waitAWhile();
        return;
    }
    if (!framesDirName.empty()) {
        idleSavingFrames();
    } else if (replaySpeed <= 0.0) {
        if (replay.nextFrame == replay.recording.frames.size()) {
            finish();
        } else {
            replayFrame();
        }
    } else {
        idlePaced();
    }
}

void check() {
    replay.windowless = true;
    postRedisplay = noRedisplay;
    // Straight from the file, a block's frames at a time, so that a check of any length holds no
    // more than one block; the file was found sound as a whole when it was read first.
    std::ifstream in;
    openRecording(in, replay.fileName);
    SessionRecording block;
    const auto play = [](const SessionRecording& frames) {
        for (const SessionFrame& frame : frames.frames) {
            playFrame(frame, frames.events);
        }
    };
    readSessionInBlocks(in, block, play);
    finish();
    std::exit(0);
}

void liveKey(unsigned char key, int x, int y) {
    if (isQuitKey(key) || key == 'h') {
        keyboardFn(key, x, y);
    } else if (key == ' ' && !replay.over) {
        replay.paused = !replay.paused;
        // The paced clock stops while the replay is held.
        if (replay.paused) {
            replay.pausedAt = Clock::now();
        } else if (replay.clockStarted) {
            replay.shownFrom += Clock::now() - replay.pausedAt;
        }
        // No frame is stepped while held, so one is drawn now to show the line that says so.
        replayHeld = replay.paused;
        postRedisplay();
    }
}

void reset() { replay = ReplayState(); }

} // namespace replayer
