#include "render/Renderer.h"

namespace {
// Until a backend is chosen every entry does nothing.
const Renderer nothing;
} // namespace

const Renderer* currentRenderer = &nothing;

void useRenderer(const Renderer& backend) { currentRenderer = &backend; }
