// The folder a replay saves its frames into: made when missing, refused when it is not a folder
// or already holds saved frames, and left alone otherwise.

#include "app/session/FramesFolder.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace {

bool isFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(FramesFolderTest, FramesAreNumberedFromOneInSixDigits) {
    EXPECT_EQ(frameFileName("out", 1), "out/frame-000001.png");
    EXPECT_EQ(frameFileName("a b", 123456), "a b/frame-123456.png");
    EXPECT_EQ(frameFileName("d", 1234567), "d/frame-1234567.png");
}

TEST(FramesFolderTest, AMissingFolderIsMade) {
    testsupport::ScratchDir dir;
    std::string why;
    EXPECT_TRUE(prepareFramesFolder(dir.path("frames"), why)) << why;
    EXPECT_TRUE(isFolder(dir.path("frames")));
    // Only one level: a missing parent is named as the reason.
    EXPECT_FALSE(prepareFramesFolder(dir.path("no/such"), why));
    EXPECT_EQ(why, "cannot be made: No such file or directory");
}

TEST(FramesFolderTest, AFolderWithOtherFilesIsUsedAndTheyStay) {
    testsupport::ScratchDir dir;
    dir.write("notes.txt", "mine");
    dir.write("frame-1.bmp", "not a saved frame");
    dir.write("frame-000001.png.keep", "nor this");
    std::string why;
    EXPECT_TRUE(prepareFramesFolder(dir.path(), why)) << why;
    std::ifstream in(dir.path("notes.txt"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "mine");
}

TEST(FramesFolderTest, SavedFramesOrAFileInTheWayAreRefused) {
    testsupport::ScratchDir dir;
    std::string why;
    const std::string file = dir.write("plain", "x");
    EXPECT_FALSE(prepareFramesFolder(file, why));
    EXPECT_EQ(why, "is not a folder");

    dir.write("frame-000042.png", "an earlier replay's frame");
    EXPECT_FALSE(prepareFramesFolder(dir.path(), why));
    EXPECT_EQ(why, "holds saved frames already (frame-000042.png); empty it or name another folder");
}

// A replay killed while it wrote a frame leaves it cut under frame-*.png.part; a later replay
// would stop at that frame's number halfway, so the folder is refused before anything is replayed.
TEST(FramesFolderTest, APartLeftByAKilledReplayIsRefused) {
    testsupport::ScratchDir dir;
    dir.write("frame-000050.png.part", "cut");
    std::string why;
    EXPECT_FALSE(prepareFramesFolder(dir.path(), why));
    EXPECT_EQ(why, "holds saved frames already (frame-000050.png.part); empty it or name another folder");
}

} // namespace
