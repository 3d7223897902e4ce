#include "app/ui/Display.h"
#include "app/ui/Notices.h"
#include "app/ui/Overlay.h"
#include "app/ui/Screenshot.h"
#include "app/input/Input.h"
#include "app/Scene.h"
#include "base/Utilities.h"
#include "app/SceneSetup.h"
#include "app/window/WindowRequests.h"
#include "support/GlContext.h"
#include "support/ScratchDir.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

// What a shell command writes on standard output (ImageMagick, the real reader of the files).
std::string commandOutput(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return out;
    }
    std::array<char, 4096> buffer{};
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
        out.append(buffer.data(), got);
    }
    return out;
}

// A frame read back with glReadPixels (rows bottom first) as a binary PPM, which stores the top
// row first.
void writePpm(const std::string& path, const std::vector<unsigned char>& bottomFirst, int width, int height) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = height - 1; y >= 0; --y) {
        out.write(reinterpret_cast<const char*>(bottomFirst.data() + y * row),
                  static_cast<std::streamsize>(row));
    }
}

// The notice the window shows right now, or "" when none.
std::string noticeShownNow() {
    OverlayValues values;
    fillNoticeValues(values, getMilliCount());
    return noticeShows(values) ? values.notice : "";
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
        resetNotices();
    }
    void TearDown() override {
        EXPECT_EQ(chdir(returnTo.c_str()), 0);
        resetNotices();
    }

    std::string folder;
    std::string returnTo;
};

TEST_F(ScreenshotTest, F12SavesTheNextFreeNumberAndNeverOverwrites) {
    for (const char* taken : {"nimbrel-0001.png", "nimbrel-0003.png"}) {
        std::ofstream(taken) << "keep " << taken;
    }
    ::testing::internal::CaptureStdout();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Saved nimbrel-0002.png\nSaved nimbrel-0004.png\nSaved nimbrel-0005.png\n");
    EXPECT_EQ(contentsOf("nimbrel-0001.png"), "keep nimbrel-0001.png");
    EXPECT_EQ(contentsOf("nimbrel-0003.png"), "keep nimbrel-0003.png");
    EXPECT_FALSE(std::filesystem::exists("nimbrel-0006.png"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Four digits are only the shortest form of the number: with every one of them taken, the frames
// go on to nimbrel-10000.png and beyond, where once the press warned and saved nothing.
TEST_F(ScreenshotTest, F12GoesOnPastNimbrel9999) {
    char name[32];
    for (int number = 1; number <= 9999; ++number) {
        std::snprintf(name, sizeof name, "nimbrel-%04d.png", number);
        std::ofstream{name};
    }
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved nimbrel-10000.png\nSaved nimbrel-10001.png\n");
    EXPECT_EQ(commandOutput("identify -format '%m %wx%h' nimbrel-10001.png"), "PNG 800x600");
}

// While a window larger than the renderer's largest viewport waits for its smaller size, nothing is
// drawn, and F12 must not draw either. The window is made only one pixel too wide, so the
// request back to the largest viewport stays cheap to answer; the X server has it at that size,
// as it has when it reports it (a report that the window has left since asks for nothing).
TEST_F(ScreenshotTest, F12SavesNothingWhileTheWindowIsTooLargeToDraw) {
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    ASSERT_GT(largest[0], 0);
    ::Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    ASSERT_NE(display, nullptr);
    XResizeWindow(display, window, static_cast<unsigned int>(largest[0] + 1), 10);
    XSync(display, False);
    reshapeWindow(largest[0] + 1, 10);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string warning =
        "Warning: Cannot save the frame while the window is larger than the renderer can draw";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), warning + "\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(noticeShownNow(), warning);
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));

    // Once a size that fits arrives, F12 saves again.
    XResizeWindow(display, window, WINDOW_WIDTH, WINDOW_HEIGHT);
    XSync(display, False);
    reshapeWindow(WINDOW_WIDTH, WINDOW_HEIGHT);
    glutReshapeWindow(WINDOW_WIDTH, WINDOW_HEIGHT);
    ::testing::internal::CaptureStdout();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved nimbrel-0001.png\n");
}

