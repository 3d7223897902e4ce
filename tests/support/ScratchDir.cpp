#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace testsupport {

namespace {

/// Names the root for the processes a death test starts by running the test binary again.
constexpr const char* ROOT_ENV = "NIMBREL_TEST_SCRATCH_ROOT";

std::string root;
int rootOwner = 0;

/// Makes a new folder named prefix followed by six random letters; "" when none can be made.
std::string makeUniqueFolder(const std::string& prefix) {
    static std::mt19937 random(std::random_device{}());
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i) {
            name += letters[random() % (sizeof letters - 1)];
        }
        std::error_code failed;
        if (std::filesystem::create_directory(name, failed)) {
            return name;
        }
        if (failed) {
            return std::string();
        }
    }
    return std::string();
}

void removeRoot() {
    // A forked death-test child runs this too on exit; only the process that made the root may
    // take it away.
    if (getpid() == rootOwner) {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
}

/// The root, made on first use or taken over from the parent process; ends in '/'.
const std::string& scratchRoot() {
    if (!root.empty()) {
        return root;
    }
    if (const char* inherited = std::getenv(ROOT_ENV)) {
        if (std::filesystem::is_directory(inherited)) {
            root = inherited;
            return root;
        }
    }
    const std::string made = makeUniqueFolder(::testing::TempDir() + "nimbrel-test-");
    if (made.empty()) {
        ADD_FAILURE() << "cannot create a folder in " << ::testing::TempDir();
        return root;
    }
    root = made + "/";
    rootOwner = getpid();
    // putenv keeps the string itself, which must therefore live as long as the process.
    static std::string inherited = std::string(ROOT_ENV) + "=" + root;
    putenv(inherited.data());
    std::atexit(removeRoot);
    return root;
}

/// A fresh folder below the root, ending in '/'; empty if it cannot be made.
std::string makeFolder(const char* prefix) {
    const std::string& under = scratchRoot();
    if (under.empty()) {
        return std::string();
    }
    const std::string made = makeUniqueFolder(under + prefix + "-");
    if (made.empty()) {
        ADD_FAILURE() << "cannot create a folder in " << under;
        return std::string();
    }
    return made + "/";
}

} // namespace

ScratchDir::ScratchDir() : folder(makeFolder("scratch")), maker(getpid()) {}

ScratchDir::~ScratchDir() {
    if (!folder.empty() && getpid() == maker) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string ScratchDir::write(const std::string& name, const std::string& bytes) const {
    const std::string file = path(name);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << file;
    return file;
}

std::string makeLastingFolder() {
    std::string made = makeFolder("lasting");
    if (!made.empty()) {
        made.pop_back();
    }
    return made;
}

#ifdef NIMBREL_HAS_FILE_SIZE_LIMIT
FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &old) != 0) {
        return;
    }
    rlimit small = old;
    small.rlim_cur = bytes;
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    active = setrlimit(RLIMIT_FSIZE, &small) == 0;
    if (!active) {
        std::signal(SIGXFSZ, oldHandler);
    }
}

void FileSizeLimit::lift() {
    if (!active) {
        return;
    }
    active = false;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0) << "the file size limit could not be put back";
    std::signal(SIGXFSZ, oldHandler);
}
#endif

} // namespace testsupport
