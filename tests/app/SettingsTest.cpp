/*
 * Runs lists of command-line words through the program's option readers and compares the settings,
 * the printed text or the exit with fixed expectations. Tests build words, turn them into an argv
 * with testsupport::argvOf and call a reader such as getArgs, which leaves its results in globals
 * shared by the whole process. A test therefore sets or resets the globals it depends on before
 * the call, and many reset them again at the end. Ignored words are checked through captured
 * stderr, while words that stop the program are checked with EXPECT_EXIT, whose child process
 * leaves the parent's globals as they were. Several tables pair a list of words with its expected
 * outcome, so a new case is usually one more row.
 */
#include "app/ui/Overlay.h"
#include "app/Settings.h"
#include "app/session/Session.h"
#include "base/Utilities.h"
#include "support/Argv.h"
#include "support/CaseNames.h"
#include "support/SceneContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs getArgs on a fresh copy of the given words, from the default settings.
struct ArgsResult {
    // What getVersion() says after the call; it stays 3 when no version option is taken, because
    // runArgs sets 3 first.
    int version;
    std::string objects;
    // The complete stderr text of the call, so an unexpected extra warning shows up as well as a
    // lacking one.
    std::string err;
};

// Takes words by value because the program name has to go in front: getArgs starts reading at the
// second word. Only the version and the objects file name are set back before the call, so a case
// that touches another setting needs its own reset.
ArgsResult runArgs(std::vector<std::string> words) {
    setVersion(3);
    obstFileName = "Resources/objects.txt";
    words.insert(words.begin(), "nimbrel");
    std::vector<char*> argv = testsupport::argvOf(words);
    // gtest allows one stderr capture at a time, so each CaptureStderr needs its GetCapturedStderr
    // before the next one starts. Here the return statement ends it.
    testing::internal::CaptureStderr();
    getArgs(static_cast<int>(words.size()), argv.data());
    return {getVersion(), obstFileName, testing::internal::GetCapturedStderr()};
}

// Builds the stderr text for one word that getArgs ignores. The word occurs twice, raw after
// "Option: " and escaped between the quotes, so the two parameters differ only when the word holds
// bytes that get escaped. A case with several unknown words joins these texts in the order of the
// words.
std::string illegal(const std::string& arg, const std::string& escaped) {
    return "Option: " + arg + "\nWarning: Illegal input option ignored\nOption not understood: \"" + escaped +
           "\" (--help lists the options)\n";
}
// For words that print the same raw and escaped, which is nearly every row of the table.
std::string illegal(const std::string& arg) { return illegal(arg, arg); }

// One command line and what it must lead to. The words leave out the program name, since runArgs
// adds it.
struct ArgsCase {
    const char* name;
    std::vector<std::string> words;
    int version;
    std::string objects;
    // Compared as a whole; an empty string means the line must be read without a single message.
    std::string err;
};

class GetArgsTest : public ::testing::TestWithParam<ArgsCase> {};

TEST_P(GetArgsTest, ReadsOptionsAndReportsTheRest) {
    const ArgsCase& c = GetParam();
    const ArgsResult r = runArgs(c.words);
    EXPECT_EQ(r.version, c.version);
    EXPECT_EQ(r.objects, c.objects);
    EXPECT_EQ(r.err, c.err);
}

// Has to stay equal to the name runArgs sets and to the start value that expectStartValues checks.
// The warning for an -o without a name repeats the same path in its own literal.
const std::string DEFAULT_OBJECTS = "Resources/objects.txt";

