// How many layers of fill one of the program's frames costs: sets the scene up as the program
// does and runs it as the frame-rate measurement does (a few hundred frames in version 3, in
// which the camera zooms in and the balloon comes to rest, then a while in each version), then
// draws one frame with the program's own drawScene inside a fragment-invocation query and
// divides the count by the window's pixels. Fragments that fail the depth test are counted too:
// llvmpipe tests depth in the fragment program, so they cost nearly as much. A full-window quad
// is measured the same way first, as the scale (it should read 1).
// With --dump it also writes each version's frame as PREFIX-v<N>.png, and one early frame of the
// warm-up as PREFIX-early.png: the run is deterministic (fixed steps of 1/60 s, no clock), so two
// builds can be compared pixel for pixel. With --time N it then draws and shows N frames per
// version and reports per frame the wall time, the CPU time of the program's own thread and that
// of the whole process with llvmpipe's threads (the CPU times hold up on a busy machine, where the
// wall time does not).
//
// With --objects FILE the obstacles are read from FILE instead of the default scene's, and with
// --version V only version V is counted, written and timed (the warm-up is the same). With
// --warmup N the camera is let close in for N frames only (and no version settles after it): a
// small N measures the far view at the start, with the whole crowd in view.
//
// Usage: nimbrel_frame_probe [--size WxH] [--dump PREFIX] [--time N] [--objects FILE] [--version V]
//        [--warmup N]
// (run in the build folder). Prints one line per version: "v<N> layers <fragments per pixel> passed
// <depth-passed per pixel>", and with --time "v<N> wall_ms <t> thread_cpu_ms <t> process_cpu_ms <t>" (per
// frame).

// The probe is also built into earlier trees to measure beside (bench/scripts/build-baseline.sh):
// it finds the headers where each tree keeps them. Trees from before the shell's folders by
// concern keep the display and the screenshots in app/, and have neither the program's own window
// (a plain GLUT window then), its frame cap nor a frame step bound to the scene.
#if __has_include("app/ui/Display.h")
#include "app/ui/Display.h"
#include "app/ui/Screenshot.h"
#else
#include "app/Display.h"
#include "app/Screenshot.h"
#endif
#if __has_include("app/window/ProgramWindow.h")
#include "app/window/ProgramWindow.h"
#define PROBE_HAS_PROGRAM_WINDOW 1
#endif
#if __has_include("sim/step/Step.h")
#include "sim/step/Step.h"
#define PROBE_BINDS_STEP_SCENE 1
#endif
#include "app/FrameLoop.h"
#include "app/Scene.h"
#include "app/Settings.h"
#include "base/Utilities.h"
// Trees with the renderer door draw through it, and hand the display pass its scene.
#if __has_include("render/fixed/FixedRenderer.h")
#include "render/fixed/FixedRenderer.h"
#define PROBE_HAS_RENDERER 1
#endif

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

/// GL_ARB_pipeline_statistics_query's count of fragment shader runs.
constexpr GLenum FRAGMENT_SHADER_INVOCATIONS = 0x82F4;
/// The count of primitives that leave the geometry stage (GL 3.0).
constexpr GLenum PRIMITIVES_GENERATED = 0x8C87;
/// Frames run in version 3 before anything is counted, at 60 frames per second, unless --warmup
/// says otherwise.
constexpr int WARMUP_FRAMES = 400;
/// The warm-up frame that --dump also writes out.
constexpr int EARLY_FRAME = 30;
/// Frames run in each version before its frame is counted.
constexpr int SETTLE_FRAMES = 120;
/// Of those, the last ones also drawn.
constexpr int DRAWN_BEFORE_COUNT = 30;

using GenQueries = void (*)(GLsizei, GLuint*);
using BeginQuery = void (*)(GLenum, GLuint);
using EndQuery = void (*)(GLenum);
using GetQueryResult = void (*)(GLuint, GLenum, GLuint64*);

GenQueries genQueries;
BeginQuery beginQuery;
EndQuery endQuery;
GetQueryResult getQueryResult;

