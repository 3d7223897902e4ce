#include "app/Settings.h"

#include "app/window/WindowGeometry.h"
#include "base/Escape.h"
#include "base/Utilities.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {
// The data files looked for where no option names others.
const char* const DEFAULT_OBSTACLES_FILE = "Resources/objects.txt";
const char* const DEFAULT_SKY_IMAGE = "Resources/skybox-clouds";
} // namespace

int winWidth = START_WINDOW.width;
int winHeight = START_WINDOW.height;
bool doSkyBox = true;
// Frame states save and restore this together with isPaused and overlayShown. At 1.0 a frame is
// simulated in one sub-step; 2.5 would cut it into three.
double speedupFactor = 1.0;
bool isPaused = false;
bool doFullScreen = false;
bool overlayShown = false;
bool mouseCameraCtl = false;
int mouseOldX = 0;
int mouseOldY = 0;
int mouseNewX = 0;
int mouseNewY = 0;

const std::string COURSE = "Tevrin";
std::string obstFileName = DEFAULT_OBSTACLES_FILE;
bool obstFileFromOption = false;
std::string textureSkyBoxName = DEFAULT_SKY_IMAGE;
std::string windowTitle;
std::string recordFileName;
std::string replayFileName;
std::string framesDirName;
bool exitAtEnd = false;
bool checkReplay = false;
bool guiErrors = false;
bool headlessFrames = false;
double replaySpeed = 1.0;
int savedFrameRate = DEFAULT_SAVED_FRAME_RATE;
int frameRateCap = DEFAULT_FRAME_RATE_CAP;