// An unknown word costs only itself: "-v2 -x" still gives version 2, and "-v1 " with a trailing
// blank is no version option, so the later -v2 decides. The word after -o is used up as its value,
// which is why "-o -v1" leaves version 3. In the row with control bytes the literal is split after
// \x07 because a hex escape takes in every hex digit that follows, and the letter b would become
// part of it.
INSTANTIATE_TEST_SUITE_P(
    Options, GetArgsTest,
    ::testing::Values(
        ArgsCase{"NoOptions", {}, 3, DEFAULT_OBJECTS, ""},
        ArgsCase{"Version1", {"-v1"}, 1, DEFAULT_OBJECTS, ""},
        ArgsCase{"Version2", {"-v2"}, 2, DEFAULT_OBJECTS, ""},
        ArgsCase{"Version3", {"-v3"}, 3, DEFAULT_OBJECTS, ""},
        ArgsCase{"LastVersionWins", {"-v1", "-v2"}, 2, DEFAULT_OBJECTS, ""}, // the last version option wins
        ArgsCase{"ObjectsFileAndVersion", {"-o", "scene.txt", "-v1"}, 1, "scene.txt", ""},
        ArgsCase{"LastObjectsFileWins", {"-o", "a.txt", "-o", "b.txt"}, 3, "b.txt", ""}, // the last -o wins
        ArgsCase{"VersionWordAsFileName", {"-o", "-v1"}, 3, "-v1", ""}, // -v1 is the file name
        ArgsCase{
            "FileNameUsedUnchanged", {"-o", "../dir/x y.txt"}, 3, "../dir/x y.txt", ""}, // used unchanged
        ArgsCase{"Version4", {"-v4"}, 3, DEFAULT_OBJECTS, illegal("-v4")},               // look-alikes
        ArgsCase{"UpperCaseV", {"-V1"}, 3, DEFAULT_OBJECTS, illegal("-V1")},
        ArgsCase{"BareV", {"-v"}, 3, DEFAULT_OBJECTS, illegal("-v")},
        // "-v 2" gets a hint naming -v2 after its two warnings; "-v 4", "-o -v 2" and "-v -x 2" do not.
        ArgsCase{"VersionWithASpace",
                 {"-v", "2"},
                 3,
                 DEFAULT_OBJECTS,
                 illegal("-v") + illegal("2") +
                     "Did you mean -v2? The version options are written without a space: -v1, -v2, -v3\n"},
        ArgsCase{"SpaceBeforeNoVersion", {"-v", "4"}, 3, DEFAULT_OBJECTS, illegal("-v") + illegal("4")},
        ArgsCase{"FileNamedMinusV", {"-o", "-v", "2"}, 3, "-v", illegal("2")},
        ArgsCase{"VersionDigitNotNext",
                 {"-v", "-x", "2"},
                 3,
                 DEFAULT_OBJECTS,
                 illegal("-v") + illegal("-x") + illegal("2")},
        ArgsCase{"ODigit", {"-o2"}, 3, DEFAULT_OBJECTS, illegal("-o2")},
        ArgsCase{"UnknownAfterVersion", {"-v2", "-x"}, 2, DEFAULT_OBJECTS, illegal("-x")},
        ArgsCase{"LookAlikesBeforeVersion",
                 {"v1", "-v1 ", "-v2"},
                 2,
                 DEFAULT_OBJECTS,
                 illegal("v1") + illegal("-v1 ")},
        ArgsCase{"EmptyArgument", {""}, 3, DEFAULT_OBJECTS, illegal("")},
        // The line that names the option shows bytes that are no text escaped.
        ArgsCase{"ControlBytesEscaped",
                 {"--a\x1b[2J\x07"
                  "b\xff"},
                 3,
                 DEFAULT_OBJECTS,
                 illegal("--a\x1b[2J\x07"
                         "b\xff",
                         "--a\\x1B[2J\\x07b\\xFF")},
        // "-o" with nothing after it keeps the default and never reads past the list.
        ArgsCase{"OWithoutAName",
                 {"-v1", "-o"},
                 1,
                 DEFAULT_OBJECTS,
                 "Warning: Option -o needs a file name; keeping Resources/objects.txt\n"}),
    testsupport::ByCaseName());

// The table above runs under the name Options/GetArgsTest, so this plain test can use the suite
// name without a clash.
TEST(GetArgsTest, CountOfOneOrLessReadsNothing) {
    setVersion(3);
    char name[] = "nimbrel";
    // A valid option stands at index 1, beyond the count passed below. If getArgs went by the
    // closing null pointer instead of the count, the version would become 1 and the check would
    // fail.
    char v1[] = "-v1";
    char* argv[] = {name, v1, nullptr};
    getArgs(1, argv);
    EXPECT_EQ(getVersion(), 3);
    // With a count of 0 not even the program name may be relied on, and the version must still
    // stay 3.
    getArgs(0, argv);
    EXPECT_EQ(getVersion(), 3);
}

// The whole text outputOptions must print, with two parts that vary: the line naming the version
// and the program name in the usage line. The text opens with an empty line and a rule, so
// versionLine is the third line.
std::string banner(const std::string& versionLine, const std::string& program) {
    // The parentheses matter: with braces this would be a string of two characters, the one with
    // code 71 and a dash, not 71 dashes.
    const std::string rule(71, '-');
    return "\n" + rule + "\n" + versionLine + "\nUsage:\n       " + program +
           " [-o <filename>] [-v1/-v2/-v3]\n"
           "Where:\n"
           "    -o <filename>\n"
           "           Read objects from the given filename\n"
           "           (Default: objects.txt)\n"
           "    -v1/-v2/-v3\n"
           "           Run version 1/2/3 mode\n"
           "Inputs:\n"
           "    \n"
           "  Camera:\n"
           "    Drag mouse to rotate camera\n"
           "    '1/2/3': switch to version 1/2/3\n"
           "    'o/i':zoom camera out/in\n"
           "    'u/y': move camera up/down (same as mouse drag up/down)\n"
           "    'f': toggle full screen\n"
           "  Balloon:\n"
           "    'd' or UP arrow: move goal direction forwards\n"
           "    'c' or DOWN arrow: move goal direction backwards\n"
           "    'x' or LEFT arrow: turn goal to the left\n"
           "    'v' or RIGHT arrow: turn goal to the right\n"
           "  Other:\n"
           "    '+'/'-': increase/decrease animation speed\n"
           "    'q' or 'ESC': quit\n"
           "\n" +
           rule + "\n";
}

