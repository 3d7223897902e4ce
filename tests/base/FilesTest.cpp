/*
 * Checks how paths are classified, opened and given new names, using real entries in scratch
 * folders. The FileKinds fixture lays out files, links, a pipe, a folder and a socket, and its
 * tests require fileKindOf and openRegularFile to agree on the kind while the stream opens for
 * regular files alone. Further tests pin the wording that failures turn into. The last part runs
 * the functions that give a file a new name through one table, since they share a signature and
 * report a taken name the same way: false, with errno at EEXIST.
 */
#include "base/Files.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A folder of one file of each kind, removed after the test.
class FileKinds : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(scratch.path("plain.txt")) << "3 words here";
        ASSERT_EQ(mkfifo(scratch.path("pipe").c_str(), 0600), 0);
        fs::create_directory(scratch.path("folder"));
        fs::create_symlink(scratch.path("plain.txt"), scratch.path("link-to-plain"));
        fs::create_symlink(scratch.path("pipe"), scratch.path("link-to-pipe"));
        // The target is never created, so the link itself exists while following it finds nothing.
        fs::create_symlink(scratch.path("nowhere"), scratch.path("dangling"));
        makeSocket(scratch.path("socket"));
    }
    void TearDown() override {
        // TearDown also runs when an assertion ends SetUp early, so the descriptor may still be -1
        // here.
        if (socketFd >= 0) close(socketFd);
    }

    // Binding is what creates the socket's entry in the folder; the descriptor stays open until
    // TearDown. The path must fit in sun_path with its closing zero, which the zeroed address and
    // the copy of one byte less provide; a longer path would be cut and bound under another name.
    void makeSocket(const std::string& path) {
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socketFd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }

    testsupport::ScratchDir scratch;
    int socketFd = -1;
};

struct KindCase {
    const char* name;
    FileKind kind;
};

// Links are judged by what they lead to, so a link to the pipe is a Fifo and a dangling one is
// Missing. A path that goes on below a plain file counts as Missing too, although the system's
// error there is ENOTDIR, not ENOENT.
const KindCase KIND_CASES[] = {
    {"plain.txt", FileKind::Regular},     {"link-to-plain", FileKind::Regular},
    {"pipe", FileKind::Fifo},             {"link-to-pipe", FileKind::Fifo},
    {"folder", FileKind::Directory},      {"socket", FileKind::Socket},
    {"missing", FileKind::Missing},       {"dangling", FileKind::Missing},
    {"plain.txt/below", FileKind::Missing},
};

TEST_F(FileKinds, EachKindIsToldApartAndOnlyRegularFilesOpen) {
    for (const KindCase& c : KIND_CASES) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.path(c.name);
        EXPECT_EQ(fileKindOf(path), c.kind);
        // A FIFO with no writer must not block here: the test would hang.
        std::ifstream in;
        EXPECT_EQ(openRegularFile(in, path), c.kind);
        EXPECT_EQ(in.is_open(), c.kind == FileKind::Regular);
    }
}

TEST_F(FileKinds, AnOpenedFileReadsItsOwnContents) {
    std::ifstream in;
    ASSERT_EQ(openRegularFile(in, scratch.path("link-to-plain"), std::ios::binary), FileKind::Regular);
    std::string first, second, third;
    in >> first >> second >> third;
    // Extraction skips the blanks, so "3", "words" and "here" join without them; a stream that did
    // not start at the first byte would lose the 3.
    EXPECT_EQ(first + second + third, "3wordshere");
}