namespace {
// The program's options that name a file or a folder in the next word, besides "-o".
struct NamedOption {
    const char* name;
    std::string* value;
    // What the next word holds, for the message when it is missing.
    const char* what;
};
// The words given after --replay-speed and --frame-rate, read once the line is taken in.
struct OptionWords {
    std::string replaySpeedText;
    std::string frameRateText;
};
OptionWords words;
const NamedOption NAMED_OPTIONS[] = {
    {"--record", &recordFileName, "a name"},
    {"--replay", &replayFileName, "a name"},
    {"--frames", &framesDirName, "a name"},
    {"--replay-speed", &words.replaySpeedText, "a factor"},
    {"--frame-rate", &words.frameRateText, "a number"},
};

// The one reader of the numbers the options take: plain decimal digits, with a point and more
// digits where fractions are allowed, nothing else (no sign, no blank, no exponent, no hex, no
// inf or nan), so that every option takes the same forms. Sets value; false for anything else.
bool readOptionNumber(const std::string& text, bool fractions, double& value) {
    const std::size_t whole = text.find_first_not_of("0123456789");
    std::size_t end = whole == std::string::npos ? text.size() : whole;
    // A point stands between digits: "0.5", never ".5" or "4.".
    if (fractions && end != 0 && end < text.size() && text[end] == '.') {
        const std::size_t after = text.find_first_not_of("0123456789", end + 1);
        const std::size_t fractionEnd = after == std::string::npos ? text.size() : after;
        end = fractionEnd > end + 1 ? fractionEnd : end;
    }
    // Seventeen characters say more than a double holds; the options' bounds are far below.
    if (end == 0 || end != text.size() || text.size() > 16) {
        return false;
    }
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

// "--replay-speed F": a factor from MIN_REPLAY_SPEED to MAX_REPLAY_SPEED, or "max" (0).
void readReplaySpeed() {
    if (words.replaySpeedText.empty()) {
        return;
    }
    if (words.replaySpeedText == "max") {
        replaySpeed = 0.0;
        return;
    }
    double factor = 0.0;
    if (!readOptionNumber(words.replaySpeedText, true, factor) ||
        !(factor >= MIN_REPLAY_SPEED && factor <= MAX_REPLAY_SPEED)) {
        error("--replay-speed takes a factor from 0.25 to 64, or max, not \"" +
                  escapeBytes(words.replaySpeedText) + "\"",
              true);
    }
    replaySpeed = factor;
}

// "--frame-rate N": a whole number of frames a second from 1 to MAX_SAVED_FRAME_RATE.
void readFrameRate() {
    if (words.frameRateText.empty()) {
        return;
    }
    double rate = 0.0;
    if (!readOptionNumber(words.frameRateText, false, rate) || rate < 1 || rate > MAX_SAVED_FRAME_RATE) {
        error("--frame-rate takes a whole number of frames a second from 1 to " +
                  std::to_string(MAX_SAVED_FRAME_RATE) + ", not \"" + escapeBytes(words.frameRateText) + "\"",
              true);
    }
    savedFrameRate = static_cast<int>(rate);
}

// Options whose value is the next word: the program's own and GLUT's two that take one.
bool takesValue(const char* arg) {
    for (const NamedOption& option : NAMED_OPTIONS) {
        if (std::strcmp(arg, option.name) == 0) {
            return true;
        }
    }
    return std::strcmp(arg, "-o") == 0 || std::strcmp(arg, "-display") == 0 ||
           std::strcmp(arg, "-geometry") == 0 || std::strcmp(arg, "--fps") == 0;
}

// The value of "--fps": a whole number from 0 to MAX_FRAME_RATE_CAP, in plain digits; anything
// else stops the program, since running at another rate than asked would hide the mistake.
int frameRateCapOption(const char* text) {
    double value = 0.0;
    if (!readOptionNumber(text, false, value) || value > MAX_FRAME_RATE_CAP) {
        error("Option --fps needs a whole number of frames a second from 0 to " +
                  std::to_string(MAX_FRAME_RATE_CAP) + ", not \"" + escapeBytes(text) + "\"",
              true);
    }
    return static_cast<int>(value);
}

// GLUT's options that stand alone; "-display" and "-geometry" take the word after them.
bool isWindowSystemFlag(const char* arg) {
    for (const char* flag : {"-iconic", "-direct", "-indirect", "-gldebug", "-sync"}) {
        if (std::strcmp(arg, flag) == 0) {
            return true;
        }
    }
    return false;
}

// The words after "--", which end the options: each is said to be ignored.
void reportWordsAfterOptions(int from, int argc, char** argv) {
    for (int i = from + 1; i < argc; ++i) {
        error("\"" + escapeBytes(argv[i]) + "\" ignored: the program reads no words after --", false);
    }
}

// Takes the value of a named option at argv[i], stepping i over it; false if arg is none of them.
// A name missing at the end of the line stops the program: going on would drop what was asked for.
bool readNamedOption(int argc, char** argv, int& i) {
    for (const NamedOption& option : NAMED_OPTIONS) {
        if (std::strcmp(argv[i], option.name) != 0) {
            continue;
        }
        if (i + 1 >= argc) {
            error(std::string("Option ") + option.name + " needs " + option.what + " after it", true);
        }
        ++i;
        // An empty word would drop the option without a word said.
        if (argv[i][0] == '\0') {
            error(std::string("Option ") + option.name + " needs " + option.what + ", not an empty word",
                  true);
        }
        *option.value = argv[i];
        return true;
    }
    return false;
}

// What --help adds after the banner: the options and inputs that the banner leaves out.
void outputMoreHelp() {
    std::cout << "More options:\n"
              << "    -h, --help\n"
              << "           Print this help and end\n"
              << "    --version\n"
              << "           Print the program's version and end\n"
              << "    -geometry WxH+X+Y\n"
              << "           The window's size and place (Default: 800x600+100+100)\n"
              << "    --record FILE\n"
              << "           Write the session to FILE as it runs\n"
              << "    --replay FILE\n"
              << "           Play a session back from FILE\n"
              << "    --replay-speed F\n"
              << "           With --replay: play F times as fast as recorded, 0.25 to 64, or\n"
              << "           with max as fast as the machine draws (Default: 1)\n"
              << "    --frames DIR\n"
              << "           With --replay: save the picture at every 1/N s of recorded time\n"
              << "           into DIR, as fast as the machine draws\n"
              << "    --frame-rate N\n"
              << "           With --frames: N, the frames saved a second, 1 to 1000 (Default: 60)\n"
              << "    --exit-at-end\n"
              << "           With --replay: end the program when the replay is over\n"
              << "    --check\n"
              << "           With --replay: step every frame and compare every checksum, with no\n"
              << "           window and no display, then end\n"
              << "    --headless\n"
              << "           With --replay and --frames: draw the frames with no window and no\n"
              << "           X server, as with no display (Linux only)\n"
              << "    --gui-errors\n"
              << "           Show a fatal start-up error in the window too\n"
              << "    --fps N\n"
              << "           Draw at most N frames a second, 0 as fast as it can (Default: 60)\n"
              << "More inputs:\n"
              << "    '0': back to normal animation speed\n"
              << "    space: pause/go on\n"
              << "    '.': one frame forward while paused\n"
              << "    ',': one frame back while paused\n"
              << "    'r': put the balloon back at its start\n"
              << "    'h': show/hide the help panel\n"
              << "    F12: save the frame as nimbrel-0001.png, ... in the working folder\n"
              << "    mouse wheel: zoom camera in/out\n"
              << "    right mouse button: boost the balloon upwards\n"
              << "\n"
              << std::string(71, '-') << "\n";
    std::cout.flush();
}
} // namespace

void resetReplayPace() {
    words = OptionWords();
    replaySpeed = 1.0;
    savedFrameRate = DEFAULT_SAVED_FRAME_RATE;
}

void resetSettings() {
    // The same values as the definitions above, which a new setting adds here too.
    winWidth = START_WINDOW.width;
    winHeight = START_WINDOW.height;
    doSkyBox = true;
    speedupFactor = 1.0;
    isPaused = false;
    doFullScreen = false;
    overlayShown = false;
    mouseCameraCtl = false;
    mouseOldX = mouseOldY = mouseNewX = mouseNewY = 0;
    obstFileName = DEFAULT_OBSTACLES_FILE;
    obstFileFromOption = false;
    textureSkyBoxName = DEFAULT_SKY_IMAGE;
    windowTitle.clear();
    recordFileName.clear();
    replayFileName.clear();
    framesDirName.clear();
    exitAtEnd = false;
    checkReplay = false;
    guiErrors = false;
    headlessFrames = false;
    resetReplayPace();
    frameRateCap = DEFAULT_FRAME_RATE_CAP;
}

bool replayPaceGiven() { return !words.replaySpeedText.empty(); }
bool frameRateGiven() { return !words.frameRateText.empty(); }

namespace {
// The index of the first word that is the option (never the value of one before it), or argc.
int findOption(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i) {
        if (takesValue(argv[i])) {
            ++i;
        } else if (std::strcmp(argv[i], option) == 0) {
            return i;
        }
    }
    return argc;
}
} // namespace