// What -h and --help print after the banner: every option and input the banner leaves out.
const std::string MORE_HELP =
    "More options:\n"
    "    -h, --help\n"
    "           Print this help and end\n"
    "    --version\n"
    "           Print the program's version and end\n"
    "    -geometry WxH+X+Y\n"
    "           The window's size and place (Default: 800x600+100+100)\n"
    "    --record FILE\n"
    "           Write the session to FILE as it runs\n"
    "    --replay FILE\n"
    "           Play a session back from FILE\n"
    "    --replay-speed F\n"
    "           With --replay: play F times as fast as recorded, 0.25 to 64, or\n"
    "           with max as fast as the machine draws (Default: 1)\n"
    "    --frames DIR\n"
    "           With --replay: save the picture at every 1/N s of recorded time\n"
    "           into DIR, as fast as the machine draws\n"
    "    --frame-rate N\n"
    "           With --frames: N, the frames saved a second, 1 to 1000 (Default: 60)\n"
    "    --exit-at-end\n"
    "           With --replay: end the program when the replay is over\n"
    "    --check\n"
    "           With --replay: step every frame and compare every checksum, with no\n"
    "           window and no display, then end\n"
    "    --headless\n"
    "           With --replay and --frames: draw the frames with no window and no\n"
    "           X server, as with no display (Linux only)\n"
    "    --gui-errors\n"
    "           Show a fatal start-up error in the window too\n"
    "    --fps N\n"
    "           Draw at most N frames a second, 0 as fast as it can (Default: 60)\n"
    "More inputs:\n"
    "    '0': back to normal animation speed\n"
    "    space: pause/go on\n"
    "    '.': one frame forward while paused\n"
    "    ',': one frame back while paused\n"
    "    'r': put the balloon back at its start\n"
    "    'h': show/hide the help panel\n"
    "    F12: save the frame as nimbrel-0001.png, ... in the working folder\n"
    "    mouse wheel: zoom camera in/out\n"
    "    right mouse button: boost the balloon upwards\n"
    "\n" +
    std::string(71, '-') + "\n";

// The program name must appear exactly as argv[0] gives it, path included. The last row sets
// version 0 and expects the v3 line, so a number that is no version shows as version 3.
TEST(OutputOptionsTest, BannerByteForByteForEachVersionAndProgramName) {
    const struct {
        int version;
        const char* program;
        const char* versionLine;
    } cases[] = {{1, "./nimbrel", "Tevrin Nimbrel(v1)"},
                 {2, "/usr/local/bin/nimbrel", "Tevrin Nimbrel(v2)"},
                 {3, "build/nimbrel", "Tevrin Nimbrel(v3)"},
                 {0, "x", "Tevrin Nimbrel(v3)"}};
    for (const auto& c : cases) {
        setVersion(c.version);
        // outputOptions takes an array of char pointers, so the name goes into a string of its own
        // that provides writable storage.
        std::string program = c.program;
        char* argv[] = {program.data(), nullptr};
        testing::internal::CaptureStdout();
        outputOptions(argv);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, banner(c.versionLine, c.program));
        // Counted apart from the text comparison, so that a line added to both outputOptions and
        // banner still has to be confirmed here.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 29);
    }
    // The last row left the version set from 0, and the version outlives this test.
    setVersion(3);
}

// -h, --help and --version, looked for before GLUT reads the line: what each line answers.
struct InfoCase {
    // Becomes the end of the test's name through the lambda at the close of the table, so it must
    // be unique there and made of letters, digits and underscores only.
    const char* name;
    std::vector<std::string> words;
    // The expected return value of answerInfoOption: true when it printed help or the version.
    bool answered;
    const char* versionLine; // the banner's third line, or nullptr for the version line
};

// gtest finds this through the type's namespace, so it has to stay in the same one as InfoCase.
// Without it gtest would describe a case by its raw bytes, which include pointers and can change
// from run to run.
void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

class InfoOptionTest : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoOptionTest, AnswersHelpAndVersionOnly) {
    const InfoCase& c = GetParam();
    // Help shows the current version when the line has no version option, so "-h" alone can expect
    // v3 only after this.
    setVersion(3);
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), "./nimbrel");
    std::vector<char*> argv = testsupport::argvOf(words);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool answered = answerInfoOption(static_cast<int>(words.size()), argv.data());
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answered, c.answered);
    EXPECT_EQ(err, "");
    // A line that asks for neither must leave no trace. The OtherOptions row contains -v1, yet
    // nothing may be printed and the version must still be 3 afterwards.
    if (!c.answered) {
        EXPECT_EQ(out, "");
        EXPECT_EQ(getVersion(), 3); // left for getArgs to set
    } else if (c.versionLine == nullptr) {
        EXPECT_EQ(out, "Nimbrel 1.0.0\n");
    } else {
        // The version in the banner comes from the whole line, not only from the words before the
        // help option: "--help -v2" must show v2.
        EXPECT_EQ(out, banner(c.versionLine, "./nimbrel") + MORE_HELP);
    }
    // Puts back version 3 whatever the call did with a version option on the line.
    setVersion(3);
}

