// Fuzzes the command-line reader and the usage banner: the input is split at NUL bytes into the
// arguments after the program's name (the first one standing in for the name in the banner). Each argument is
// a separate allocation of exactly its length, and the vector ends in the customary null pointer, so a read
// past either is caught.

#include "FuzzSupport.h"

#include "app/Settings.h"
#include "base/Utilities.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr size_t MAX_ARGS = 256;
const std::string DEFAULT_OBJECTS = "Resources/objects.txt";

// Whether getArgs will stop the program: an option that needs a name ("--record", "--replay",
// "--frames") reached as the last word. That path ends the process, as it should, and is checked
// as a whole process by the command-line tests; here it would end the fuzzer.
bool endsInAMissingName(const std::vector<std::string>& words) {
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool named = w == "--record" || w == "--replay" || w == "--frames";
        if (w == "-o" && i + 1 >= words.size()) {
            return false;
        }
        if (named && i + 1 >= words.size()) {
            return true;
        }
        if (named || w == "-o") {
            ++i;
        }
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardStreams();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"nimbrel"};
    std::string word;
    for (size_t i = 0; i < size && words.size() < MAX_ARGS; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    if (size > 0 && words.size() < MAX_ARGS) {
        words.push_back(word);
    }
    if (endsInAMissingName(words)) {
        return 0;
    }
    const int argc = static_cast<int>(words.size());
    char** argv = new char*[words.size() + 1];
    for (size_t i = 0; i < words.size(); ++i) {
        argv[i] = new char[words[i].size() + 1];
        std::memcpy(argv[i], words[i].c_str(), words[i].size() + 1);
    }
    argv[words.size()] = nullptr;

    setVersion(3);
    obstFileName = DEFAULT_OBJECTS;
    getArgs(argc, argv);

    // Only the three version options can change the mode, and only "-o" with a name after it
    // can change the objects file.
    const int version = getVersion();
    fuzzsupport::require(version >= 1 && version <= 3, "version outside 1..3");
    bool nameGiven = false;
    for (int i = 1; i + 1 < argc; ++i) {
        nameGiven = nameGiven || words[static_cast<size_t>(i)] == "-o";
    }
    fuzzsupport::require(nameGiven || obstFileName == DEFAULT_OBJECTS, "objects file changed without -o");
    outputOptions(argv + (argc > 1 ? 1 : 0));

    for (size_t i = 0; i < words.size(); ++i) {
        delete[] argv[i];
    }
    delete[] argv;
    return 0;
}
