/*
 * Classifies paths by the mode bits the system reports, and opens or reads them only when they are
 * regular files. readRegularFile goes through openRegularFile, which checks a descriptor and then
 * opens the stream on that same inode. A failed open comes back as a kind and an errno, which
 * openFailureDetail turns into message text.
 */
#include "base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace {
FileKind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Directory;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::Fifo;
    }
    if (S_ISCHR(mode)) {
        return FileKind::CharacterDevice;
    }
    if (S_ISBLK(mode)) {
        return FileKind::BlockDevice;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::Socket;
    }
    return FileKind::Other;
}
} // namespace

FileKind fileKindOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        // Only these two errors mean that nothing is there; a link loop or a folder that may not
        // be searched gives Other, so it is not taken for a missing file.
        return errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Other;
    }
    return kindOfMode(info.st_mode);
}

const char* describeFileKind(FileKind kind) {
    switch (kind) {
    case FileKind::Regular: return "a regular file";
    case FileKind::Missing: return "missing";
    case FileKind::Directory: return "a directory";
    case FileKind::Fifo: return "a FIFO (named pipe)";
    case FileKind::CharacterDevice: return "a character device";
    case FileKind::BlockDevice: return "a block device";
    case FileKind::Socket: return "a socket";
    case FileKind::Other: break;
    }
    return "not a readable regular file";
}

FileKind openRegularFile(std::ifstream& in, const std::string& path, std::ios::openmode mode, int* reason) {
    // A stream that is still open would refuse the later open, and on failure the caller must get
    // it back closed.
    in.close();
    int ignored = 0;
    int& cause = reason != nullptr ? *reason : ignored;
    cause = 0;
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        cause = errno;
        if (cause == ENOENT || cause == ENOTDIR) {
            return FileKind::Missing;
        }
        if (cause == ENXIO) { // a socket cannot be opened at all
            return FileKind::Socket;
        }
        const FileKind kind = fileKindOf(path);
        // Regular is reserved for a stream that is open, so a regular file refused for its
        // permissions becomes Other, with the errno kept in cause.
        return kind == FileKind::Regular ? FileKind::Other : kind;
    }
    struct stat info {};
    FileKind kind = FileKind::Other;
    if (fstat(fd, &info) == 0) {
        kind = kindOfMode(info.st_mode);
    } else {
        cause = errno;
    }
    if (kind == FileKind::Regular) {
        // Reopen the very inode that was checked, through the descriptor, not the name again.
        errno = 0;
        in.open("/proc/self/fd/" + std::to_string(fd), mode | std::ios::in);
        if (!in.is_open()) {
            kind = FileKind::Other;
            cause = errno;
        }
    }
    // The stream has its own descriptor by now; closing fd before the reopen would take away the
    // /proc name it goes through.
    close(fd);
    return kind;
}

bool readRegularFile(const std::string& path, std::string& bytes, std::string& why) {
    std::ifstream in;
    const FileKind kind = openRegularFile(in, path, std::ios::binary);
    if (kind != FileKind::Regular) {
        why =
            kind == FileKind::Missing ? "it does not exist" : std::string("it is ") + describeFileKind(kind);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "it cannot be read";
        return false;
    }
    return true;
}

int writeFully(int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write of nothing must end the loop, as size would never shrink.
            return written < 0 ? errno : ENOSPC;
        }
        // If 4 of 10 bytes were taken, the next round starts at the fifth with 6 left.
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

std::string openFailureDetail(FileKind kind, int reason) {
    if (kind == FileKind::Other) {
        // Without an errno nothing is added, since strerror(0) would describe a success.
        return reason != 0 ? std::string("\n") + std::strerror(reason) : std::string();
    }
    if (kind == FileKind::Regular || kind == FileKind::Missing) {
        return std::string();
    }
    return std::string(": it is ") + describeFileKind(kind) + ", not a regular file";
}