// When both kinds stand on a line the earlier one decides: "--version --help" prints the version
// and "-h --version" the help. The value of -geometry is one word, so the --help after 400x300
// counts again. LookAlikes puts six near misses on one line, and a match on any of them would fail
// the row.
INSTANTIATE_TEST_SUITE_P(
    Lines, InfoOptionTest,
    ::testing::Values(
        InfoCase{"Nothing", {}, false, nullptr},
        InfoCase{"OtherOptions", {"-v1", "-o", "x.txt", "-x"}, false, nullptr},
        InfoCase{"ShortHelp", {"-h"}, true, "Tevrin Nimbrel(v3)"},
        InfoCase{"LongHelp", {"--help"}, true, "Tevrin Nimbrel(v3)"},
        InfoCase{"HelpShowsTheChosenVersion", {"--help", "-v2"}, true, "Tevrin Nimbrel(v2)"},
        InfoCase{"HelpAfterOthers", {"-v1", "-x", "-h"}, true, "Tevrin Nimbrel(v1)"},
        InfoCase{"Version", {"--version"}, true, nullptr},
        InfoCase{"FirstOneWins", {"--version", "--help"}, true, nullptr},
        InfoCase{"HelpBeforeVersion", {"-h", "--version"}, true, "Tevrin Nimbrel(v3)"},
        // An option's value is never taken for one of these.
        InfoCase{"ObjectsFileNamedH", {"-o", "-h"}, false, nullptr},
        InfoCase{"DisplayNamedVersion", {"-display", "--version"}, false, nullptr},
        InfoCase{"GeometryThenHelp", {"-geometry", "400x300", "--help"}, true, "Tevrin Nimbrel(v3)"},
        // Only whole words count.
        InfoCase{"LookAlikes", {"-help", "--h", "-H", "--Version", "-version", "--help=x"}, false, nullptr}),
    [](const ::testing::TestParamInfo<InfoCase>& info) { return info.param.name; });

/// Expects every setting at the value the program starts with.
void expectStartValues() {
    // The version is not among these checks, so a test that cares about it has to ask getVersion()
    // itself, as the reset test does.
    EXPECT_EQ(winWidth, 800);
    EXPECT_EQ(winHeight, 600);
    EXPECT_TRUE(doSkyBox);
    EXPECT_EQ(COURSE, "Tevrin");
    EXPECT_EQ(obstFileName, DEFAULT_OBJECTS);
    EXPECT_FALSE(obstFileFromOption);
    EXPECT_EQ(textureSkyBoxName, "Resources/skybox-clouds");
    EXPECT_EQ(speedupFactor, 1.0);
    EXPECT_FALSE(isPaused);
    EXPECT_FALSE(doFullScreen);
    EXPECT_FALSE(mouseCameraCtl);
    for (int coordinate : {mouseOldX, mouseOldY, mouseNewX, mouseNewY}) {
        EXPECT_EQ(coordinate, 0);
    }
    EXPECT_TRUE(windowTitle.empty());
    EXPECT_FALSE(overlayShown);
    EXPECT_EQ(frameRateCap, 60);
}

// There is no reset before the check, unlike in the next test, so this looks at the globals as
// they stand and not at what resetGlobals makes of them.
TEST(SettingsTest, StartValues) { expectStartValues(); }

// Tests start from resetGlobals, so it must give every setting its start value, whichever one a
// test changed.
TEST(SettingsTest, ResetGlobalsPutsBackTheStartValues) {
    // Each row changes one setting, or one group for the mouse, to a value other than its start
    // value; a row that used the start value would prove nothing. The lambdas capture nothing,
    // since the settings are globals, and so convert to plain function pointers. A new setting
    // needs a row here and a check in expectStartValues.
    const struct {
        const char* setting;
        void (*change)();
    } changes[] = {
        {"winWidth", [] { winWidth = 1; }},
        {"winHeight", [] { winHeight = 2; }},
        {"doSkyBox", [] { doSkyBox = false; }},
        {"obstFileName", [] { obstFileName = "other.txt"; }},
        {"obstFileFromOption", [] { obstFileFromOption = true; }},
        {"overlayShown", [] { overlayShown = true; }},
        {"textureSkyBoxName", [] { textureSkyBoxName = "other-sky"; }},
        {"speedupFactor", [] { speedupFactor = 4.0; }},
        {"isPaused", [] { isPaused = true; }},
        {"doFullScreen", [] { doFullScreen = true; }},
        {"mouseCameraCtl", [] { mouseCameraCtl = true; }},
        {"mouse coordinates", [] { mouseOldX = mouseOldY = mouseNewX = mouseNewY = 9; }},
        {"windowTitle", [] { windowTitle = "a title"; }},
        {"version", [] { setVersion(1); }},
        {"frameRateCap", [] { frameRateCap = 0; }},
    };
    for (const auto& c : changes) {
        // Adds the changed setting to the failure message; expectStartValues reports its own
        // lines, which would not tell the rows apart.
        SCOPED_TRACE(c.setting);
        c.change();
        testsupport::resetGlobals();
        expectStartValues();
        EXPECT_EQ(getVersion(), 3);
    }
}