int optionsEnd(int argc, char** argv) { return findOption(argc, argv, "--"); }

void withOptionsOnly(int& argc, char** argv, const std::function<void(int&, char**)>& take) {
    const int end = optionsEnd(argc, argv);
    int left = end;
    take(left, argv);
    for (int i = end; i <= argc; ++i) {
        argv[left + i - end] = argv[i];
    }
    argc = left + argc - end;
}

void removeWindowSystemOptions(int& argc, char** argv) {
    const int end = optionsEnd(argc, argv);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const bool glutValue =
            std::strcmp(argv[i], "-display") == 0 || std::strcmp(argv[i], "-geometry") == 0;
        if (i < end && glutValue) {
            ++i;
        } else if (!(i < end && isWindowSystemFlag(argv[i]))) {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
}

bool checkOptionGiven(int argc, char** argv) {
    const int end = optionsEnd(argc, argv);
    return findOption(end, argv, "--check") < end;
}

bool optionGiven(int argc, char** argv, const char* name) {
    const int end = optionsEnd(argc, argv);
    for (int i = 1; i < end; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return true;
        }
        if (takesValue(argv[i])) {
            ++i;
        }
    }
    return false;
}

bool answerInfoOption(int argc, char** argv) {
    int version = getVersion();
    const char* request = nullptr;
    argc = optionsEnd(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (takesValue(arg)) {
            ++i;
        } else if (std::strcmp(arg, "-v1") == 0 || std::strcmp(arg, "-v2") == 0 ||
                   std::strcmp(arg, "-v3") == 0) {
            version = arg[2] - '0';
        } else if (request == nullptr && (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0 ||
                                          std::strcmp(arg, "--version") == 0)) {
            request = arg;
        }
    }
    if (request == nullptr) {
        return false;
    }
    if (std::strcmp(request, "--version") == 0) {
        std::cout << "Nimbrel " << PROGRAM_VERSION << std::endl;
    } else {
        setVersion(version);
        outputOptions(argv);
        outputMoreHelp();
    }
    return true;
}

