#pragma once
// The program's globals for tests of the app layer: one reset that puts them back, and a small
// context object per test that resets them when it is made and again when it goes.

namespace testsupport {

/// Puts back the globals as the program stands after start-up: the settings at their start
/// values, version 3, the balloon at rest at BALLOON_START, the start camera (startCamera) with
/// its zoom counters at zero, and the redisplay hook on GLUT's. The world and the obstacles keep
/// what init loaded into them (no test changes them, and the world's textures live in GL).
void resetGlobals();

/// One per test: whatever the test changes in the globals, the next test starts from
/// resetGlobals' values.
class SceneContext {
public:
    SceneContext() { resetGlobals(); }
    ~SceneContext() { resetGlobals(); }
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;
};

} // namespace testsupport