// The options of a recorded session and of a menu start: each takes its value or sets its flag, and
// none of them disturbs the classic options around it.
TEST(SessionOptionsTest, AreReadWithTheirNames) {
    testsupport::resetGlobals();
    // The word --frames occurs twice: the first takes "out dir" as its directory and the second,
    // after -o, is itself a value. "out dir" also shows that a blank inside a word does not split
    // it.
    std::vector<std::string> words = {"nimbrel",       "--record",     "run.nim",  "-v2",
                                      "--replay",      "old.nim",      "--frames", "out dir",
                                      "--exit-at-end", "--gui-errors", "-o",       "--frames"};
    std::vector<char*> argv = testsupport::argvOf(words);
    testing::internal::CaptureStderr();
    getArgs(static_cast<int>(words.size()), argv.data());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(recordFileName, "run.nim");
    EXPECT_EQ(replayFileName, "old.nim");
    EXPECT_EQ(framesDirName, "out dir");
    EXPECT_TRUE(exitAtEnd);
    EXPECT_TRUE(guiErrors);
    EXPECT_EQ(getVersion(), 2);
    // The word after -o is the objects file, even when it looks like an option.
    EXPECT_EQ(obstFileName, "--frames");
    testsupport::resetGlobals();
}

// The options looked for before GLUT starts (--check, and --headless, --replay and --frames for
// the frames drawn off-screen) are found as options only: the word after an option that takes a
// value is that value, and no word after "--" is one. getArgs takes --headless as the flag it is.
TEST(SessionOptionsTest, OptionsLookedForBeforeTheWindowSystemAreFoundAsOptionsOnly) {
    // Traced through two rows: in "--replay --frames" the second word is the replay's file name,
    // so --frames is not given. In "-geometry --check --check" the first --check is the geometry's
    // value and the second is the option, so the answer is true.
    const struct {
        std::vector<std::string> words;
        const char* name;
        bool given;
    } cases[] = {
        {{"nimbrel", "--replay", "r.nrec", "--frames", "out", "--headless"}, "--headless", true},
        {{"nimbrel", "--replay", "r.nrec", "--frames", "out"}, "--headless", false},
        {{"nimbrel", "--replay", "r.nrec", "--frames", "out"}, "--frames", true},
        {{"nimbrel", "-o", "--headless"}, "--headless", false},
        {{"nimbrel", "--replay", "--frames"}, "--frames", false},
        {{"nimbrel", "--frames", "--replay"}, "--replay", false},
        {{"nimbrel", "-geometry", "--check", "--check"}, "--check", true},
        {{"nimbrel", "-display", "--check"}, "--check", false},
        {{"nimbrel"}, "--replay", false},
        // After "--" nothing is an option.
        {{"nimbrel", "--replay", "r.nrec", "--", "--frames", "out"}, "--frames", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = c.words;
        // The pointers own nothing, so the copy of the words stays in scope as long as argv is
        // used.
        std::vector<char*> argv = testsupport::argvOf(words);
        EXPECT_EQ(optionGiven(static_cast<int>(words.size()), argv.data(), c.name), c.given)
            << c.name << " in " << testing::PrintToString(c.words);
    }
    testsupport::resetGlobals();
    // Here --headless stands right before --frames. If it took a value, it would swallow that word
    // and framesDirName would not become "out".
    std::vector<std::string> words = {"nimbrel", "--replay", "r.nrec", "--headless", "--frames", "out"};
    std::vector<char*> argv = testsupport::argvOf(words);
    testing::internal::CaptureStderr();
    getArgs(static_cast<int>(words.size()), argv.data());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(headlessFrames);
    EXPECT_EQ(framesDirName, "out");
    testsupport::resetGlobals();
    EXPECT_FALSE(headlessFrames);
}

// --headless draws a replay's saved frames: without --replay or without --frames it is named in a
// warning and dropped, and the program starts as without it.
TEST(SessionOptionsTest, HeadlessWithoutAReplaySavingFramesIsIgnoredWithAWarning) {
    // In the second row --frames is dropped for lack of --replay before --headless is looked at,
    // so both warnings appear, in this order.
    const struct {
        std::vector<std::string> words;
        const char* warnings;
    } cases[] = {
        {{"nimbrel", "--headless"}, "Warning: --headless works only with --replay and --frames; ignored\n"},
        {{"nimbrel", "--headless", "--frames", "out"},
         "Warning: --frames and --exit-at-end work only with --replay; ignored\n"
         "Warning: --headless works only with --replay and --frames; ignored\n"},
    };
    for (const auto& c : cases) {
        testsupport::resetGlobals();
        std::vector<std::string> words = c.words;
        std::vector<char*> argv = testsupport::argvOf(words);
        // getArgs only records the options; whether they go together is judged in prepareSession,
        // once the whole line is known. The capture starts after this call, so just the warnings
        // of prepareSession are compared.
        getArgs(static_cast<int>(words.size()), argv.data());
        testing::internal::CaptureStderr();
        prepareSession();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings) << testing::PrintToString(c.words);
        EXPECT_FALSE(headlessFrames);
    }
    testsupport::resetGlobals();
}