TEST_F(ScreenshotTest, LinkInTheWayIsNeverWrittenThrough) {
    // A link left under a frame's name, even one to nowhere, takes that name: the frame goes to
    // the next number, and nothing is created where the link points.
    ASSERT_EQ(symlink("elsewhere.png", "nimbrel-0001.png"), 0);
    ::testing::internal::CaptureStdout();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved nimbrel-0002.png\n");
    EXPECT_FALSE(std::filesystem::exists("elsewhere.png"));
    EXPECT_TRUE(std::filesystem::is_symlink("nimbrel-0001.png"));
}

TEST_F(ScreenshotTest, FailedWriteRemovesItsFileAndSaysSoOncePerPress) {
    // Files of this process may not grow past 1000 bytes, far less than a frame even compressed:
    // every write fails part of the way, as on a full disk.
    testsupport::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.set());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string out = ::testing::internal::GetCapturedStdout();
    limit.lift();

    const std::string warning = "Warning: Could not save the frame to nimbrel-0001.png: File too large";
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, warning + "\n" + warning + "\n");
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::current_path()));
    // The window shows the same line as standard error.
    EXPECT_EQ(noticeShownNow(), warning);

    // With room again, the next press saves under the first number.
    ::testing::internal::CaptureStdout();
    keyboardSpecialFn(GLUT_KEY_F12, 0, 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved nimbrel-0001.png\n");
}

TEST_F(ScreenshotTest, WindowShowsTheFullPathOfTheSavedFileForTwoSeconds) {
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(saveScreenshot(), "nimbrel-0001.png");
    ::testing::internal::GetCapturedStdout();
    const std::string line = "Saved " + folder + "/nimbrel-0001.png";
    const struct {
        int after; // milliseconds after the save
        bool shown;
    } cases[] = {{0, true}, {1900, true}, {2100, false}};
    for (const auto& c : cases) {
        OverlayValues values;
        fillNoticeValues(values, getMilliCount() + c.after);
        EXPECT_EQ(values.notice, line);
        EXPECT_EQ(noticeShows(values), c.shown) << c.after << " ms after the save";
    }
}

TEST_F(ScreenshotTest, ImageMagickReadsTheSavedFileAsTheDrawnFrame) {
    // The board takes the specular material that the balloon left from the frame before, so the
    // very first frame differs from all later ones: start from a drawn frame, as F12 always does.
    drawScene();
    ::testing::internal::CaptureStdout();
    const std::string name = saveScreenshot();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Saved " + name + "\n");
    ASSERT_EQ(name, "nimbrel-0001.png");

    // The same frame drawn again, read straight from the back buffer.
    drawScene();
    writePpm("drawn.ppm", testsupport::readRgb(WINDOW_WIDTH, WINDOW_HEIGHT), WINDOW_WIDTH, WINDOW_HEIGHT);
    EXPECT_EQ(commandOutput("identify -format '%m %wx%h %z' " + name), "PNG 800x600 8");
    EXPECT_EQ(commandOutput("compare -metric AE " + name + " drawn.ppm null: 2>&1"), "0");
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

    ASSERT_TRUE(writeFrameBuffer("upright.png"));
    // ImageMagick's pixels, top row first: (x, y) from the top left.
    const struct {
        int x, y;
        const char* colour;
    } cases[] = {{400, 599, "255,0,0"}, {799, 500, "255,0,0"}, {400, 499, "0,0,255"}, {400, 0, "0,0,255"},
                 {0, 0, "255,0,0"},     {9, 300, "255,0,0"},   {10, 300, "0,0,255"}};
    for (const auto& c : cases) {
        const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(commandOutput("convert upright.png -format '%[fx:int(255*p{" + at +
                                "}.r)],%[fx:int(255*p{" + at + "}.g)],%[fx:int(255*p{" + at + "}.b)]' info:"),
                  c.colour)
            << "at " << at;
    }
    // A name that cannot be made fails with the reason and leaves nothing.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(writeFrameBuffer("no-such-folder/frame.png"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Warning: Could not save the frame to no-such-folder/frame.png: No such file or directory\n");
}

} // namespace
