#pragma once
// Writing RGB pictures as PNG files through libpng, straight from the caller's pixels to a file.

#include <string>

/// zlib's effort for the pictures written, from 1 (fastest) to 9 (smallest). Frames are saved
/// while the program runs, and a replay saves every one, so speed wins: an 800 by 600 frame of
/// the scene takes 14 ms and 125 kB at 1, against 38 ms and 92 kB at zlib's default of 6.
constexpr int PNG_COMPRESSION_LEVEL = 1;

/// Writes rows x columns pixels (3 bytes each: red, green, blue; rows packed tight, the bottom
/// row first, as OpenGL reads a frame back) to the open file descriptor fd as an 8-bit RGB PNG,
/// top row first, so the picture stays upright. The rows are encoded where they lie, one after
/// the other: nothing but libpng's and zlib's own small buffers is allocated. fd stays open.
/// Returns "" or why the picture could not be written: the system's reason for a failed write
/// (as strerror gives it), or libpng's. Sides must be 1 to 2^31 - 1.
std::string writePng(int fd, const unsigned char* pixels, int rows, int columns);
