#pragma once
// Test helpers for the shell: the scene initialised once per process from a small temporary
// Resources folder, and put back to its start before each test.

#include "sim/step/Step.h"
#include "math/Vector3d.h"
#include "support/GlContext.h"
#include "support/SceneContext.h"

#include <string>
#include <vector>

namespace apptest {

/// Window size of the test window, in pixels.
constexpr int WINDOW_WIDTH = 800;
constexpr int WINDOW_HEIGHT = 600;

/// Obstacles of the test objects file: centres and radius. Each sits 200 units above the board
/// so that its shadow disc (the projection of its equator) is centred 100 units further along
/// +x and +y, at z = 1.
extern const Vector3d OBSTACLE_ON_SQUARE;   ///< shadow on square (4, 4), present in every version
extern const Vector3d OBSTACLE_OVER_GAP;    ///< shadow on square (4, 5), absent in version 3
extern const Vector3d OBSTACLE_BEYOND_EDGE; ///< shadow wholly beyond the board's +x edge
constexpr double OBSTACLE_RADIUS = 150.0;

/// Where a point's shadow lands: its projection from the world's first light onto z = 1.
Vector3d shadowPoint(const Vector3d& p);

/// Writes Resources/objects.txt (the three obstacles) and Resources/skybox-clouds.bmp (16 by 16,
/// plain sky blue) below folder, each only if asked for.
void writeResources(const std::string& folder, bool objectsFile, bool skyImage);

/// Opens the test window, writes Resources/objects.txt and Resources/skybox-clouds.bmp into a
/// fresh temporary folder, makes it the working folder and runs init, all once per process.
/// Returns the folder.
const std::string& ensureSceneInitialised();

/// The globals put back (testsupport::resetGlobals), the start camera's eye placed, the viewport
/// over the whole test window.
void resetScene();

/// Fixture of the tests that run the shell on the scene: the test window current, the scene
/// initialised once, and each test begun from resetScene; the globals are put back again when the
/// test ends.
class SceneTest : public testsupport::GlTest {
protected:
    void SetUp() override;

private:
    testsupport::SceneContext context;
};

} // namespace apptest
