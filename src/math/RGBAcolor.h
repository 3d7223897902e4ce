#pragma once
// A colour of four floats (red, green, blue, alpha) laid out so OpenGL can take it as an array.

class RGBAcolor {
public:
    float rgba[4];

    /// Opaque white.
    RGBAcolor() : rgba{1.0f, 1.0f, 1.0f, 1.0f} {}
    RGBAcolor(float r, float g, float b, float a) : rgba{r, g, b, a} {}

    /// The four floats, for glMaterialfv, glLightfv and glColor4fv.
    const float* data() const { return rgba; }
    operator const float*() const { return rgba; }
};
