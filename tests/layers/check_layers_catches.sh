#!/usr/bin/env bash
# The layer check must name the file, the line and the header of an include that points upwards,
# and pass a tree whose includes all point down.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/math" "$tree/src/scene" "$tree/src/app/window/x11" "$tree/tests/sim" "$tree/tests/support"
printf '#include "app/window/WindowLimit.h"\n#include <X11/Xlib.h>\n#include <GL/glx.h>\n' \
    >"$tree/src/app/window/x11/WindowLimit.cpp"
printf '#pragma once\n#include "math/Vector3d.h"\n' >"$tree/src/scene/World.h"
printf '#include "scene/World.h"\n#include "base/Utilities.h"\n' >"$tree/src/app/Scene.cpp"
printf '#include "sim/Balloon.h"\n#include "support/GlContext.h"\n' >"$tree/tests/sim/BalloonTest.cpp"
mkdir -p "$tree/src/app/window/win32" "$tree/src/base"
printf '#include <windows.h>\n' >"$tree/src/app/window/win32/WindowLimit.cpp"
printf '#ifdef _WIN32\n#include <windows.h>\n#endif\n' >"$tree/src/base/Files.cpp"
# Within app, each part includes its own and those below it: window, the shell's own files, ui,
# input, session, main.cpp; the tests put the parts together.
mkdir -p "$tree/src/app/ui" "$tree/src/app/input" "$tree/src/app/session" "$tree/tests/app/window"
printf '#include "app/window/WindowLimit.h"\n#include "base/Utilities.h"\n' >"$tree/src/app/window/ErrorScreen.cpp"
printf '#include "app/Settings.h"\n#include "app/window/ErrorScreen.h"\n' >"$tree/src/app/FrameLoop.cpp"
printf '#include "app/FrameLoop.h"\n#include "app/ui/Overlay.h"\n' >"$tree/src/app/ui/Display.cpp"
printf '#include "app/ui/Notices.h"\n#include "app/Scene.h"\n' >"$tree/src/app/input/Input.cpp"
printf '#include "app/input/Input.h"\n#include "app/ui/Display.h"\n' >"$tree/src/app/session/Session.cpp"
printf '#include "app/session/Session.h"\n#include "app/window/WindowSystem.h"\n' >"$tree/src/app/main.cpp"
printf '#include "app/window/ErrorScreen.h"\n#include "app/session/Session.h"\n' \
    >"$tree/tests/app/window/ErrorScreenTest.cpp"
# The graphics library where it belongs: the fixed-function backend, the window folders' context
# and GLUT calls, and names that only look like GL calls (glSetup, a comment, another word).
mkdir -p "$tree/src/render/fixed" "$tree/src/scene" "$tree/src/draw"
printf '#include <GL/gl.h>\n#include <GL/glu.h>\nvoid f() { glClear(0); gluLookAt(0, 0, 0, 0, 0, 0, 0, 0, 1); }\n' \
    >"$tree/src/render/fixed/FixedRenderer.cpp"
printf '#include <GL/freeglut.h>\nvoid g() { glutSwapBuffers(); }\n' >"$tree/src/app/window/ProgramWindow.cpp"
printf 'void h() { glXGetCurrentDisplay(); }\n' >>"$tree/src/app/window/x11/WindowLimit.cpp"
printf 'void Camera::glSetup() const {}\n// glBegin(GL_QUADS) was here; checkGLerror("x"); bigLoop(1);\n' \
    >"$tree/src/scene/CameraDraw.cpp"
bash "$check" "$tree" >/dev/null

