#include "app/Display.h"
#include "app/Screenshot.h"
#include "app/Input.h"
#include "app/Scene.h"
#include "image/RGBpixmap.h"
#include "SceneSetup.h"
#include "support/GlContext.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using apptest::WINDOW_HEIGHT;
using apptest::WINDOW_WIDTH;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ScreenshotTest : public apptest::SceneTest {
protected:
    void SetUp() override {
        apptest::SceneTest::SetUp();
        const std::string& root = apptest::ensureSceneInitialised();
        // A folder of its own, so that the numbering starts from what this test puts there.
        folder = root + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directory(folder);
        ASSERT_EQ(chdir(folder.c_str()), 0);
        returnTo = root;
    }
    void TearDown() override { EXPECT_EQ(chdir(returnTo.c_str()), 0); }

    std::string folder;
    std::string returnTo;
};

TEST_F(ScreenshotTest, F12SavesTheNextFreeNumberAndNeverOverwrites) {
    for (const char* taken : {"nimbrel-0001.bmp", "nimbrel-0003.bmp"}) {
        std::ofstream(taken) << "keep " << taken;
    }
    ::testing::internal::CaptureStdout();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Saved nimbrel-0002.bmp\nSaved nimbrel-0004.bmp\nSaved nimbrel-0005.bmp\n");
    EXPECT_EQ(contentsOf("nimbrel-0001.bmp"), "keep nimbrel-0001.bmp");
    EXPECT_EQ(contentsOf("nimbrel-0003.bmp"), "keep nimbrel-0003.bmp");
    EXPECT_FALSE(std::filesystem::exists("nimbrel-0006.bmp"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// While a window larger than the renderer's largest viewport waits for its smaller size, nothing is
// drawn, and F12 must not draw either. The reshape is given a size only one pixel too wide, so the
// request back to the largest viewport stays cheap to answer.
TEST_F(ScreenshotTest, F12SavesNothingWhileTheWindowIsTooLargeToDraw) {
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    ASSERT_GT(largest[0], 0);
    reshapeWindow(largest[0] + 1, 10);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Warning: Cannot save the frame while the window is larger than the renderer can draw\n");
    EXPECT_EQ(out, "");
    EXPECT_FALSE(std::filesystem::exists("nimbrel-0001.bmp"));

    // Once a size that fits arrives, F12 saves again.
    reshapeWindow(WINDOW_WIDTH, WINDOW_HEIGHT);
    glutReshapeWindow(WINDOW_WIDTH, WINDOW_HEIGHT);
    ::testing::internal::CaptureStdout();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved nimbrel-0001.bmp\n");
}

TEST_F(ScreenshotTest, LinkInTheWayIsNeverWrittenThrough) {
    // A link left under a frame's name, even one to nowhere, takes that name: the frame goes to
    // the next number, and nothing is created where the link points.
    ASSERT_EQ(symlink("elsewhere.bmp", "nimbrel-0001.bmp"), 0);
    ::testing::internal::CaptureStdout();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved nimbrel-0002.bmp\n");
    EXPECT_FALSE(std::filesystem::exists("elsewhere.bmp"));
    EXPECT_TRUE(std::filesystem::is_symlink("nimbrel-0001.bmp"));
}

TEST_F(ScreenshotTest, FailedWriteRemovesItsFileAndSaysSoOncePerPress) {
    // Files of this process may not grow past 100,000 bytes, far less than a frame: every write
    // fails part of the way, as on a full disk.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100000;
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Warning: Could not save the frame to nimbrel-0001.bmp: File too large\n"
                   "Warning: Could not save the frame to nimbrel-0001.bmp: File too large\n");
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));

    // With room again, the next press saves under the first number.
    ::testing::internal::CaptureStdout();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved nimbrel-0001.bmp\n");
}

TEST_F(ScreenshotTest, SavedFileHoldsTheDrawnFrame) {
    // The board takes the specular material that the balloon left from the frame before, so the
    // very first frame differs from all later ones: start from a drawn frame, as F12 always does.
    drawScene();
    ::testing::internal::CaptureStdout();
    const std::string name = saveScreenshot();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved " + name + "\n");
    ASSERT_EQ(name, "nimbrel-0001.bmp");

    // The same frame drawn again, read straight from the back buffer.
    drawScene();
    const std::vector<unsigned char> drawn = testsupport::readRgb(WINDOW_WIDTH, WINDOW_HEIGHT);

    RGBpixmap saved;
    ASSERT_TRUE(saved.readBMPFile(name, false, false));
    ASSERT_EQ(saved.columns, WINDOW_WIDTH);
    ASSERT_EQ(saved.rows, WINDOW_HEIGHT);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), saved.pixels));
}

TEST_F(ScreenshotTest, SavedFrameIsUpright) {
    // Red over the bottom 100 rows and the left 10 columns, blue elsewhere.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glScissor(0, 0, WINDOW_WIDTH, 100);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, 10, WINDOW_HEIGHT);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);

    ASSERT_TRUE(writeFrameBuffer("upright.bmp"));
    RGBpixmap saved;
    ASSERT_TRUE(saved.readBMPFile("upright.bmp", false, false));
    ASSERT_EQ(saved.columns, WINDOW_WIDTH);
    ASSERT_EQ(saved.rows, WINDOW_HEIGHT);
    // BMP row 0 is the bottom of the picture, column 0 its left edge.
    const struct {
        int row, column;
        bool red;
    } cases[] = {{0, 400, true}, {99, 799, true}, {100, 400, false}, {599, 400, false},
                 {599, 0, true}, {300, 9, true},  {300, 10, false}};
    for (const auto& c : cases) {
        const unsigned char* p = &saved.pixels[3 * (static_cast<size_t>(c.row) * WINDOW_WIDTH + c.column)];
        EXPECT_EQ(p[0], c.red ? 255 : 0) << "row " << c.row << ", column " << c.column;
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], c.red ? 0 : 255) << "row " << c.row << ", column " << c.column;
    }
}

} // namespace
