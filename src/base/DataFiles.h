#pragma once
// Finding the program's data files (the objects file, the sky image) wherever the program runs from.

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
