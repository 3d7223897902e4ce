#pragma once
// A command line for the functions that take argc and argv, built from words.

#include <string>
#include <vector>

namespace testsupport {

/// A pointer to each of words, then a null pointer, as main receives them; words must outlive
/// the result.
inline std::vector<char*> argvOf(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    return argv;
}

} // namespace testsupport
