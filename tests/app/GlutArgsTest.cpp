#include "app/Settings.h"
#include "base/Utilities.h"
#include "support/Argv.h"

#include <GL/freeglut.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// GLUT takes its own options out of the argument list before getArgs sees it. glutInit may run
// once per process, so each check runs in a child process.
TEST(GetArgsDeathTest, GlutOptionsNeverReachGetArgs) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs an X display";
    }
    // A fresh process: this binary may already hold a GLUT window, and glutInit runs once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto child = [] {
        std::string display = std::getenv("DISPLAY");
        std::vector<std::string> words = {"nimbrel",  "-display", display,   "-geometry", "320x200+5+5",
                                          "-gldebug", "-v2",      "-direct", "-iconic"};
        std::vector<char*> argv = testsupport::argvOf(words);
        int argc = static_cast<int>(words.size());
        glutInit(&argc, argv.data());
        setVersion(3);
        getArgs(argc, argv.data());
        std::exit(argc == 2 && getVersion() == 2 ? 0 : 2);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), Not(HasSubstr("Illegal")));
}

} // namespace
