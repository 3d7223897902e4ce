#pragma once
// The PPM format as Texture reads it: the header (magic, width, height, maximum value, with
// white space and comments between them) and the samples of both kinds, plain (P3) and raw (P6).

#include <iosfwd>
#include <streambuf>
#include <string>
#include <vector>

/// What a PPM header says.
struct PpmHeader {
    /// P6: the samples are bytes (two bytes each, most significant first, for a maximum above
    /// 255); otherwise P3, decimal words.
    bool raw = false;
    int width = 0;
    int height = 0;
    /// The largest sample value, 1 to 65535.
    int maxValue = 0;
};

/// Reads a PPM header from in: the magic P3 or P6, then width, height and maximum value as
/// decimal numbers, with any white space and comments (from '#' to the end of the line) before
/// each of them. Leaves in at the first sample: for P6, after the one white-space byte that ends
/// the maximum value. Returns "" or, for a header it refuses, why (sides must be 1 to maxSide,
/// the maximum 1 to 65535).
std::string readPpmHeader(std::streambuf& in, PpmHeader& header, int maxSide);

/// Reads the width * height * 3 samples that follow the header into samples, each scaled to 0 to
/// 255 as (v * 255 + max / 2) / max. A progress dot goes to progress after pixel 0 and after each
/// 25600th pixel. Returns "" or, for samples it refuses, why.
std::string readPpmSamples(std::streambuf& in, const PpmHeader& header, std::vector<unsigned char>& samples,
                           std::ostream& progress);