double seconds(clockid_t clock) {
    timespec ts;
    clock_gettime(clock, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

template <typename F> F lookUp(const char* name) {
    return reinterpret_cast<F>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

struct Counts {
    double fragments;
    double passed;
    /// Primitives sent, whole (not per pixel).
    double primitives;
};

/// Fragments shaded and fragments that passed the depth test while draw ran, per window pixel.
template <typename Draw> Counts countPerPixel(Draw draw) {
    GLuint queries[3];
    genQueries(3, queries);
    beginQuery(FRAGMENT_SHADER_INVOCATIONS, queries[0]);
    beginQuery(GL_SAMPLES_PASSED, queries[1]);
    beginQuery(PRIMITIVES_GENERATED, queries[2]);
    draw();
    endQuery(PRIMITIVES_GENERATED);
    endQuery(GL_SAMPLES_PASSED);
    endQuery(FRAGMENT_SHADER_INVOCATIONS);
    GLuint64 fragments = 0, passed = 0, primitives = 0;
    getQueryResult(queries[0], GL_QUERY_RESULT, &fragments);
    getQueryResult(queries[1], GL_QUERY_RESULT, &passed);
    getQueryResult(queries[2], GL_QUERY_RESULT, &primitives);
    const double pixels = static_cast<double>(winWidth) * winHeight;
    return {fragments / pixels, passed / pixels, static_cast<double>(primitives)};
}

void fullWindowQuad() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(1, -1);
    glVertex2f(1, 1);
    glVertex2f(-1, 1);
    glEnd();
    glEnable(GL_LIGHTING);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

#ifdef PROBE_HAS_PROGRAM_WINDOW
// The program's window is told whether its swaps follow the screen's refresh where
// createProgramWindow takes that as a second argument; in older trees it reads the frame cap.
template <class Create> auto createUncappedWindow(Create create, int) -> decltype(create("", false), void()) {
    create("Nimbrel overdraw probe", false);
}
template <class Create> void createUncappedWindow(Create create, long) { create("Nimbrel overdraw probe"); }
#endif

// The window the scene is drawn in, its swaps waiting for no screen refresh: the probe measures
// what the machine draws.
void createProbeWindow() {
#ifdef PROBE_HAS_PROGRAM_WINDOW
    // The program's own window: the scene drawn in the child window inside the top-level one.
    frameRateCap = 0;
    createUncappedWindow(createProgramWindow, 0);
#else
    glutCreateWindow("Nimbrel overdraw probe");
#endif
}

} // namespace

int main(int argc, char** argv) {
#ifdef PROBE_HAS_RENDERER
    useRenderer(fixedFunctionRenderer());
    bindDisplayScene(sceneGlobals());
#endif
#ifdef PROBE_BINDS_STEP_SCENE
    bindStepScene(sceneGlobals());
#endif
    glutInit(&argc, argv);
    std::string dumpPrefix;
    int timedFrames = 0;
    int onlyVersion = 0;
    int warmupFrames = WARMUP_FRAMES;
    int settleFrames = SETTLE_FRAMES;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
            std::sscanf(argv[i + 1], "%dx%d", &winWidth, &winHeight) == 2 && winWidth > 0 && winHeight > 0) {
            ++i;
        } else if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) {
            dumpPrefix = argv[++i];
        } else if (std::strcmp(argv[i], "--time") == 0 && i + 1 < argc) {
            timedFrames = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--objects") == 0 && i + 1 < argc) {
            obstFileName = argv[++i];
            obstFileFromOption = true;
        } else if (std::strcmp(argv[i], "--version") == 0 && i + 1 < argc) {
            onlyVersion = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--warmup") == 0 && i + 1 < argc) {
            warmupFrames = std::max(0, std::atoi(argv[++i]));
            settleFrames = 0;
        } else {
            std::fprintf(stderr,
                         "Usage: %s [--size WxH] [--dump PREFIX] [--time N] [--objects FILE] [--version V] "
                         "[--warmup N]\n",
                         argv[0]);
            return 1;
        }
    }
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(winWidth, winHeight);
    createProbeWindow();
    genQueries = lookUp<GenQueries>("glGenQueries");
    beginQuery = lookUp<BeginQuery>("glBeginQuery");
    endQuery = lookUp<EndQuery>("glEndQuery");
    getQueryResult = lookUp<GetQueryResult>("glGetQueryObjectui64v");
    if (!genQueries || !beginQuery || !endQuery || !getQueryResult) {
        std::fprintf(stderr, "Error: no query functions in this OpenGL\n");
        return 1;
    }
    setVersion(3);
    init();
#ifdef PROBE_HAS_RENDERER
    renderer().viewport(0, 0, winWidth, winHeight);
#else
    glViewport(0, 0, winWidth, winHeight);
#endif

    const Counts scale = countPerPixel(fullWindowQuad);
    std::printf("scale layers %.3f passed %.3f\n", scale.fragments, scale.passed);
    for (int i = 0; i < warmupFrames; ++i) {
        advanceFrame(1.0 / 60.0);
        // One frame from early on as well, while the camera is still far out (the sky box fills
        // most of the window) and the balloon is falling.
        if (i == EARLY_FRAME && !dumpPrefix.empty()) {
            drawScene();
            if (!writeFrameBuffer(dumpPrefix + "-early.png"))
                return 1;
        }
    }
    const auto skipped = [onlyVersion](int version) { return onlyVersion != 0 && version != onlyVersion; };
    for (int version = 1; version <= 3; ++version) {
        setVersion(version);
        for (int i = 0; i < settleFrames; ++i)
            advanceFrame(1.0 / 60.0);
        if (skipped(version))
            continue;
        // Frames drawn once before the count, as a running program has drawn many: whatever the
        // drawing builds on first use (lists, outlines) is then built.
        for (int i = 0; i < DRAWN_BEFORE_COUNT; ++i)
            drawScene();
        const Counts frame = countPerPixel([] { drawScene(); });
        std::printf("v%d layers %.3f passed %.3f primitives %.0f\n", version,
                    frame.fragments / scale.fragments, frame.passed / scale.passed, frame.primitives);
        if (!dumpPrefix.empty() && !writeFrameBuffer(dumpPrefix + "-v" + std::to_string(version) + ".png"))
            return 1;
    }
    for (int version = 1; version <= 3 && timedFrames > 0; ++version) {
        if (skipped(version))
            continue;
        setVersion(version);
        const double wallStart = seconds(CLOCK_MONOTONIC);
        const double cpuStart = seconds(CLOCK_THREAD_CPUTIME_ID);
        const double processStart = seconds(CLOCK_PROCESS_CPUTIME_ID);
        for (int i = 0; i < timedFrames; ++i) {
            advanceFrame(1.0 / 60.0);
            displayFn();
        }
        glFinish();
        std::printf("v%d wall_ms %.3f thread_cpu_ms %.3f process_cpu_ms %.3f\n", version,
                    1000.0 * (seconds(CLOCK_MONOTONIC) - wallStart) / timedFrames,
                    1000.0 * (seconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart) / timedFrames,
                    1000.0 * (seconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) / timedFrames);
    }
    return 0;
}
