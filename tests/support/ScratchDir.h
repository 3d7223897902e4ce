#pragma once
// Scratch folders for tests: one private folder per test, and folders that last the whole process.
// Every folder a process makes lies below one root that the process removes when it exits.

#include <string>

// Limits on a process's files exist where the system has them (not on Windows).
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#define NIMBREL_HAS_FILE_SIZE_LIMIT 1
#endif

namespace testsupport {

/// A new empty folder for one test, removed with everything in it when the object goes.
///
/// A death test's child that ends through exit skips this destructor; its folder still goes,
/// with the root, when the process that made the root exits (a re-run child shares its parent's
/// root, a forked child never removes what its parent made).
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    /// The folder's path, ending in '/'; empty if it could not be made.
    const std::string& path() const { return folder; }
    /// The path of a file in the folder.
    std::string path(const std::string& name) const { return folder + name; }
    /// Writes bytes to a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string folder;
    int maker = 0;
};

/// A new empty folder, kept until the process that made the scratch root exits (also through
/// exit or a fatal error); empty if it cannot be made.
std::string makeLastingFolder();

#ifdef NIMBREL_HAS_FILE_SIZE_LIMIT
/// While it lasts, no file of this process may grow past a number of bytes (RLIMIT_FSIZE), and
/// SIGXFSZ is ignored, so a write past the limit fails part of the way with EFBIG ("File too
/// large"), as on a full disk. Both are put back by lift, or when the object goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    /// Whether the limit was set.
    bool set() const { return active; }
    /// Puts the old limit and signal handler back (once).
    void lift();

private:
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    bool active = false;
};
#endif

} // namespace testsupport
