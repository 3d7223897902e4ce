// The files layer on Windows: binary mode, names outside ASCII, exclusive creation, removal and
// the refusal of what is no regular file.
#include "base/DataFiles.h"
#include "base/Files.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using testsupport::ScratchDir;

// Bytes that text mode would change: line ends both ways, a lone CR, and Ctrl-Z, which text mode
// reads as the end of the file.
const std::string TRICKY_BYTES("a\nb\r\nc\rd\x1a"
                               "e\0f",
                               11);

std::string writeWithOpenFile(const std::string& path, const std::string& bytes, int flags) {
    const int fd = openFile(path, O_WRONLY | O_CREAT | flags);
    if (fd < 0) {
        return std::string("open failed: ") + std::to_string(errno);
    }
    const int failure = writeFully(fd, bytes.data(), bytes.size());
    close(fd);
    return failure == 0 ? std::string() : "write failed: " + std::to_string(failure);
}

struct NameCase {
    const char* test;
    const char* name;
};

class FileNames : public ::testing::TestWithParam<NameCase> {};

// Each name is written, found by kind, listed and read back byte for byte, then removed.
TEST_P(FileNames, WriteListReadAndRemove) {
    ScratchDir scratch;
    const std::string path = scratch.path(GetParam().name);
    ASSERT_EQ(writeWithOpenFile(path, TRICKY_BYTES, O_EXCL), "");
    EXPECT_EQ(fileKindOf(path), FileKind::Regular);

    std::vector<std::string> names;
    ASSERT_TRUE(listFolder(scratch.path(), names));
    ASSERT_EQ(names, std::vector<std::string>{GetParam().name});

    std::string bytes;
    std::string why;
    ASSERT_TRUE(readRegularFile(path, bytes, why)) << why;
    EXPECT_EQ(bytes, TRICKY_BYTES);

    std::ofstream out;
    openOutputFile(out, path, std::ios::binary | std::ios::app);
    ASSERT_TRUE(out.is_open());
    out << "\n";
    out.close();
    ASSERT_TRUE(readRegularFile(path, bytes, why)) << why;
    EXPECT_EQ(bytes, TRICKY_BYTES + "\n");

    EXPECT_TRUE(removeFile(path));
    EXPECT_EQ(fileKindOf(path), FileKind::Missing);
}

const NameCase NAME_CASES[] = {
    {"Ascii", "plain.bin"},
    {"Latin", "B\xC3\xA4lle-\xC3\x9F.bin"},           // Bälle-ß
    {"Cyrillic", "\xD1\x88\xD0\xB0\xD1\x80.bin"},     // шар
    {"Japanese", "\xE9\xA2\xA8\xE8\x88\xB9.bin"},     // 風船
    {"OutsideTheBasicPlane", "\xF0\x9F\x8E\x88.bin"}, // a balloon, a surrogate pair in UTF-16
};
INSTANTIATE_TEST_SUITE_P(Windows, FileNames, ::testing::ValuesIn(NAME_CASES),
                         [](const auto& info) { return std::string(info.param.test); });

TEST(FilesWindows, ExclusiveCreateRefusesAnExistingFileAndKeepsIt) {
    ScratchDir scratch;
    const std::string path = scratch.write("taken.bin", "first");
    EXPECT_EQ(openFile(path, O_WRONLY | O_CREAT | O_EXCL), -1);
    EXPECT_EQ(errno, EEXIST);
    std::string bytes;
    std::string why;
    ASSERT_TRUE(readRegularFile(path, bytes, why)) << why;
    EXPECT_EQ(bytes, "first");
}

// A whole file takes its name only while nothing has it; what has the name stays as it was.
TEST(FilesWindows, NewFileAndNewNameRefuseWhatIsThere) {
    ScratchDir scratch;
    const std::string part = scratch.path("\xC3\xA9t\xC3\xA9.part"); // été.part
    const int fd = createNewFile(part);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(writeFully(fd, TRICKY_BYTES.data(), TRICKY_BYTES.size()), 0);
    close(fd);
    EXPECT_EQ(createNewFile(part), -1);
    EXPECT_EQ(errno, EEXIST);

    const std::string taken = scratch.write("taken.png", "kept");
    EXPECT_FALSE(linkNewName(part, taken));
    EXPECT_EQ(errno, EEXIST);
    const std::string free = scratch.path("\xC3\xA9t\xC3\xA9.png");
    ASSERT_TRUE(linkNewName(part, free));
    EXPECT_TRUE(removeFile(part));
    std::string bytes;
    std::string why;
    ASSERT_TRUE(readRegularFile(free, bytes, why)) << why;
    EXPECT_EQ(bytes, TRICKY_BYTES);
    ASSERT_TRUE(readRegularFile(taken, bytes, why)) << why;
    EXPECT_EQ(bytes, "kept");
}

TEST(FilesWindows, FolderInNameOutsideAscii) {
    ScratchDir scratch;
    const std::string folder = scratch.path("\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0"); // папка
    ASSERT_TRUE(makeFolder(folder));
    EXPECT_EQ(fileKindOf(folder), FileKind::Directory);
    EXPECT_FALSE(makeFolder(folder));
    EXPECT_EQ(errno, EEXIST);
    std::vector<std::string> names;
    ASSERT_TRUE(listFolder(folder, names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(listFolder(folder + "/missing", names));
}

struct RefusalCase {
    const char* test;
    const char* path; // "" stands for the scratch folder itself
    FileKind kind;
    const char* why;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// What is no regular file is refused before anything is read from it.
TEST_P(Refusals, ReadRegularFileRefuses) {
    ScratchDir scratch;
    const std::string path = *GetParam().path == '\0' ? scratch.path() : scratch.path(GetParam().path);
    std::ifstream in;
    EXPECT_EQ(openRegularFile(in, path), GetParam().kind);
    EXPECT_FALSE(in.is_open());
    std::string bytes;
    std::string why;
    EXPECT_FALSE(readRegularFile(path, bytes, why));
    EXPECT_EQ(why, GetParam().why);
}

const RefusalCase REFUSAL_CASES[] = {
    {"Missing", "nothing-here.txt", FileKind::Missing, "it does not exist"},
    {"Folder", "", FileKind::Directory, "it is a directory"},
    {"MissingFolder", "no-folder/file.txt", FileKind::Missing, "it does not exist"},
};
INSTANTIATE_TEST_SUITE_P(Windows, Refusals, ::testing::ValuesIn(REFUSAL_CASES),
                         [](const auto& info) { return std::string(info.param.test); });

// The console device answers by that name in every folder; it is refused as the device it is.
TEST(FilesWindows, DeviceIsRefused) {
    std::ifstream in;
    EXPECT_EQ(openRegularFile(in, "NUL"), FileKind::CharacterDevice);
    EXPECT_FALSE(in.is_open());
}

TEST(FilesWindows, NameThatIsNoUtf8NamesNothing) {
    EXPECT_EQ(openFile("bad-\xC3(.txt", O_RDONLY), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_NE(fileKindOf("bad-\xC3(.txt"), FileKind::Regular);
}

// The data beside the program is found from the program's own path, which Windows gives.
TEST(FilesWindows, DataBesideTheProgramIsFound) {
    ScratchDir scratch;
    const std::vector<std::string> places = dataFilePlaces(
        "Resources/objects.txt", scratch.path(), "C:\\Games\\Nimbrel\\nimbrel.exe", "..\\share", "");
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1], "C:\\Games\\Nimbrel\\Resources\\objects.txt");
    EXPECT_EQ(places[2], "C:\\Games\\share\\Resources\\objects.txt");
}

} // namespace
