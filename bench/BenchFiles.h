#pragma once
// Input files for the image benchmarks, written into a scratch folder that lives for one run.

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

/// The scratch folder of this run (created on first use, removed at exit).
const std::string& scratchDir();

/// Writes a 24-bit BMP of width x height pixels with pseudo-random contents; false on failure.
bool writeBmp(const std::string& path, int width, int height, unsigned seed);

/// Writes a plain (P3) PPM with one comment line, maximum 255 and pseudo-random samples,
/// five pixels a line; false on failure.
bool writePlainPpm(const std::string& path, int width, int height, unsigned seed);

/// The whole file read into memory with one read call; empty on failure.
std::vector<unsigned char> readWholeFile(const std::string& path);

/// Size of the file in bytes, 0 if it cannot be read.
std::size_t fileSize(const std::string& path);

} // namespace bench
