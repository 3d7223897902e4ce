#include "base/DataFiles.h"

#include "base/Files.h"

#ifdef _WIN32
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

// The installed data folder as seen from the folder that holds the installed program, fixed by
// the build (from its install layout) so that an install works under any prefix.
#ifndef NIMBREL_DATA_FROM_PROGRAM
#define NIMBREL_DATA_FROM_PROGRAM "../share/nimbrel"
#endif
// The installed data folder of the prefix the build was configured for: a program copied away
// from its install still finds the data installed there.
#ifndef NIMBREL_INSTALLED_DATA
#define NIMBREL_INSTALLED_DATA ""
#endif

namespace fs = std::filesystem;

namespace {
// Paths are UTF-8 in the program; std::filesystem on Windows would read a plain string in the
// system's code page instead.
fs::path pathOf(const std::string& text) { return fs::u8path(text); }
std::string textOf(const fs::path& path) { return path.u8string(); }
} // namespace

#ifdef _WIN32
namespace {
std::string utf8Of(const wchar_t* wide, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide, length, text.data(), size, nullptr, nullptr);
    }
    return text;
}

/// The program's own file, from the system that loaded it; "" when it cannot tell.
std::string programFile() {
    // Paths on Windows reach 32767 wide characters; the buffer grows until the whole name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    while (buffer.size() <= 32768) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return std::string();
        }
        if (length < buffer.size()) {
            return utf8Of(buffer.data(), static_cast<int>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string();
}
} // namespace

std::string workingFolder() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring buffer(length, L'\0');
    if (length == 0 || GetCurrentDirectoryW(length, buffer.data()) + 1 != length) {
        return std::string();
    }
    return utf8Of(buffer.data(), static_cast<int>(length - 1));
}
#else
std::string workingFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

namespace {

/// The program's own file with every link resolved, or "" where /proc cannot tell, as for a
/// path longer than the system can name.
std::string programFile() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    const bool whole = length > 0 && static_cast<size_t>(length) < sizeof buffer;
    return whole ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

/// Most links followed while a path is resolved by descriptors, as the kernel allows.
constexpr int MAX_LINKS = 40;
/// How folders are opened while a path is resolved: only to walk through them.
constexpr int FOLDER_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;

/// The names of a path, without the empty ones and ".".
std::vector<std::string> pathNames(const std::string& path) {
    std::vector<std::string> names;
    for (const fs::path& part : fs::path(path).relative_path()) {
        if (!part.empty() && part != ".") {
            names.push_back(part.string());
        }
    }
    return names;
}

/// The target of the link name in folder, or "" when it is no link.
std::string linkTarget(int folder, const std::string& name) {
    char buffer[PATH_MAX];
    const ssize_t length = readlinkat(folder, name.c_str(), buffer, sizeof buffer);
    return length > 0 && static_cast<size_t>(length) < sizeof buffer
               ? std::string(buffer, static_cast<size_t>(length))
               : std::string();
}

int openFolderPath(int at, const std::string& path, int& links);

/// The folder name leads to from folder (which is closed), a link followed; -1 when there is none.
int stepInto(int folder, const std::string& name, int& links) {
    const std::string target = name == ".." ? std::string() : linkTarget(folder, name);
    int next = -1;
    if (target.empty()) {
        next = openat(folder, name.c_str(), FOLDER_FLAGS | O_NOFOLLOW);
    } else if (++links <= MAX_LINKS) {
        next = openFolderPath(folder, target, links);
    }
    close(folder);
    return next;
}

/// The folder a path leads to, relative to at, as a descriptor; each name is opened from the one
/// before it, so no name longer than a single name is ever handed to the system. -1 on failure.
int openFolderPath(int at, const std::string& path, int& links) {
    int folder = openat(fs::path(path).is_absolute() ? AT_FDCWD : at,
                        fs::path(path).is_absolute() ? "/" : ".", FOLDER_FLAGS);
    for (const std::string& name : pathNames(path)) {
        if (folder < 0) {
            break;
        }
        folder = stepInto(folder, name, links);
    }
    return folder;
}

/// The folder holding the file that path names, every link followed, as a descriptor, and the
/// file's own name in it; -1 on failure.
int openFolderOf(int at, const std::string& path, int& links, std::string& leaf) {
    const fs::path whole(path);
    const std::string last = whole.filename().string();
    if (last.empty() || last == "." || last == "..") {
        return -1;
    }
    const int folder = openFolderPath(at, whole.parent_path().string(), links);
    const std::string target = folder < 0 ? std::string() : linkTarget(folder, last);
    if (target.empty() || folder < 0) {
        leaf = last;
        return folder;
    }
    const int found = ++links <= MAX_LINKS ? openFolderOf(folder, target, links, leaf) : -1;
    close(folder);
    return found;
}

/// The program's folder as a descriptor that stays open, for a program whose path is too long
/// to name: found from the name it was started by, relative to the folder it was started in,
/// and taken only when it holds the very file that runs. -1 when it cannot be found.
int programFolderDescriptor() {
    const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    if (started == nullptr) {
        return -1;
    }
    int links = 0;
    std::string leaf;
    const int folder = openFolderOf(AT_FDCWD, started, links, leaf);
    struct stat running {};
    struct stat found {};
    if (folder >= 0 && stat("/proc/self/exe", &running) == 0 &&
        fstatat(folder, leaf.c_str(), &found, 0) == 0 && running.st_dev == found.st_dev &&
        running.st_ino == found.st_ino) {
        return folder;
    }
    if (folder >= 0) {
        close(folder);
    }
    return -1;
}

/// Stand for the program's folder and the working folder in the list of places tried when their
/// paths cannot be named (a path longer than the system allows, a folder removed).
const char* const UNNAMED_FOLDER = "(the program's folder, which cannot be named)";
const char* const UNNAMED_WORKING_FOLDER = "(the working folder, which cannot be named)";
/// Where the program's folder is reached through its descriptor.
const std::string DESCRIPTOR_FOLDERS = "/proc/self/fd/";

} // namespace
#endif

