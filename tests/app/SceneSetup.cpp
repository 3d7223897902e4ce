/*
 * Builds a small scene on disk and starts the program's own init on it, so tests run against known
 * obstacles and a plain sky. The first call of ensureSceneInitialised writes the resources, enters
 * their folder and calls init; later calls return the remembered folder. SceneTest::SetUp then
 * runs resetScene, so tests share one initialised scene but begin from the same state.
 */
#include "SceneSetup.h"

#include "render/Renderer.h"

#include "app/Scene.h"
#include "app/Settings.h"
#include "base/Utilities.h"
#include "image/RGBpixmap.h"
#include "support/GlContext.h"
#include "support/SceneContext.h"
#include "support/ScratchDir.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace apptest {

const Vector3d OBSTACLE_ON_SQUARE(-350.0, -350.0, 201.0);
const Vector3d OBSTACLE_OVER_GAP(-350.0, 150.0, 201.0);
const Vector3d OBSTACLE_BEYOND_EDGE(2600.0, -100.0, 201.0);

namespace {
// The folder that ensureSceneInitialised made and entered.
std::string folder;

void writeObjectsFile(const std::string& path) {
    // Red, green and blue spheres, one per shadow case.
    std::ofstream out(path);
    // The count comes first, then one line per sphere; tests index the loaded objects in this
    // order.
    out << "3\n";
    const Vector3d* centres[] = {&OBSTACLE_ON_SQUARE, &OBSTACLE_OVER_GAP, &OBSTACLE_BEYOND_EDGE};
    const char* colours[] = {"1 0 0", "0 1 0", "0 0 1"};
    for (int i = 0; i < 3; ++i) {
        out << "SPHERE 0 " << centres[i]->x << " " << centres[i]->y << " " << centres[i]->z << " "
            << OBSTACLE_RADIUS << " 0 " << colours[i] << "\n";
    }
}

void writeSkyImage(const std::string& path) {
    // A plain sky blue: no sky pixel can pass for the grey of a shadow.
    std::vector<unsigned char> blue;
    for (int i = 0; i < 16 * 16; ++i) {
        blue.insert(blue.end(), {60, 120, 220});
    }
    std::ofstream out(path, std::ios::binary);
    ASSERT_TRUE(writeBMP(out, blue.data(), 16, 16));
    // Closing flushes the buffered bytes, so the check below also catches a write that fails only
    // at the end.
    out.close();
    ASSERT_TRUE(out.good()) << path;
}
} // namespace

Vector3d shadowPoint(const Vector3d& p) {
    // Light falls so that x and y each shift by half the drop to z = 1: (-350, -350, 201) lands at
    // (-250, -250, 1).
    return Vector3d(p.x + (p.z - 1.0) / 2.0, p.y + (p.z - 1.0) / 2.0, 1.0);
}

void writeResources(const std::string& at, bool objectsFile, bool skyImage) {
    std::filesystem::create_directory(at + "/Resources");
    if (objectsFile) {
        writeObjectsFile(at + "/Resources/objects.txt");
    }
    if (skyImage) {
        writeSkyImage(at + "/Resources/skybox-clouds.bmp");
    }
}

const std::string& ensureSceneInitialised() {
    testsupport::ensureGlWindow(WINDOW_WIDTH, WINDOW_HEIGHT);
    // A non-empty folder marks the set-up as done; if creating it failed, it stays empty and the
    // next call tries again.
    if (!folder.empty()) {
        return folder;
    }
    folder = testsupport::makeLastingFolder();
    if (folder.empty()) {
        ADD_FAILURE() << "cannot create a temporary folder";
        return folder;
    }
    writeResources(folder, true, true);
    // This must precede init, which opens its files by paths relative to the working folder.
    if (chdir(folder.c_str()) != 0) {
        ADD_FAILURE() << "cannot enter " << folder;
    }
    setVersion(3);
    init();
    return folder;
}

void resetScene() {
    testsupport::resetGlobals();
    // Version 1 places the eye without the automatic zoom touching the distances.
    setVersion(1);
    camera.updateEye(0.0);
    setVersion(3);
    renderer().viewport(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
}

void SceneTest::SetUp() {
    GlTest::SetUp();
    ensureSceneInitialised();
    resetScene();
}

} // namespace apptest
