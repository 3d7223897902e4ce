#pragma once
// The folder where the user keeps pictures, where frames go when the working folder takes none.

#include <string>

/// The user's pictures folder: on Windows the Pictures known folder, elsewhere XDG_PICTURES_DIR as
/// user-dirs.dirs sets it (in $XDG_CONFIG_HOME, else ~/.config), else ~/Pictures; "" when there
/// is no home folder to find it from. The folder need not exist yet.
std::string picturesFolder();

/// The pictures folder that the text of a user-dirs.dirs file names for the home folder home, as
/// xdg-user-dir reads it: the last XDG_PICTURES_DIR="..." line, "$HOME" at its start standing for
/// home, and backslash escapes taken; a value neither absolute nor starting with "$HOME/" is no
/// folder. ~/Pictures (home + "/Pictures") when the text names none.
std::string picturesFolderFrom(const std::string& userDirs, const std::string& home);
