#pragma once
// Size of an image: pixels per row, number of rows and bytes per pixel.

class Size3d {
public:
    int width;
    int height;
    int depth;

    Size3d(int width_, int height_, int depth_) : width(width_), height(height_), depth(depth_) {}
    Size3d(const Size3d&) = default;
    Size3d& operator=(const Size3d&) = default;

    /// Sets all three to 0.
    void clear() {
        depth = 0;
        height = 0;
        width = 0;
    }
};