namespace {
// "-v 2", both words refused, was meant as "-v2": the line after their warnings says so.
void hintJoinedVersion(const char* refusedBefore, const char* arg) {
    const bool versionDigit = arg[0] >= '1' && arg[0] <= '3' && arg[1] == '\0';
    if (refusedBefore != nullptr && std::strcmp(refusedBefore, "-v") == 0 && versionDigit) {
        std::cerr << "Did you mean -v" << arg
                  << "? The version options are written without a space: -v1, -v2, -v3\n";
    }
}
} // namespace

void getArgs(int argc, char** argv) {
    if (argc <= 1) {
        return;
    }
    const int end = optionsEnd(argc, argv);
    reportWordsAfterOptions(end, argc, argv);
    // The argument before this one, when it was refused too.
    const char* refusedBefore = nullptr;
    for (int i = 1; i < end; ++i) {
        const char* arg = argv[i];
        const char* refusedJustBefore = refusedBefore;
        refusedBefore = nullptr;
        if (std::strcmp(arg, "-o") == 0) {
            if (i + 1 >= end) {
                // Nothing follows: keep the default rather than read past the argument list.
                error("Option -o needs a file name; keeping " + obstFileName, false);
                break;
            }
            ++i;
            obstFileName = argv[i];
            obstFileFromOption = true;
        } else if (std::strcmp(arg, "-v1") == 0) {
            setVersion(1);
        } else if (std::strcmp(arg, "-v2") == 0) {
            setVersion(2);
        } else if (std::strcmp(arg, "-v3") == 0) {
            setVersion(3);
        } else if (std::strcmp(arg, "--exit-at-end") == 0) {
            exitAtEnd = true;
        } else if (std::strcmp(arg, "--check") == 0) {
            checkReplay = true;
        } else if (std::strcmp(arg, "--gui-errors") == 0) {
            guiErrors = true;
        } else if (std::strcmp(arg, "--headless") == 0) {
            headlessFrames = true;
        } else if (std::strcmp(arg, "--fps") == 0) {
            if (i + 1 >= end) {
                error("Option --fps needs a number of frames a second after it", true);
            }
            ++i;
            frameRateCap = frameRateCapOption(argv[i]);
        } else if (readNamedOption(end, argv, i)) {
            continue;
        } else {
            std::cerr << "Option: " << arg << "\n";
            error("Illegal input option ignored", false);
            // The line above stays as it always was; this one says which word it was, with any
            // byte that is no text escaped, and where the options are listed.
            std::cerr << "Option not understood: \"" << escapeBytes(arg) << "\" (--help lists the options)\n";
            hintJoinedVersion(refusedJustBefore, arg);
            refusedBefore = arg;
        }
    }
    readReplaySpeed();
    readFrameRate();
}

void outputOptions(char** argv) {
    // As wide as the closing rule in outputMoreHelp, which continues directly below this banner.
    const std::string rule(71, '-');
    const char* versionLine = "Tevrin Nimbrel(v3)";
    if (getVersion() == 1) {
        versionLine = "Tevrin Nimbrel(v1)";
    } else if (getVersion() == 2) {
        versionLine = "Tevrin Nimbrel(v2)";
    }
    std::cout << "\n"
              << rule << "\n"
              << versionLine << "\n"
              << "Usage:\n"
              << "       " << argv[0] << " [-o <filename>] [-v1/-v2/-v3]\n"
              << "Where:\n"
              << "    -o <filename>\n"
              << "           Read objects from the given filename\n"
              << "           (Default: objects.txt)\n"
              << "    -v1/-v2/-v3\n"
              << "           Run version 1/2/3 mode\n"
              << "Inputs:\n"
              << "    \n"
              << "  Camera:\n"
              << "    Drag mouse to rotate camera\n"
              << "    '1/2/3': switch to version 1/2/3\n"
              << "    'o/i':zoom camera out/in\n"
              << "    'u/y': move camera up/down (same as mouse drag up/down)\n"
              << "    'f': toggle full screen\n"
              << "  Balloon:\n"
              << "    'd' or UP arrow: move goal direction forwards\n"
              << "    'c' or DOWN arrow: move goal direction backwards\n"
              << "    'x' or LEFT arrow: turn goal to the left\n"
              << "    'v' or RIGHT arrow: turn goal to the right\n"
              << "  Other:\n"
              << "    '+'/'-': increase/decrease animation speed\n"
              << "    'q' or 'ESC': quit\n"
              << "\n"
              << rule << "\n";
    // Pushes the text out now, even when standard output is a buffered pipe, since main goes on
    // into the window loop.
    std::cout.flush();
}
