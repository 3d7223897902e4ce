#include "base/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#include <dirent.h>
#include <filesystem>
#else
#include <dirent.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

#ifdef _WIN32
// Windows takes names outside ASCII only in wide characters; the program holds them in UTF-8.
// A name that is no valid UTF-8 names nothing: the conversion gives "" and errno EINVAL.
std::wstring wideName(const std::string& name) {
    if (name.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(name.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, nullptr, 0);
    if (length <= 0) {
        errno = EINVAL;
        return std::wstring();
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), size, wide.data(), length);
    return wide;
}

std::string utf8Name(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return std::string();
    }
    std::string name(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, name.data(), length, nullptr, nullptr);
    name.pop_back(); // the terminating zero
    return name;
}

using FileInfo = struct _stat64;

int statFile(const std::string& path, FileInfo& info) {
    std::wstring wide = wideName(path);
    // The C library finds no folder by a name that ends in a separator ("C:\\games\\"), except a
    // drive's root.
    while (wide.size() > 1 && (wide.back() == L'/' || wide.back() == L'\\') &&
           wide[wide.size() - 2] != L':') {
        wide.pop_back();
    }
    if (wide.empty()) {
        errno = path.empty() ? ENOENT : EINVAL;
        return -1;
    }
    return _wstat64(wide.c_str(), &info);
}

int statOpenFile(int fd, FileInfo& info) { return _fstat64(fd, &info); }

// Windows knows no FIFOs, sockets or block devices by name; a device such as NUL or CON shows as
// a character device and a pipe's handle as a FIFO.
FileKind kindOfMode(unsigned mode) {
    switch (mode & _S_IFMT) {
    case _S_IFREG: return FileKind::Regular;
    case _S_IFDIR: return FileKind::Directory;
    case _S_IFIFO: return FileKind::Fifo;
    case _S_IFCHR: return FileKind::CharacterDevice;
    default: return FileKind::Other;
    }
}

// Opens the file for reading without waiting on anything.
int openForReading(const std::string& path) { return openFile(path, O_RDONLY); }

// Opens into in the file that fd holds open. While fd is open Windows lets nobody delete or rename
// the file (the C library opens without FILE_SHARE_DELETE), so the name still leads to the file
// that was checked.
void reopenChecked(std::ifstream& in, int, const std::string& path, std::ios::openmode mode) {
    in.open(std::filesystem::path(wideName(path)), mode | std::ios::binary);
}
#else
using FileInfo = struct stat;

int statFile(const std::string& path, FileInfo& info) { return stat(path.c_str(), &info); }

int statOpenFile(int fd, FileInfo& info) { return fstat(fd, &info); }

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

// O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
int openForReading(const std::string& path) { return openFile(path, O_RDONLY | O_NONBLOCK); }

#ifdef __EMSCRIPTEN__
// In a browser page the files are the page's own, in memory, and no other program can swap one
// for another between the check and the open; there is no /proc to open the descriptor through.
void reopenChecked(std::ifstream& in, int, const std::string& path, std::ios::openmode mode) {
    in.open(path, mode);
}
#else
// Opens into in the very inode that was checked, through the descriptor, not the name again.
void reopenChecked(std::ifstream& in, int fd, const std::string&, std::ios::openmode mode) {
    in.open("/proc/self/fd/" + std::to_string(fd), mode);
}
#endif
#endif
#ifdef _WIN32
// The errno that the C library's callers of this file expect for the last Windows error.
void setErrnoFromLastError() {
    switch (GetLastError()) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: errno = EEXIST; break;
    case ERROR_ACCESS_DENIED: errno = EACCES; break;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_DISK_FULL: errno = ENOSPC; break;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED: errno = EPERM; break;
    default: errno = EIO; break;
    }
}
#endif

// Failures of a hard link that say the file system takes none, not that the name is taken.
bool linksRefused(int cause) {
    return cause == EPERM || cause == EXDEV || cause == ENOSYS || cause == EOPNOTSUPP || cause == EMLINK;
}

// Failures of a rename without replacing that say the file system does not offer one.
bool noReplaceNotOffered(int cause) { return cause == EINVAL || cause == ENOSYS || cause == EOPNOTSUPP; }

// Copies every byte of the descriptor from into to; false with errno set when a read or a write fails.
bool copyBytes(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const long long got = read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        for (long long done = 0; done < got;) {
            const long long put = write(to, buffer + done, static_cast<unsigned>(got - done));
            if (put < 0 && errno != EINTR) {
                return false;
            }
            done += put > 0 ? put : 0;
        }
    }
}
} // namespace

#ifdef _WIN32
int openFile(const std::string& path, int flags, int mode) {
    const std::wstring wide = wideName(path);
    if (wide.empty()) {
        errno = path.empty() ? ENOENT : EINVAL;
        return -1;
    }
    const int permission = (mode & 0200) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD;
    return _wopen(wide.c_str(), flags | O_BINARY | O_NOINHERIT, permission);
}

bool removeFile(const std::string& path) {
    const std::wstring wide = wideName(path);
    return !wide.empty() && _wunlink(wide.c_str()) == 0;
}

int createNewFile(const std::string& path) { return openFile(path, O_WRONLY | O_CREAT | O_EXCL); }

bool linkNewName(const std::string& existing, const std::string& name) {
    const std::wstring from = wideName(existing);
    const std::wstring to = wideName(name);
    if (from.empty() || to.empty()) {
        return false;
    }
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) {
        return true;
    }
    setErrnoFromLastError();
    return false;
}

