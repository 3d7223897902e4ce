#pragma once
// The program's settings, its command line and its usage banner.

#include <functional>
#include <string>

extern int winWidth;
extern int winHeight;
/// Load the sky-box textures at start.
extern bool doSkyBox;
/// Animation speed factor; '+' and '-' scale it.
extern double speedupFactor;
/// Freezes the balloon while the camera and the drawing go on.
extern bool isPaused;
extern bool doFullScreen;
/// Whether the help overlay is drawn; off at start, "h" toggles it.
extern bool overlayShown;
/// Left button held: mouse motion steers the camera.
extern bool mouseCameraCtl;
extern int mouseOldX;
extern int mouseOldY;
extern int mouseNewX;
extern int mouseNewY;

/// First element of the window title.
extern const std::string COURSE;
/// Path of the objects file; "-o" replaces it.
extern std::string obstFileName;
/// "-o" named the objects file: it is opened as given, never looked for elsewhere.
extern bool obstFileFromOption;
/// Base name of the sky-box images.
extern std::string textureSkyBoxName;
/// The window title, rebuilt every frame.
extern std::string windowTitle;

/// "--record FILE": the session is written to this file as it runs; empty when not recording.
extern std::string recordFileName;
/// "--replay FILE": the session is played back from this file; empty when not replaying.
extern std::string replayFileName;
/// "--frames DIR" (with --replay): every replayed frame is saved into this folder; empty if not.
extern std::string framesDirName;
/// "--exit-at-end" (with --replay): the program ends as soon as the replay is over.
extern bool exitAtEnd;
/// "--check" (with --replay): the recording is stepped and checked with no window, then the
/// program ends.
extern bool checkReplay;
/// "--gui-errors": a fatal start-up error is shown in the window too, as a menu start needs.
extern bool guiErrors;
/// "--headless" (with --replay and --frames): the frames are drawn off-screen with no window
/// system even where a display is at hand, as they are where none is.
extern bool headlessFrames;
/// Slowest and fastest "--replay-speed" factors.
constexpr double MIN_REPLAY_SPEED = 0.25;
constexpr double MAX_REPLAY_SPEED = 64.0;
/// "--replay-speed F" (with --replay): the replay shows each frame when F times its recorded
/// time has come (1 unless given); 0 for "max", as fast as the machine draws.
extern double replaySpeed;
/// Frames a second of recorded time that "--frames" saves unless "--frame-rate" says otherwise,
/// and the most it takes.
constexpr int DEFAULT_SAVED_FRAME_RATE = 60;
constexpr int MAX_SAVED_FRAME_RATE = 1000;
/// "--frame-rate N" (with --frames): the frames saved a second of recorded time.
extern int savedFrameRate;
/// Whether "--replay-speed" or "--frame-rate" was given, for the warning when they are not used.
bool replayPaceGiven();
bool frameRateGiven();
/// Back to a replay at the recorded pace and frames saved at the default rate, neither option given.
void resetReplayPace();
/// Every setting back to its value at start-up, as before the command line is read.
void resetSettings();
/// Frames a second that the frame loop draws at most when nothing else paces it.
constexpr int DEFAULT_FRAME_RATE_CAP = 60;
/// Highest cap that "--fps" takes.
constexpr int MAX_FRAME_RATE_CAP = 1000;
/// "--fps N": the frame loop draws at most N frames a second; 0 draws as fast as it can.
extern int frameRateCap;

/// The program's release, which --version prints.
constexpr const char* PROGRAM_VERSION = "1.0.0";

/// Answers the options that ask about the program instead of running it, looked for before GLUT
/// and the display are touched: "-h" and "--help" print the usage banner (showing the version
/// that "-v1", "-v2" or "-v3" on the same line choose) followed by the options and inputs the
/// banner leaves out, and a closing rule; "--version" prints "Nimbrel " and
/// PROGRAM_VERSION on one line; the first of them on the line is answered. The word after "-o",
/// "-display" or "-geometry" is that option's value, never one of these. Returns whether one was
/// answered; the program then ends with status 0.
bool answerInfoOption(int argc, char** argv);
/// Whether "--check" is on the command line (the word after an option that takes a value is that
/// value, never the option): looked for before GLUT, which a check never starts.
bool checkOptionGiven(int argc, char** argv);
/// Where the options end: the index of the first "--" (the word after an option that takes a
/// value is that value), or argc. The program takes no words but options, so every word after
/// "--" is reported and ignored, never read as an option, by getArgs and by GLUT alike.
int optionsEnd(int argc, char** argv);
/// Hands take only the words before "--" (as its own argc and argv, which it may shorten, as GLUT
/// takes out its options), then puts the words from "--" on back after what it left.
void withOptionsOnly(int& argc, char** argv, const std::function<void(int&, char**)>& take);
/// Takes GLUT's own options out of argc and argv, as GLUT itself does when it starts: "-display"
/// and "-geometry" with the word after each, "-iconic", "-direct", "-indirect", "-gldebug" and
/// "-sync", up to "--". For a check of a recording, which never starts GLUT.
void removeWindowSystemOptions(int& argc, char** argv);
/// Whether the option name is on the command line as an option (the word after an option that
/// takes a value is that value, never an option) before "--", looked for before GLUT starts.
bool optionGiven(int argc, char** argv, const char* name);
/// Reads "-o <file>", "-v1", "-v2", "-v3", "--record <file>", "--replay <file>", "--frames <dir>",
/// "--exit-at-end", "--check", "--gui-errors", "--headless" and "--fps <n>"; anything else is reported and
/// ignored. One of the three that need a name, given last without one, and "--fps" without a whole
/// number from 0 to MAX_FRAME_RATE_CAP after it, stop the program.
void getArgs(int argc, char** argv);
/// Prints the usage banner (with the current version and the program's name) to standard output.
void outputOptions(char** argv);
