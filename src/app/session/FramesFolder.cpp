#include "app/session/FramesFolder.h"

#include "base/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
bool endsWith(const std::string& name, const std::string& suffix) {
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A saved frame, or one whose writing a killed replay left cut (frame-*.png.part): a later replay
// would stop at its number halfway, so either refuses the folder before anything is replayed.
bool isSavedFrameName(const std::string& name) {
    const std::string prefix = "frame-";
    if (name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    const std::string rest = name.substr(prefix.size());
    return endsWith(rest, ".png") || endsWith(rest, ".png.part");
}

// The first saved frame found in folder, or an empty string; false if it cannot be listed.
bool findSavedFrame(const std::string& folder, std::string& found, std::string& message) {
    std::vector<std::string> names;
    if (!listFolder(folder, names)) {
        message = "cannot be read: " + std::string(std::strerror(errno));
        return false;
    }
    for (const std::string& name : names) {
        if (isSavedFrameName(name)) {
            found = name;
            break;
        }
    }
    return true;
}
} // namespace

std::string frameFileName(const std::string& folder, long long n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.png", n);
    return folder + "/" + name;
}

bool prepareFramesFolder(const std::string& folder, std::string& message) {
    // A name that cannot even be looked at (a folder on its way that may not be searched, a name
    // too long) says why, as a failure to make it.
    errno = 0;
    const FileKind kind = fileKindOf(folder);
    const bool unreadable = kind == FileKind::Other && errno != 0;
    if (kind == FileKind::Missing || unreadable) {
        if (unreadable || !makeFolder(folder)) {
            message = "cannot be made: " + std::string(std::strerror(errno));
            return false;
        }
        return true;
    }
    if (kind != FileKind::Directory) {
        message = "is not a folder";
        return false;
    }
    std::string found;
    if (!findSavedFrame(folder, found, message)) {
        return false;
    }
    if (!found.empty()) {
        message = "holds saved frames already (" + found + "); empty it or name another folder";
        return false;
    }
    return true;
}
