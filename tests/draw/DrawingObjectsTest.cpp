// The one owner of the drawing's meshes: what the shapes upload is all released by releaseAll,
// each once, and drawing afterwards uploads it again; a mesh is uploaded once however often it
// is drawn. Read through a recording renderer: no context is needed.

#include "draw/MeshCache.h"
#include "draw/Shapes.h"

#include "base/Utilities.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(DrawingObjectsTest, ReleaseAllReleasesEveryMeshOnceAndDrawingMakesThemAgain) {
    testsupport::RecordingRenderer recording;
    testsupport::RendererRecord& record = recording.record();
    DrawingObjects::releaseAll();
    ASSERT_EQ(record.liveMeshes(), 0);
    record.calls.clear();
    setVersion(3);
    // A sphere per radius at full detail, a coarse unit sphere, the shell; drawn twice each.
    for (int round = 0; round < 2; ++round) {
        drawSphere(10.0);
        drawSphere(20.0);
        drawSphere(10.0, 1);
        drawShelledSphere(30.0);
    }
    EXPECT_EQ(record.count("createMesh"), 5) << "two radii, a coarse level, a third radius and the shell";
    EXPECT_EQ(record.count("drawMesh"), 10);
    EXPECT_EQ(record.liveMeshes(), 5);

    DrawingObjects::releaseAll();
    std::set<double> released;
    for (const auto& call : record.callsOf("releaseMesh")) {
        EXPECT_TRUE(released.insert(call.args[0]).second) << "mesh " << call.args[0] << " released twice";
    }
    EXPECT_EQ(released.size(), 5u);
    EXPECT_EQ(record.liveMeshes(), 0);

    // The caches start over: the next drawing uploads its mesh again.
    drawSphere(10.0);
    EXPECT_EQ(record.count("createMesh"), 6);
    EXPECT_EQ(record.liveMeshes(), 1);
    DrawingObjects::releaseAll();
    EXPECT_EQ(record.liveMeshes(), 0);
}

} // namespace