bool renameToNewName(const std::string& existing, const std::string& name) {
    const std::wstring from = wideName(existing);
    const std::wstring to = wideName(name);
    if (from.empty() || to.empty()) {
        return false;
    }
    // Without MOVEFILE_REPLACE_EXISTING a name that is taken fails the move.
    if (MoveFileExW(from.c_str(), to.c_str(), 0)) {
        return true;
    }
    setErrnoFromLastError();
    return false;
}

bool makeFolder(const std::string& path) {
    const std::wstring wide = wideName(path);
    return !wide.empty() && _wmkdir(wide.c_str()) == 0;
}

bool listFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    const std::wstring wide = wideName(folder);
    _WDIR* dir = wide.empty() ? nullptr : _wopendir(wide.c_str());
    if (dir == nullptr) {
        return false;
    }
    while (const _wdirent* entry = _wreaddir(dir)) {
        const std::string name = utf8Name(entry->d_name);
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    _wclosedir(dir);
    return true;
}

void openOutputFile(std::ofstream& out, const std::string& path, std::ios::openmode mode) {
    out.close();
    out.open(std::filesystem::path(wideName(path)), mode | std::ios::out | std::ios::binary);
}
#else
int openFile(const std::string& path, int flags, int mode) {
    return open(path.c_str(), flags | O_CLOEXEC, mode);
}

bool removeFile(const std::string& path) { return unlink(path.c_str()) == 0; }

int createNewFile(const std::string& path) {
    // O_EXCL alone already refuses a link in the way; O_NOFOLLOW says so once more.
    return openFile(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW);
}

bool linkNewName(const std::string& existing, const std::string& name) {
    return link(existing.c_str(), name.c_str()) == 0;
}

#ifdef __EMSCRIPTEN__
// A browser page's file system has neither hard links nor a rename that refuses to replace: the
// file is copied to its new name, created exclusively (moveToNewName).
bool renameToNewName(const std::string&, const std::string&) {
    errno = EINVAL;
    return false;
}
#else
bool renameToNewName(const std::string& existing, const std::string& name) {
    return renameat2(AT_FDCWD, existing.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0;
}
#endif

bool makeFolder(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

bool listFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(dir);
    return true;
}

void openOutputFile(std::ofstream& out, const std::string& path, std::ios::openmode mode) {
    out.close();
    out.open(path, mode | std::ios::out);
}
#endif

#ifdef _WIN32
bool utf16TextFilesAccepted() { return true; }
#else
bool utf16TextFilesAccepted() { return false; }
#endif

FileKind fileKindOf(const std::string& path) {
    FileInfo info{};
    if (statFile(path, info) != 0) {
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
    in.close();
    int ignored = 0;
    int& cause = reason != nullptr ? *reason : ignored;
    cause = 0;
    const int fd = openForReading(path);
    if (fd < 0) {
        cause = errno;
        if (cause == ENOENT || cause == ENOTDIR) {
            return FileKind::Missing;
        }
        if (cause == ENXIO) { // a socket cannot be opened at all
            return FileKind::Socket;
        }
        const FileKind kind = fileKindOf(path);
        return kind == FileKind::Regular ? FileKind::Other : kind;
    }
    FileInfo info{};
    FileKind kind = FileKind::Other;
    if (statOpenFile(fd, info) == 0) {
        kind = kindOfMode(info.st_mode);
    } else {
        cause = errno;
    }
    if (kind == FileKind::Regular) {
        errno = 0;
        reopenChecked(in, fd, path, mode | std::ios::in);
        if (!in.is_open()) {
            kind = FileKind::Other;
            cause = errno;
        }
    }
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
        // Windows writes at most INT_MAX bytes at once.
        const ssize_t written = ::write(fd, bytes, std::min<std::size_t>(size, 1u << 30));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : ENOSPC;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

std::string openFailureDetail(FileKind kind, int reason) {
    // A name that is not there, or that cannot be opened, gets the system's reason ("No such file
    // or directory", "Permission denied") on a line of its own.
    if (kind == FileKind::Other || kind == FileKind::Missing) {
        return reason != 0 ? std::string("\n") + std::strerror(reason) : std::string();
    }
    if (kind == FileKind::Regular) {
        return std::string();
    }
    return std::string(": it is ") + describeFileKind(kind) + ", not a regular file";
}

bool copyToNewName(const std::string& existing, const std::string& name) {
    const int from = openFile(existing, O_RDONLY);
    if (from < 0) {
        return false;
    }
    const int to = createNewFile(name);
    if (to < 0) {
        const int cause = errno;
        close(from);
        errno = cause;
        return false;
    }
    bool copied = copyBytes(from, to);
    int cause = errno;
    close(from);
    // A full disk may show only when the copy is closed.
    if (close(to) != 0 && copied) {
        copied = false;
        cause = errno;
    }
    if (!copied) {
        removeFile(name);
        errno = cause;
    }
    return copied;
}

bool moveToNewName(const std::string& existing, const std::string& name) {
    if (linkNewName(existing, name)) {
        removeFile(existing);
        return true;
    }
    if (!linksRefused(errno)) {
        return false;
    }
    if (renameToNewName(existing, name)) {
        return true;
    }
    if (!noReplaceNotOffered(errno) || !copyToNewName(existing, name)) {
        return false;
    }
    removeFile(existing);
    return true;
}
