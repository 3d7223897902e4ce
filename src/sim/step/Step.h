#pragma once
// One frame of the scene: the step that the frame loop, a replay, the tests and the benchmarks all
// advance the scene by, and the state of a frame captured into one value that can be put back.

#include "scene/Camera.h"
#include "sim/Balloon.h"

#include <cstdint>

class World;
class ObjectSet;

/// What the frame step works on: the scene and the three values of the viewer's that the step
/// reads and a frame state holds (the speed factor, the pause and the help overlay). The program
/// binds its globals once, at start-up (bindStepScene); every pointer must be set.
struct StepScene {
    World* world = nullptr;
    Balloon* balloon = nullptr;
    ObjectSet* objects = nullptr;
    Camera* camera = nullptr;
    double* speedupFactor = nullptr;
    bool* isPaused = nullptr;
    bool* overlayShown = nullptr;
};

/// Hands the step the scene it works on from now on.
void bindStepScene(const StepScene& scene);
/// The scene the step works on; fatal when none has been bound.
const StepScene& steppedScene();

/// Longest step that the simulation takes at once, in seconds: a longer frame is taken in equal
/// sub-steps no longer than this.
constexpr double MAX_TIME_STEP = 0.1;

/// Longest measured step that a frame takes, in seconds; a longer one (a stall: the window dragged,
/// the machine busy) is cut to it. MAX_TIME_STEP unless the frame cap (frames a second, 0 for none)
/// is below 20: then two of its frame periods, so that the cap changes only how often the scene
/// is drawn, never how fast it moves.
double frameStepLimitForCap(int frameRateCap);
/// The limit that stepScene applies: frameStepLimitForCap of the program's cap; a replay sets the
/// one its recording was made with (MAX_TIME_STEP for recordings of formats 1 and 2).
extern double frameStepLimit;

/// Simulated seconds after which a balloon fallen through the board is put back at its start.
constexpr double FALL_RESPAWN_SECONDS = 2.0;
/// What the window says when it does.
constexpr const char* FELL_THROUGH_NOTICE = "The balloon fell through the board - back at the start";
/// Whether a balloon that is wholly below the board and falling is put back at its start
/// FALL_RESPAWN_SECONDS later (true); recordings made before that rule replay without it.
extern bool fallRespawnRule;
/// Called once such a balloon has been put back, for the window to say so (FELL_THROUGH_NOTICE);
/// none unless set.
extern void (*fellThroughHook)();

/// Equal sub-steps that one frame's simulated step is cut into at a speed factor:
/// ceil(factor) above 1, so that no sub-step is longer than the measured one; 1 otherwise.
int subStepCount(double speedup);

/// Everything one frame reads and changes: the balloon, the camera with its zoom counters, the
/// version mode, the speed factor, the pause, the help overlay and the number of frames stepped.
/// Restoring a captured state and stepping gives exactly the frame that followed the capture.
struct FrameState {
    Balloon balloon;
    Camera camera;
    int zoomInCount = 0;
    int zoomOutCount = 0;
    int version = 3;
    double speedupFactor = 1.0;
    bool isPaused = false;
    bool overlayShown = false;
    /// Frames stepped since start-up.
    long long frameNumber = 0;
    /// Simulated seconds that the balloon has been wholly below the board and falling; negative
    /// while it is not (and always under the rule of old recordings).
    double fallenFor = -1.0;
};

/// The frame state as the bound scene holds it now.
FrameState captureFrameState();
/// Puts a captured state back into the bound scene.
void restoreFrameState(const FrameState& state);
/// Whether two states are the same bit for bit (a NaN equals the same NaN).
bool sameFrameState(const FrameState& a, const FrameState& b);

/// The checksum of a state that a recording keeps and a replay compares: CRC-32 of every field
/// but overlayShown (and fallenFor while it is negative, so that recordings made before the
/// fall-through rule keep their checksums), which only decides whether the help text is drawn over the frame
/// and which the viewer of a replay may toggle without the replay going astray.
std::uint32_t frameStateChecksum(const FrameState& state);

/// Advances the scene by one frame for a measured step in seconds: the step is limited to
/// frameStepLimit and, unless paused, cut into equal sub-steps of at most MAX_TIME_STEP, each
/// scaled by speedupFactor and run as subStepCount equal sub-steps of collisions and motion; a
/// balloon whose centre has left the sky box, or is caught inside the solid board, is put back at
/// its start at rest, and so is one that has been wholly below the board and falling for
/// FALL_RESPAWN_SECONDS of simulated time (fallRespawnRule), which fellThroughHook is told; the
/// camera follows the balloon and zooms, even while paused. Unless paused, the state before the
/// frame is kept for stepping back and the frame is counted; a paused frame only moves the camera
/// and keeps its number.
void stepScene(double measuredStep);

/// Frames stepped since start-up (or since the state last restored was captured).
long long frameNumber();

/// The step in seconds that "." takes: the measured step of the last frame, or 1/60 s before any.
double singleStep();
/// Steps exactly one frame of singleStep() with the balloon moving, then leaves the pause as it was.
void stepOneFrame();
/// Puts back the state from before the newest kept frame, keeping the pause and the help overlay
/// as they are now; false (and nothing changes) when no frame is kept.
bool stepBackOneFrame();
/// Frames that stepBackOneFrame can still go back.
int framesKept();
/// Forgets the kept frames and the last step, as at start-up.
void clearFrameHistory();
/// Puts the step's own state back as at start-up: no frame kept, none counted, no step measured.
void resetStepState();
