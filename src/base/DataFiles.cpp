#include "base/DataFiles.h"

#include "base/Files.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iostream>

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

/// The working folder, or "" when it cannot be named (it was removed, say).
std::string workingFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

/// The program's own file with every link resolved, or "" where /proc cannot tell.
std::string programFile() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

void addPlace(std::vector<std::string>& places, const fs::path& root, const std::string& name) {
    const std::string place = (root / name).lexically_normal().string();
    if (std::find(places.begin(), places.end(), place) == places.end()) {
        places.push_back(place);
    }
}

} // namespace

std::vector<std::string> dataFilePlaces(const std::string& name, const std::string& cwd,
                                        const std::string& exe, const std::string& fromProgram,
                                        const std::string& installedFolder) {
    std::vector<std::string> places;
    if (fs::path(name).is_absolute()) {
        places.push_back(name);
        return places;
    }
    // A working folder that cannot be named still has the name itself to try.
    addPlace(places, cwd, name);
    if (!exe.empty()) {
        const fs::path programFolder = fs::path(exe).parent_path();
        addPlace(places, programFolder, name);
        addPlace(places, programFolder / fromProgram, name);
    }
    if (!installedFolder.empty()) {
        addPlace(places, installedFolder, name);
    }
    return places;
}

std::string findDataFile(const std::string& name) {
    // Below the working folder the name is opened as it stands, as every run that finds its data
    // there always has, so its messages keep naming the file the way it was given.
    if (fs::path(name).is_absolute() || fileKindOf(name) != FileKind::Missing) {
        return name;
    }
    const std::vector<std::string> places =
        dataFilePlaces(name, workingFolder(), programFile(), NIMBREL_DATA_FROM_PROGRAM, NIMBREL_INSTALLED_DATA);
    for (const std::string& place : places) {
        if (fileKindOf(place) != FileKind::Missing) {
            return place;
        }
    }
    std::cerr << "Data file " << name << " not found; tried:\n";
    for (const std::string& place : places) {
        std::cerr << "    " << place << "\n";
    }
    std::cerr.flush();
    return name;
}