// --fps takes a whole number of frames a second, 0 for no cap; the last one counts.
TEST(FrameRateOptionTest, TakesAWholeNumberFromZeroToTheHighestCap) {
    // "007" gives 7, so leading zeros are accepted and the number is read as decimal. In the last
    // row --fps is the value of -o, and the cap stays at its start value of 60.
    const struct {
        std::vector<std::string> words;
        int cap;
    } cases[] = {
        {{"--fps", "30"}, 30},
        {{"--fps", "0"}, 0},
        {{"--fps", "1000"}, 1000},
        {{"--fps", "007"}, 7},
        {{"--fps", "30", "-v1", "--fps", "144"}, 144},
        {{"-o", "--fps"}, 60}, // the objects file's name
    };
    for (const auto& c : cases) {
        testsupport::resetGlobals();
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "nimbrel");
        std::vector<char*> argv = testsupport::argvOf(words);
        testing::internal::CaptureStderr();
        getArgs(static_cast<int>(words.size()), argv.data());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // words[2] is the word after the first option, as the program name now stands at index 0.
        // Each row must hold at least two words for this to exist.
        EXPECT_EQ(frameRateCap, c.cap) << words[2];
    }
    testsupport::resetGlobals();
}

// gtest runs suites whose names end in DeathTest before the others, so the suffix should stay.
TEST(FrameRateOptionDeathTest, AnythingButSuchANumberStopsTheProgram) {
    // The messages are regular expressions. The first two rows match the whole stderr text from ^
    // to $, while the others match its end, from the refused word on. Four backslashes in the
    // source are two in the pattern and stand for one in the output, so the last row expects the
    // escape byte to be printed as the text \x1B.
    const struct {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {
        {{"--fps"}, "^Error: Option --fps needs a number of frames a second after it\n$"},
        {{"--fps", ""},
         "^Error: Option --fps needs a whole number of frames a second from 0 to 1000, not \"\"\n$"},
        {{"--fps", "-1"}, "not \"-1\"\n$"},
        {{"--fps", "1001"}, "not \"1001\"\n$"},
        {{"--fps", "99999999999999999999"}, "not \"99999999999999999999\"\n$"},
        {{"--fps", "6O"}, "not \"6O\"\n$"},
        {{"--fps", "60.5"}, "not \"60.5\"\n$"},
        {{"--fps", " 60"}, "not \" 60\"\n$"},
        {{"--fps", "\x1b]0;x\x07"}, "not \"\\\\x1B]0;x\\\\x07\"\n$"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "nimbrel");
        std::vector<char*> argv = testsupport::argvOf(words);
        // Passes only if the call ends the child process with code 1 and its stderr matches. A
        // getArgs that returned would fail the row.
        EXPECT_EXIT(getArgs(static_cast<int>(words.size()), argv.data()), ::testing::ExitedWithCode(1),
                    c.message)
            << words.back();
    }
}

// A session option without its name would quietly drop what the user asked for: it stops the program,
// and so does an empty name.
TEST(SessionOptionsDeathTest, ANameMissingAtTheEndOrEmptyStopsTheProgram) {
    // The noun in the message depends on the option, so each row gives the words expected after
    // "needs".
    const struct {
        const char* option;
        const char* what;
    } cases[] = {{"--record", "a name"},
                 {"--replay", "a name"},
                 {"--frames", "a name"},
                 {"--replay-speed", "a factor"},
                 {"--frame-rate", "a number"}};
    for (const auto& c : cases) {
        // The option has to be the last word here, so -v1 goes in front of it.
        std::vector<std::string> last = {"nimbrel", "-v1", c.option};
        std::vector<char*> argv = testsupport::argvOf(last);
        EXPECT_EXIT(getArgs(static_cast<int>(last.size()), argv.data()), ::testing::ExitedWithCode(1),
                    "^Error: Option " + std::string(c.option) + " needs " + c.what + " after it\n$")
            << c.option;
        // The -v1 after the empty word shows that the empty word counts as the value and is
        // refused; it is not skipped in favour of the next word.
        std::vector<std::string> empty = {"nimbrel", c.option, "", "-v1"};
        argv = testsupport::argvOf(empty);
        EXPECT_EXIT(getArgs(static_cast<int>(empty.size()), argv.data()), ::testing::ExitedWithCode(1),
                    "^Error: Option " + std::string(c.option) + " needs " + c.what + ", not an empty word\n$")
            << c.option;
    }
}

// The pace of a replay and the rate of its saved frames: every value in range is taken, "max" plays
// as fast as the machine draws, and anything else stops the program naming what was given.
// --replay-speed, --frame-rate and --fps read their numbers alike: plain digits, a point between
// digits for the replay's factor alone; no sign, blank, exponent, hex, inf or nan in any of them.
struct NumberCase {
    const char* text;
    bool speed; // taken by --replay-speed (a factor from 0.25 to 64)
    bool rate;  // taken by --frame-rate (a whole number from 1 to 1000)
    bool cap;   // taken by --fps (a whole number from 0 to 1000)
    // Compared only for the options whose flag is true, so rows that are refused everywhere hold
    // 0.0. Where rate or cap is true it must be a whole number, because the test casts it to int.
    double value;
};

const NumberCase NUMBER_CASES[] = {
    {"1", true, true, true, 1.0},
    {"60", true, true, true, 60.0},
    {"0030", true, true, true, 30.0},
    {"64", true, true, true, 64.0},
    {"1000", false, true, true, 1000.0},
    {"0", false, false, true, 0.0},
    {"0.25", true, false, false, 0.25},
    {"2.5", true, false, false, 2.5},
    {"64.00", true, false, false, 64.0},
    {"0.24", false, false, false, 0.0},
    {"64.01", false, false, false, 0.0},
    {"1001", false, false, false, 0.0},
    {"0x10", false, false, false, 0.0},
    {" 60", false, false, false, 0.0},
    {"60 ", false, false, false, 0.0},
    {"+4", false, false, false, 0.0},
    {"-1", false, false, false, 0.0},
    {"6e1", false, false, false, 0.0},
    {"6.4e1", false, false, false, 0.0},
    {"0x1p2", false, false, false, 0.0},
    {".5", false, false, false, 0.0},
    {"4.", false, false, false, 0.0},
    {"inf", false, false, false, 0.0},
    {"nan", false, false, false, 0.0},
    {"1e400", false, false, false, 0.0},
    {"fast", false, false, false, 0.0},
    {"2x", false, false, false, 0.0},
    {"99999999999999999999", false, false, false, 0.0},
    {"0.00000000000000000000000001", false, false, false, 0.0},
};

// Reads the line "nimbrel OPTION TEXT" from the settings as at start-up.
void readOption(const char* option, const char* text) {
    // The reset keeps a value from an earlier row from passing for the result of this one. Use
    // this only with text the option accepts, as refused text ends the test program itself.
    testsupport::resetGlobals();
    std::vector<std::string> words = {"nimbrel", option, text};
    std::vector<char*> argv = testsupport::argvOf(words);
    getArgs(static_cast<int>(words.size()), argv.data());
}

TEST(SessionOptionsTest, TheThreeNumberOptionsTakeTheSameForms) {
    for (const NumberCase& c : NUMBER_CASES) {
        if (c.speed) {
            readOption("--replay-speed", c.text);
            EXPECT_EQ(replaySpeed, c.value) << c.text;
            // Needed because "1" is also the default factor: replaySpeed would be 1.0 without the
            // option too, and just this tells that one was given.
            EXPECT_TRUE(replayPaceGiven());
        }
        if (c.rate) {
            readOption("--frame-rate", c.text);
            EXPECT_EQ(savedFrameRate, static_cast<int>(c.value)) << c.text;
            // Likewise for "60", which equals the default rate of saved frames.
            EXPECT_TRUE(frameRateGiven());
        }
        if (c.cap) {
            readOption("--fps", c.text);
            EXPECT_EQ(frameRateCap, static_cast<int>(c.value)) << c.text;
        }
    }
    readOption("--replay-speed", "max");
    // "max" is stored as 0.0, which cannot be mistaken for a factor because the lowest one
    // accepted is 0.25.
    EXPECT_EQ(replaySpeed, 0.0);
    testsupport::resetGlobals();
    EXPECT_EQ(replaySpeed, 1.0);
    EXPECT_EQ(savedFrameRate, 60);
    // The reset must also forget that a pace was given, not only put the factor back to 1.
    EXPECT_FALSE(replayPaceGiven());
}

TEST(SessionOptionsDeathTest, ANumberOutOfItsFormsOrRangeStopsTheProgram) {
    for (const NumberCase& c : NUMBER_CASES) {
        // Built anew for each row because the flags come from it. Each message is the start of a
        // pattern, up to the opening quote, and the refused text is added below; the point in 0.25
        // is escaped so that it matches only a point.
        const struct {
            bool taken;
            const char* option;
            std::string message;
        } options[] = {
            {c.speed, "--replay-speed",
             "^Error: --replay-speed takes a factor from 0\\.25 to 64, or max, not \""},
            {c.rate, "--frame-rate",
             "^Error: --frame-rate takes a whole number of frames a second from 1 to 1000, not \""},
            {c.cap, "--fps",
             "^Error: Option --fps needs a whole number of frames a second from 0 to 1000, not \""},
        };
        for (const auto& option : options) {
            // An accepted text would not end the child process, so that pair belongs to the test
            // above. The row "0.25", for example, is tried here with --frame-rate and --fps only.
            if (option.taken) {
                continue;
            }
            std::vector<std::string> words = {"nimbrel", option.option, c.text};
            std::vector<char*> argv = testsupport::argvOf(words);
            std::string text = c.text;
            // Puts a backslash before each point and plus sign, as the text becomes part of a
            // pattern: a bare point matches any character, and a bare plus would repeat the quote
            // before it. "6.4e1" finds the point at 1, becomes "6\.4e1" and goes on at 3. The step
            // of 2 passes both the backslash and the point; a step of 1 would find the same point
            // again without end. A row with another special character needs it added to the set.
            for (std::string::size_type at = 0; (at = text.find_first_of(".+", at)) != std::string::npos;
                 at += 2) {
                text.insert(at, "\\");
            }
            EXPECT_EXIT(getArgs(static_cast<int>(words.size()), argv.data()), ::testing::ExitedWithCode(1),
                        option.message + text + "\"\n$")
                << option.option << " " << c.text;
        }
    }
    // A word from the terminal is shown escaped.
    std::vector<std::string> words = {"nimbrel", "--frame-rate", "\x1b[2J"};
    std::vector<char*> argv = testsupport::argvOf(words);
    // The bracket is escaped in the pattern because a bare one would open a character set.
    EXPECT_EXIT(getArgs(static_cast<int>(words.size()), argv.data()), ::testing::ExitedWithCode(1),
                "not \"\\\\x1B\\[2J\"\n$");
}

} // namespace

