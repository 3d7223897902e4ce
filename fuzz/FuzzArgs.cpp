// Fuzzes the command-line reader and the usage banner: the input is split at NUL bytes into the
// arguments after the program's name (the first one standing in for the name in the banner). Each argument is
// a separate allocation of exactly its length, and the vector ends in the customary null pointer, so a read
// past either is caught.

#include "FuzzSupport.h"

#include "app/Settings.h"
#include "base/Utilities.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr size_t MAX_ARGS = 256;
const std::string DEFAULT_OBJECTS = "Resources/objects.txt";

// A fatal error stops the program, as it should for an option the reader refuses (a missing or
// empty name, a rate out of range); the command-line tests check those paths as whole processes.
// Here the fatal error hook unwinds back to the fuzzer instead, so that every option, today's and
// tomorrow's, is fuzzed up to the point where it is refused.
struct FatalStop {};
[[noreturn]] void stopInsteadOfExiting() { throw FatalStop{}; }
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
    const int argc = static_cast<int>(words.size());
    // Owned here, so that they are freed also when the reader stops at a fatal error.
    std::vector<std::unique_ptr<char[]>> owned;
    const std::unique_ptr<char*[]> argvArray(new char*[words.size() + 1]);
    char** argv = argvArray.get();
    for (size_t i = 0; i < words.size(); ++i) {
        owned.emplace_back(new char[words[i].size() + 1]);
        std::memcpy(owned.back().get(), words[i].c_str(), words[i].size() + 1);
        argv[i] = owned.back().get();
    }
    argv[words.size()] = nullptr;

    setVersion(3);
    obstFileName = DEFAULT_OBJECTS;
    // The hook is taken each time it runs, so it is set again for every input.
    setFatalErrorHook(stopInsteadOfExiting);
    try {
        getArgs(argc, argv);
    } catch (const FatalStop&) {
        return 0;
    }
    setFatalErrorHook(nullptr);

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
    return 0;
}