namespace {
void addPlace(std::vector<std::string>& places, const fs::path& root, const std::string& name) {
    const std::string place = textOf((root / pathOf(name)).lexically_normal());
    if (std::find(places.begin(), places.end(), place) == places.end()) {
        places.push_back(place);
    }
}

} // namespace

std::vector<std::string> dataFilePlaces(const std::string& name, const std::string& cwd,
                                        const std::string& exe, const std::string& fromProgram,
                                        const std::string& installedFolder) {
    std::vector<std::string> places;
    if (pathOf(name).is_absolute()) {
        places.push_back(name);
        return places;
    }
    // A working folder that cannot be named still has the name itself to try.
    addPlace(places, pathOf(cwd), name);
    if (!exe.empty()) {
        const fs::path programFolder = pathOf(exe).parent_path();
        addPlace(places, programFolder, name);
        addPlace(places, programFolder / pathOf(fromProgram), name);
    }
    if (!installedFolder.empty()) {
        addPlace(places, pathOf(installedFolder), name);
    }
    return places;
}

namespace {

#ifdef _WIN32
/// The places of dataFilePlaces for this process: Windows names the program's file whatever the
/// length of its path.
std::vector<std::string> placesForThisProcess(const std::string& name, const std::string& cwd) {
    return dataFilePlaces(name, cwd, programFile(), NIMBREL_DATA_FROM_PROGRAM, NIMBREL_INSTALLED_DATA);
}

std::string shownPlace(const std::string& place) { return place; }
#else
/// The places of dataFilePlaces for this process. A program whose path is too long to name has
/// its two places reached through a descriptor of its folder instead, paths through /proc that
/// the system follows whatever the folder's own path; the part after the descriptor is kept as it
/// stands, since ".." there is the folder's real parent. Where even the descriptor cannot be had,
/// the two places stand in the list by the words that say so, starting with "(", and are not tried.
std::vector<std::string> placesForThisProcess(const std::string& name, const std::string& cwd) {
    const std::string exe = programFile();
    if (!exe.empty()) {
        return dataFilePlaces(name, cwd, exe, NIMBREL_DATA_FROM_PROGRAM, NIMBREL_INSTALLED_DATA);
    }
    std::vector<std::string> places = dataFilePlaces(name, cwd, "", "", NIMBREL_INSTALLED_DATA);
    static const int folder = programFolderDescriptor();
    const std::string root =
        folder >= 0 ? DESCRIPTOR_FOLDERS + std::to_string(folder) : std::string(UNNAMED_FOLDER);
    const std::string beside = root + "/" + fs::path(name).lexically_normal().string();
    const std::string installed =
        root + "/" + (fs::path(NIMBREL_DATA_FROM_PROGRAM) / name).lexically_normal().string();
    places.insert(places.begin() + 1, {beside, installed});
    return places;
}

/// A place as the list of places tried shows it: a folder reached through a descriptor is named
/// as the folder it stands for, and so is a working folder that cannot be named.
std::string shownPlace(const std::string& place) {
    if (fs::path(place).is_relative() && place.compare(0, 1, "(") != 0) {
        return std::string(UNNAMED_WORKING_FOLDER) + "/" + place;
    }
    if (place.compare(0, DESCRIPTOR_FOLDERS.size(), DESCRIPTOR_FOLDERS) != 0) {
        return place;
    }
    const std::size_t slash = place.find('/', DESCRIPTOR_FOLDERS.size());
    return std::string(UNNAMED_FOLDER) + (slash == std::string::npos ? std::string() : place.substr(slash));
}
#endif

} // namespace

