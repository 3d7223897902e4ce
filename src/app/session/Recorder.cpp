#include "app/session/Recorder.h"

#include "app/session/EndSignals.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "sim/step/Step.h"
#include "base/SessionWriter.h"
#include "base/Utilities.h"

#include <cstdlib>
#include <iostream>
#include <memory>

namespace recorder {

namespace {
// What a recording keeps from its start to its end.
struct RecorderState {
    // Held by pointer: a writer is neither copied nor moved, and a reset makes a fresh one.
    std::unique_ptr<SessionWriter> writer = std::make_unique<SessionWriter>();
    std::string recordName;
    // Said once a frame has held as many events as a recording may keep.
    bool frameFullSaid = false;
};
RecorderState recording;

// Stamps a data file for the header; a file that cannot be read could not be replayed either.
FileStamp stampOrStop(const std::string& path, const char* what) {
    FileStamp stamp;
    std::string why;
    if (!stampFile(path, stamp, why)) {
        error(std::string("Cannot record: the ") + what + " " + path + " cannot be read (" + why + ")", true);
    }
    return stamp;
}

// At the program's end, by "q", by closing the window or by a fatal error alike.
void finish() {
    if (!recording.writer->isOpen()) {
        return;
    }
    const std::uint64_t frames = recording.writer->frames();
    if (recording.writer->close()) {
        std::cout << "Recorded " << frames << " frames to " << recording.recordName << std::endl;
    }
}
} // namespace

void start(const std::string& fileName) {
    SessionHeader header;
    header.programVersion = PROGRAM_VERSION;
    header.versionMode = getVersion();
    header.windowWidth = winWidth;
    header.windowHeight = winHeight;
    header.frameRateCap = frameRateCap;
    header.objects = stampOrStop(objectsFilePath(), "objects file");
    if (doSkyBox) {
        header.sky = stampOrStop(skyImagePath(), "sky image");
    }
    std::string why;
    if (!recording.writer->open(fileName, header, getMilliCount(), why)) {
        error("Cannot record to " + fileName + ": " + why, true);
    }
    recording.recordName = fileName;
    std::atexit(finish);
    // Ended from the terminal, by kill or by closing the terminal, the recording still gets its
    // closing record.
    catchEndSignals();
}

bool active() { return recording.writer->isOpen(); }

bool event(const SessionEvent& e) {
    if (recording.writer->event(e)) {
        return true;
    }
    if (!recording.frameFullSaid) {
        recording.frameFullSaid = true;
        error("A frame held " + std::to_string(SESSION_MAX_FRAME_EVENTS) +
                  " input events, the most a recording keeps; the frame's further input is ignored",
              false);
    }
    return false;
}

void endFrame(double step) {
    if (recording.writer->isOpen()) {
        recording.writer->endFrame(step, true, frameStateChecksum(captureFrameState()), getMilliCount());
    }
    // The signal ends the program also once a failed write has stopped the recording.
    endOnCaughtSignal();
}

void reset() {
    // A recording still open gets its closing record, as at the program's end, without a word.
    if (recording.writer->isOpen()) {
        recording.writer->close();
    }
    recording = RecorderState();
}

} // namespace recorder
