#pragma once
// Pixel arrays of the image layer: the one way they are allocated and released, and the scaling
// of a picture to the size of the array that holds it.

#include <cstddef>
#include <vector>

/// A zeroed array of bytes for pixels; null when bytes is 0 or there is no room. Every pixel array
/// of RGBpixmap and Texture comes from here and goes back through releasePixels.
unsigned char* allocatePixels(std::size_t bytes);

/// Releases an array from allocatePixels; null is ignored.
void releasePixels(unsigned char* pixels);

/// The picture of width x height RGB pixels (3 bytes each) that starts each row of pixels, rows
/// rowPixels pixels apart, scaled bilinearly to outWidth x outHeight pixels packed tight. Pixel
/// centres line up, so the corners of the picture stay the corners of the result; a side that
/// keeps its length is copied unchanged. All sides must be positive, rowPixels >= width.
std::vector<unsigned char> scalePicture(const unsigned char* pixels, int rowPixels, int width, int height,
                                        int outWidth, int outHeight);

/// Rows firstRow to firstRow + rowCount - 1 of what scalePicture gives for the same arguments,
/// written packed tight to out (3 * outWidth * rowCount bytes), so that a large result can be
/// made a band of rows at a time. The rows must lie within outHeight.
void scalePictureRows(const unsigned char* pixels, int rowPixels, int width, int height, int outWidth,
                      int outHeight, int firstRow, int rowCount, unsigned char* out);