std::string findDataFile(const std::string& name) {
    // Below the working folder the name is opened as it stands, as every run that finds its data
    // there always has, so its messages keep naming the file the way it was given.
    if (pathOf(name).is_absolute() || fileKindOf(name) != FileKind::Missing) {
        return name;
    }
    const std::vector<std::string> places = placesForThisProcess(name, workingFolder());
    for (const std::string& place : places) {
        const bool unnamed = place.compare(0, 1, "(") == 0;
        if (!unnamed && fileKindOf(place) != FileKind::Missing) {
            return place;
        }
    }
    std::cerr << "Data file " << name << " not found; tried:\n";
    for (const std::string& place : places) {
        std::cerr << "    " << shownPlace(place) << "\n";
    }
    std::cerr.flush();
    return name;
}

std::string picturesFolderFrom(const std::string& userDirs, const std::string& home) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::string found;
    std::istringstream lines(userDirs);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        std::string value;
        bool closed = false;
        for (std::size_t i = start + key.size(); i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) {
            continue;
        }
        if (value == "$HOME" || value.compare(0, 6, "$HOME/") == 0) {
            found = home + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            found = value;
        }
    }
    return found.empty() ? home + "/Pictures" : found;
}

#ifdef _WIN32
std::string picturesFolder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &path))) {
        const int length = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
        if (length > 1) {
            folder.assign(static_cast<std::size_t>(length), '\0');
            WideCharToMultiByte(CP_UTF8, 0, path, -1, folder.data(), length, nullptr, nullptr);
            folder.pop_back(); // the terminating zero
        }
    }
    CoTaskMemFree(path);
    return folder;
}
#else
namespace {
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? std::string(user->pw_dir) : std::string();
}
} // namespace

std::string picturesFolder() {
    const std::string home = homeFolder();
    if (home.empty()) {
        return std::string();
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configFolder = config != nullptr && config[0] == '/' ? config : home + "/.config";
    // Only a regular file is read: a FIFO in its place would never end.
    std::string text;
    std::string why;
    if (!readRegularFile(configFolder + "/user-dirs.dirs", text, why)) {
        text.clear();
    }
    return picturesFolderFrom(text, home);
}
#endif
