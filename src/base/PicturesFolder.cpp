/*
 * Asks the system where the user's pictures go. On Windows the shell names the folder; elsewhere
 * the home folder is settled first, and the text of user-dirs.dirs then goes to a parser that
 * touches no files itself. A settings file that cannot be read counts as an empty one, so the
 * parser's fallback serves both cases.
 */
#include "base/PicturesFolder.h"

#include "base/Files.h"

#ifdef _WIN32
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <sstream>

std::string picturesFolderFrom(const std::string& userDirs, const std::string& home) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::string found;
    std::istringstream lines(userDirs);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(" \t");
        // Only blanks may stand before the key, so a line commented out with # is passed over.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        std::string value;
        bool closed = false;
        for (std::size_t i = start + key.size(); i < line.size(); ++i) {
            // An escaped quote joins the value instead of closing it: My\"Pics" gives My"Pics.
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        // A value with no closing quote is dropped, and the folder of an earlier line stands.
        if (!closed) {
            continue;
        }
        // With home /home/u, "$HOME/Pics" loses its first five characters and gives /home/u/Pics;
        // "$HOMES/Pics" matches neither branch.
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
        // The length counts the terminating zero, so 1 is an empty path and 0 a failed conversion.
        if (length > 1) {
            folder.assign(static_cast<std::size_t>(length), '\0');
            WideCharToMultiByte(CP_UTF8, 0, path, -1, folder.data(), length, nullptr, nullptr);
            folder.pop_back(); // the terminating zero
        }
    }
    // The path is the caller's to free even when the call failed; a null one is ignored.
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
        // A read that fails midway may leave part of the file in text.
        text.clear();
    }
    return picturesFolderFrom(text, home);
}
#endif