printf '#pragma once\n\n#include "app/Settings.h"\n' >"$tree/src/math/Vector3d.h"
printf '#include "app/Scene.h"\n' >"$tree/tests/sim/BalloonTest.cpp"
printf '#include "app/Scene.h"\n\n#include <GL/glx.h>\n' >"$tree/src/app/Display.cpp"
printf '#pragma once\n#if defined(_WIN32)\n#include <windows.h>\n#endif\n' >"$tree/src/scene/World.h"
printf '#include "app/window/WindowLimit.h"\n\n#include "app/ui/Overlay.h"\n' >"$tree/src/app/window/ErrorScreen.cpp"
printf '#include "app/window/QuitWatch.h"\n#include "app/Settings.h"\n' >"$tree/src/app/window/x11/QuitWatch.cpp"
printf '#include "app/Settings.h"\n#include "app/ui/Notices.h"\n' >"$tree/src/app/FrameLoop.cpp"
printf '#include "app/session/Session.h"\n' >"$tree/src/app/input/Input.cpp"
mkdir -p "$tree/src/app/extra"
printf '#include "app/Settings.h"\n' >"$tree/src/app/extra/Extra.cpp"
# ...and where it does not: a GL header and a GL call in the drawing kit, GLUT and a context call
# in the display pass.
mkdir -p "$tree/src/app/ui"
printf '#include "math/Vector3d.h"\n#include <GL/gl.h>\nvoid s() { glPushMatrix(); int n = 0; glVertex3f(0, 0, n); }\n' \
    >"$tree/src/draw/Shapes.cpp"
printf '#include <GL/freeglut.h>\nvoid d() { glutSolidSphere(1.0, 25, 25); glXGetCurrentDrawable(); }\n' \
    >"$tree/src/app/ui/Display.cpp"
if out=$(bash "$check" "$tree"); then
    echo "upward includes were not caught"
    exit 1
fi
grep -qxF 'src/math/Vector3d.h:3: includes "app/Settings.h": app is above math' <<<"$out"
grep -qxF 'tests/sim/BalloonTest.cpp:1: includes "app/Scene.h": app is above sim' <<<"$out"
grep -qxF "src/app/Display.cpp:3: includes <GL/glx.h>: the window system's headers belong in src/app/window/x11/" <<<"$out"
grep -qxF "src/scene/World.h:2: Windows' own code belongs in src/app/window/win32/ and the files layer" <<<"$out"
grep -qxF "src/scene/World.h:3: Windows' own code belongs in src/app/window/win32/ and the files layer" <<<"$out"
grep -qxF 'src/app/window/ErrorScreen.cpp:3: includes "app/ui/Overlay.h": ui is above window within app' <<<"$out"
grep -qxF 'src/app/window/x11/QuitWatch.cpp:2: includes "app/Settings.h": shell is above window within app' <<<"$out"
grep -qxF 'src/app/FrameLoop.cpp:2: includes "app/ui/Notices.h": ui is above shell within app' <<<"$out"
grep -qxF 'src/app/input/Input.cpp:1: includes "app/session/Session.h": session is above input within app' <<<"$out"
grep -qF 'src/app/extra/Extra.cpp: its folder is none of app' <<<"$out"
# Nothing else: the downward includes of the parts and the tests' are not named.
[ "$(grep -c ' within app$' <<<"$out")" -eq 4 ]
grep -qxF "src/draw/Shapes.cpp:2: includes <GL/gl.h>: GL headers belong to the renderer's backends, src/render/fixed/" <<<"$out"
grep -qxF "src/draw/Shapes.cpp:3: calls glPushMatrix: it belongs to the renderer's backends, src/render/fixed/" <<<"$out"
grep -qxF "src/draw/Shapes.cpp:3: calls glVertex3f: it belongs to the renderer's backends, src/render/fixed/" <<<"$out"
grep -qxF "src/app/ui/Display.cpp:1: includes <GL/freeglut.h>: GLUT belongs to the window door, src/app/window/" <<<"$out"
grep -qxF "src/app/ui/Display.cpp:2: calls glutSolidSphere: it belongs to the window door, src/app/window/" <<<"$out"
grep -qxF "src/app/ui/Display.cpp:2: calls glXGetCurrentDrawable: it belongs to the X11 platform folder, src/app/window/x11/" <<<"$out"
# Nothing that belongs where it is is named.
if grep -E '^(src/render/fixed/|src/app/window/|src/scene/CameraDraw)[^:]*:[0-9]+: (calls |includes <)' <<<"$out"; then
    echo "the check named a file whose graphics calls belong where they are"
    exit 1
fi
echo ok
