#pragma once
// Finding the program's data files (the objects file, the sky image) wherever the program runs from,
// and the folders a frame is saved in.

#include <string>
#include <vector>

/// The places where a data file named relative to the data root (like "Resources/objects.txt") is
/// looked for, in order: below the working folder cwd, beside the program (the folder of exe),
/// then in the installed data folder, which lies at fromProgram (such as "../share/nimbrel")
/// from the program's folder, and last in installedFolder, the data folder of the prefix the
/// build was configured for (such as "/usr/local/share/nimbrel"). The places are absolute, normal
/// and each listed once; an absolute name is its own only place, and an empty exe or
/// installedFolder leaves out the places built on it.
std::vector<std::string> dataFilePlaces(const std::string& name, const std::string& cwd,
                                        const std::string& exe, const std::string& fromProgram,
                                        const std::string& installedFolder);

/// The path to open for a data file: name itself when it is there below the working folder (or is
/// absolute), else the first place of dataFilePlaces that holds it, for this process. When no place
/// holds it, lists every place tried on standard error and returns name, so that opening it reports
/// the failure as before.
std::string findDataFile(const std::string& name);

/// The working folder, or "" when it cannot be named (it was removed, say, or its path is longer
/// than the system can name).
std::string workingFolder();

/// The user's pictures folder: on Windows the Pictures known folder, elsewhere XDG_PICTURES_DIR as
/// user-dirs.dirs sets it (in $XDG_CONFIG_HOME, else ~/.config), else ~/Pictures; "" when there
/// is no home folder to find it from. The folder need not exist yet.
std::string picturesFolder();

/// The pictures folder that the text of a user-dirs.dirs file names for the home folder home, as
/// xdg-user-dir reads it: the last XDG_PICTURES_DIR="..." line, "$HOME" at its start standing for
/// home, and backslash escapes taken; a value neither absolute nor starting with "$HOME/" is no
/// folder. ~/Pictures (home + "/Pictures") when the text names none.
std::string picturesFolderFrom(const std::string& userDirs, const std::string& home);
