// Linked into every test program: the code under test draws through the fixed-function renderer,
// as the program does, from before the first test.
#include "render/fixed/FixedRenderer.h"

namespace {
const bool fixedRendererInUse = [] {
    useRenderer(fixedFunctionRenderer());
    return true;
}();
} // namespace