namespace {

// "--" ends the options: nothing after it is read as one, by any of the readers of the line.
TEST(OptionsEndTest, NothingAfterADoubleDashIsAnOption) {
    // The expected number is the index of the first "--" that stands as an option, or the count of
    // words if there is none. "-v2 -- -- -v1" therefore gives 2, while in "-o -- -v1" the "--" is
    // a file name and the result is the full count, 4.
    const struct {
        std::vector<std::string> words;
        int end;
    } cases[] = {
        {{"nimbrel"}, 1},
        {{"nimbrel", "-v1"}, 2},
        {{"nimbrel", "--", "-v1"}, 1},
        {{"nimbrel", "-v2", "--", "--", "-v1"}, 2},
        {{"nimbrel", "-o", "--", "-v1"}, 4}, // the objects file's name
        {{"nimbrel", "--fps", "30", "--"}, 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = c.words;
        std::vector<char*> argv = testsupport::argvOf(words);
        EXPECT_EQ(optionsEnd(static_cast<int>(words.size()), argv.data()), c.end) << words.size();
    }
    testsupport::resetGlobals();
    // Both sides of the "--" hold a version option. The result must be 2, from the one before it,
    // and each word after it gets a warning of its own.
    std::vector<std::string> words = {"nimbrel", "-v2", "--", "-v1", "--check"};
    std::vector<char*> argv = testsupport::argvOf(words);
    // The early search for --check has to stop at the "--" just as getArgs does, or the program
    // would start a check that getArgs then ignores.
    EXPECT_FALSE(checkOptionGiven(static_cast<int>(words.size()), argv.data()));
    testing::internal::CaptureStderr();
    getArgs(static_cast<int>(words.size()), argv.data());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: \"-v1\" ignored: the program reads no words after --\n"
              "Warning: \"--check\" ignored: the program reads no words after --\n");
    EXPECT_EQ(getVersion(), 2);
    EXPECT_FALSE(checkReplay);
}

// A check never starts GLUT, so GLUT's options are taken out as GLUT would take them.
TEST(OptionsEndTest, GlutsOptionsAndTheirValuesAreTakenOut) {
    // Unlike the other readers, this one does not treat the word after -o as protected: "-o
    // -iconic" loses -iconic. Words after "--" stay, and a -geometry at the end goes even though
    // its value is lacking.
    const struct {
        std::vector<std::string> words;
        std::vector<std::string> left;
    } cases[] = {
        {{"nimbrel", "-geometry", "100x100", "-display", ":0", "-iconic", "-v1"}, {"nimbrel", "-v1"}},
        {{"nimbrel", "-direct", "-indirect", "-gldebug", "-sync", "--check"}, {"nimbrel", "--check"}},
        // GLUT takes its options wherever they stand, also after "-o", and a last "-geometry".
        {{"nimbrel", "-o", "-iconic", "-geometry"}, {"nimbrel", "-o"}},
        {{"nimbrel", "--", "-iconic"}, {"nimbrel", "--", "-iconic"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = c.words;
        std::vector<char*> argv = testsupport::argvOf(words);
        // Has to be a variable, as the call lowers it to the number of words left.
        int argc = static_cast<int>(words.size());
        removeWindowSystemOptions(argc, argv.data());
        // argv keeps its old length, so only the first argc entries count. In the first row seven
        // words shrink to two, and the entries from index 2 on no longer belong to the line.
        std::vector<std::string> left(argv.begin(), argv.begin() + argc);
        EXPECT_EQ(left, c.left) << c.words.size();
        // The shortened list must end in a null pointer like the argv of main, for code that reads
        // up to the null and not by the count.
        EXPECT_EQ(argv[argc], nullptr);
    }
}

} // namespace