TEST_F(FileKinds, NamesThatCannotBeOpenedGiveTheSystemsReason) {
    // The relative target is resolved in the link's own folder, so the link leads to itself and
    // opening it fails with ELOOP.
    fs::create_symlink("loop", scratch.path("loop"));
    const struct {
        std::string name;
        FileKind kind;
        int reason;
    } cases[] = {
        {"plain.txt", FileKind::Regular, 0},
        {"missing", FileKind::Missing, ENOENT},
        {"loop", FileKind::Other, ELOOP},
        {std::string(300, 'n'), FileKind::Other, ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        std::ifstream in;
        // Starts at a value no case expects, so the plain file's 0 shows that success writes the
        // reason too.
        int reason = -1;
        EXPECT_EQ(openRegularFile(in, scratch.path(c.name), std::ios::in, &reason), c.kind);
        EXPECT_EQ(reason, c.reason) << std::strerror(reason);
    }
}

// The kind decides the form: a directory is described in words after a colon and its EISDIR goes
// unused, while Missing and Other put the system's text on a new line. A reason of 0 adds nothing.
TEST(OpenFailureDetail, MissingAndUnopenableNamesGiveTheReasonOnTheirOwnLine) {
    const struct {
        FileKind kind;
        int reason;
        std::string detail;
    } cases[] = {
        {FileKind::Missing, ENOENT, "\nNo such file or directory"},
        {FileKind::Missing, ENOTDIR, "\nNot a directory"},
        {FileKind::Other, EACCES, "\nPermission denied"},
        {FileKind::Missing, 0, ""},
        {FileKind::Regular, 0, ""},
        {FileKind::Directory, EISDIR, ": it is a directory, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(openFailureDetail(c.kind, c.reason), c.detail);
    }
}

TEST(FileKindsOfDevices, DevicesAreNotRegularFiles) {
    std::ifstream in;
    EXPECT_EQ(openRegularFile(in, "/dev/zero"), FileKind::CharacterDevice);
    EXPECT_FALSE(in.is_open());
    EXPECT_EQ(fileKindOf("/dev/null"), FileKind::CharacterDevice);
}

TEST(FileKindWords, EachKindHasWordsForMessages) {
    EXPECT_STREQ(describeFileKind(FileKind::Directory), "a directory");
    EXPECT_STREQ(describeFileKind(FileKind::Fifo), "a FIFO (named pipe)");
    EXPECT_STREQ(describeFileKind(FileKind::CharacterDevice), "a character device");
    EXPECT_STREQ(describeFileKind(FileKind::BlockDevice), "a block device");
    EXPECT_STREQ(describeFileKind(FileKind::Socket), "a socket");
}

} // namespace

namespace {

// Gives an empty string when the file cannot be opened. On a FIFO without a writer the open would
// block, so callers pass only regular files.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using NewNameMove = bool (*)(const std::string&, const std::string&);

struct NewNameCase {
    const char* what;
    NewNameMove move;
    // Whether the file is still under its first name after a move that succeeded.
    bool keepsExisting;
};

// Each way a whole file takes its final name: the hard link, the rename that never replaces, the
// copy into a name created new, and the move that tries them in turn.
const NewNameCase NEW_NAME_CASES[] = {
    {"link", linkNewName, true},
    {"rename", renameToNewName, false},
    {"copy", copyToNewName, true},
    {"move", moveToNewName, false},
};

TEST(NewNames, AFreeNameGetsTheWholeFile) {
    for (const NewNameCase& c : NEW_NAME_CASES) {
        testsupport::ScratchDir dir;
        std::string bytes(200000, 'x');
        // A zero byte in the middle catches a move that treats the data as text: it would leave
        // 123456 bytes instead of 200000.
        bytes[123456] = '\0';
        const std::string part = dir.write("f.part", bytes);
        ASSERT_TRUE(c.move(part, dir.path("f"))) << c.what << ": " << std::strerror(errno);
        EXPECT_EQ(contents(dir.path("f")), bytes) << c.what;
        // After link and copy the first name remains for the caller to remove; rename and move
        // leave only the new one.
        EXPECT_EQ(fs::exists(part), c.keepsExisting) << c.what;
    }
}

// Nothing there is replaced or written through: a file, a link to a file of someone else's, a
// dangling link (which a create that follows links would make), a FIFO.
TEST(NewNames, ANameThatIsTakenFailsAndKeepsWhatItNames) {
    for (const NewNameCase& c : NEW_NAME_CASES) {
        for (const char* taken : {"file", "link", "dangling", "fifo"}) {
            testsupport::ScratchDir dir;
            const std::string part = dir.write("f.part", "new frame");
            const std::string other = dir.write("other", "someone else's");
            const std::string name = dir.path("f");
            if (std::strcmp(taken, "file") == 0) {
                dir.write("f", "an earlier frame");
            } else if (std::strcmp(taken, "link") == 0) {
                fs::create_symlink(other, name);
            } else if (std::strcmp(taken, "dangling") == 0) {
                fs::create_symlink(dir.path("planted"), name);
            } else {
                ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
            }
            // Cleared so that the EEXIST checked below comes from this move and not from the round
            // before.
            errno = 0;
            EXPECT_FALSE(c.move(part, name)) << c.what << " onto a " << taken;
            EXPECT_EQ(errno, EEXIST) << c.what << " onto a " << taken;
            // A refused move leaves the source whole, even for those that give up the first name
            // on success, so it can be tried again under another name.
            EXPECT_EQ(contents(part), "new frame") << c.what << " onto a " << taken;
            EXPECT_EQ(contents(other), "someone else's") << c.what << " onto a " << taken;
            EXPECT_FALSE(fs::exists(dir.path("planted"))) << c.what << " onto a " << taken;
            // Only the plain file is read back by name: the link's target was checked through
            // other, the dangling link has no contents, and opening the FIFO would hang.
            if (std::strcmp(taken, "file") == 0) {
                EXPECT_EQ(contents(name), "an earlier frame") << c.what;
            }
        }
    }
}

} // namespace
