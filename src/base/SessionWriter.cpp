#include "base/SessionWriter.h"

#include "base/Files.h"
#include "base/Utilities.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

SessionWriter::~SessionWriter() {
    if (fd >= 0) {
        ::close(fd);
    }
}

bool SessionWriter::open(const std::string& fileName, const SessionHeader& header, int nowMs,
                         std::string& message) {
    // An existing file is never replaced: it may be another recording, or something else entirely.
    fd = openFile(fileName, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) {
        message = errno == EEXIST ? "it exists already" : std::strerror(errno);
        return false;
    }
    name = fileName;
    flushedAtMs = nowMs;
    std::string start(SESSION_MAGIC, sizeof SESSION_MAGIC);
    start += encodeBlock(encodeHeader(header));
    if (!writeAll(start)) {
        message = "its header could not be written";
        return false;
    }
    return true;
}

bool SessionWriter::event(const SessionEvent& event) {
    if (fd < 0) {
        return true;
    }
    if (frameEvents >= SESSION_MAX_FRAME_EVENTS) {
        return false;
    }
    ++frameEvents;
    encodeEvent(pending, event);
    return true;
}

void SessionWriter::endFrame(double step, bool withChecksum, std::uint32_t checksum, int nowMs) {
    if (fd < 0) {
        return;
    }
    encodeFrameEnd(pending, step, withChecksum, checksum);
    ++frameCount;
    frameEvents = 0;
    if (milliSpanBetween(flushedAtMs, nowMs) >= FLUSH_INTERVAL_MS || pending.size() >= FLUSH_SIZE) {
        flushedAtMs = nowMs;
        flush();
    }
}

bool SessionWriter::close() {
    if (fd < 0) {
        return !failed;
    }
    encodeEnd(pending, frameCount);
    flush();
    if (fd >= 0 && ::close(fd) != 0) {
        error("Could not finish the recording " + name + ": " + std::strerror(errno), false);
        failed = true;
    }
    fd = -1;
    return !failed;
}

bool SessionWriter::flush() {
    if (pending.empty()) {
        return true;
    }
    const bool ok = writeAll(encodeBlock(pending));
    pending.clear();
    return ok;
}

// A block goes out in one write where the system allows, so that a run killed meanwhile leaves
// whole blocks behind. A failed write stops the recording, said once; the run goes on.
bool SessionWriter::writeAll(const std::string& bytes) {
    const int cause = writeFully(fd, bytes.data(), bytes.size());
    if (cause != 0) {
        error("Could not write the recording " + name + ": " + std::strerror(cause) +
                  "; the recording stops here",
              false);
        ::close(fd);
        fd = -1;
        failed = true;
        return false;
    }
    return true;
}
