#include "image/PpmReader.h"

#include "base/Escape.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <ostream>

namespace {
using Traits = std::char_traits<char>;

/// The largest maximum sample value of the format.
constexpr int MAX_SAMPLE_VALUE = 65535;
/// Most significant digits of a plain sample word: more make a number above any maximum.
constexpr int MAX_DIGITS = 9;
/// One progress dot is written per this many pixels.
constexpr std::size_t DOT_PIXELS = 25600;
/// Most sample bytes reserved before the samples are read: a header alone does not get to claim
/// the memory of a huge image, the buffer grows as samples actually arrive.
constexpr std::size_t RESERVE_LIMIT = std::size_t(1) << 22;
/// Raw samples are read in blocks of this many bytes.
constexpr std::size_t RAW_BLOCK_BYTES = 64 * 1024;

bool isBlank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

/// Skips white space and comments; returns the first other character, unread, or eof.
int skipBlanksAndComments(std::streambuf& in) {
    for (int c = in.sgetc();; c = in.sgetc()) {
        if (c == '#') {
            while (c != Traits::eof() && c != '\n' && c != '\r') {
                c = in.snextc();
            }
        } else if (c == Traits::eof() || !isBlank(c)) {
            return c;
        } else {
            in.sbumpc();
        }
    }
}

/// Reads a header number (an optional sign, then digits) after white space and comments; false
/// when there is none or it does not fit an int.
bool readNumber(std::streambuf& in, int& value) {
    int c = skipBlanksAndComments(in);
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        c = in.snextc();
    }
    if (!isDigit(c)) {
        return false;
    }
    long long magnitude = 0;
    for (; isDigit(c); c = in.snextc()) {
        magnitude = std::min<long long>(magnitude * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    if (magnitude > INT_MAX) {
        return false;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

/// A byte of the file shown in a message (see escapeBytes).
std::string shown(int c) { return escapeBytes(std::string(1, static_cast<char>(c))); }

/// Reads the two magic bytes; "" for P3 and P6, otherwise why the file is refused.
std::string readMagic(std::streambuf& in, PpmHeader& header) {
    const int first = in.sbumpc();
    const int second = first == Traits::eof() ? Traits::eof() : in.sbumpc();
    if (second == Traits::eof()) {
        return "PPM file ends inside its header";
    }
    if (first != 'P' || (second != '3' && second != '6')) {
        return "Not a PPM colour image: the file starts with \"" + shown(first) + shown(second) +
               "\", and only P3 (plain) and P6 (raw) are read";
    }
    header.raw = second == '6';
    return "";
}

/// The end of the maximum value: one white-space byte, taken. A raw file allows nothing else.
std::string endOfHeader(std::streambuf& in, const PpmHeader& header) {
    const int c = in.sgetc();
    if (isBlank(c)) {
        in.sbumpc();
    } else if (header.raw && c != Traits::eof()) {
        return "PPM maximum value is followed by \"" + shown(c) + "\", not by one white-space byte";
    }
    return "";
}

/// Why the sides or the maximum are out of range, or "".
std::string checkRanges(const PpmHeader& h, int maxSide) {
    const std::string sizeText = std::to_string(h.width) + " x " + std::to_string(h.height);
    if (h.width <= 0 || h.height <= 0) {
        return "PPM size " + sizeText + " is not positive";
    }
    if (h.width > maxSide || h.height > maxSide) {
        return "PPM size " + sizeText + " is above " + std::to_string(maxSide) + " pixels a side";
    }
    if (h.maxValue < 1 || h.maxValue > MAX_SAMPLE_VALUE) {
        return "PPM maximum value " + std::to_string(h.maxValue) + " is not between 1 and 65535";
    }
    return "";
}

/// The scaled byte of every sample value from 0 to the maximum.
std::vector<unsigned char> scaleTable(int maxValue) {
    std::vector<unsigned char> table(static_cast<std::size_t>(maxValue) + 1);
    for (long v = 0; v <= maxValue; ++v) {
        table[static_cast<std::size_t>(v)] = static_cast<unsigned char>((v * 255 + maxValue / 2) / maxValue);
    }
    return table;
}

/// Writes the dots of the pixels from done to nowDone (pixel 0 and every DOT_PIXELS-th).
void progressDots(std::ostream& progress, std::size_t done, std::size_t nowDone) {
    for (std::size_t p = (done + DOT_PIXELS - 1) / DOT_PIXELS * DOT_PIXELS; p < nowDone; p += DOT_PIXELS) {
        progress << '.';
    }
}

std::string shortFile(std::size_t got, std::size_t wanted) {
    return "PPM file ends after " + std::to_string(got) + " of the " + std::to_string(wanted) +
           " samples its size announces";
}

std::string aboveMaximum(std::size_t index, long value, int maxValue) {
    return "PPM sample " + std::to_string(index) + " is " + std::to_string(value) +
           ", above the maximum value " + std::to_string(maxValue);
}

/// Reads one plain sample word into value; "" or why it is refused (index counts from 1). Leading
/// zeros are read as netpbm reads them, so "0000000001" is 1; a word of more significant digits
/// than any maximum has is refused as above it.
std::string readPlainSample(std::streambuf& in, std::size_t index, long& value, std::size_t wanted,
                            int maxValue) {
    int c = skipBlanksAndComments(in);
    if (c == Traits::eof()) {
        return shortFile(index - 1, wanted);
    }
    bool seen = false;
    int digits = 0;
    value = 0;
    for (; isDigit(c); c = in.snextc()) {
        seen = true;
        if (digits == 0 && c == '0') {
            continue;
        }
        if (++digits > MAX_DIGITS) {
            return "PPM sample " + std::to_string(index) + " is a number of more than " +
                   std::to_string(MAX_DIGITS) + " digits, above the maximum value " +
                   std::to_string(maxValue);
        }
        value = value * 10 + (c - '0');
    }
    if (!seen || (c != Traits::eof() && !isBlank(c) && c != '#')) {
        return "PPM sample " + std::to_string(index) + " is not a decimal number";
    }
    return "";
}

std::string readPlainSamples(std::streambuf& in, const PpmHeader& header, std::vector<unsigned char>& samples,
                             std::ostream& progress) {
    const std::vector<unsigned char> table = scaleTable(header.maxValue);
    const std::size_t pixels =
        static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    for (std::size_t p = 0; p < pixels; ++p) {
        for (int channel = 0; channel < 3; ++channel) {
            long value = 0;
            const std::string problem =
                readPlainSample(in, samples.size() + 1, value, 3 * pixels, header.maxValue);
            if (!problem.empty()) {
                return problem;
            }
            if (value > header.maxValue) {
                return aboveMaximum(samples.size() + 1, value, header.maxValue);
            }
            samples.push_back(table[static_cast<std::size_t>(value)]);
        }
        progressDots(progress, p, p + 1);
    }
    return "";
}

// One-byte samples, read straight into place and scaled there; a maximum of 255 keeps each byte
// as it is. Reads at most asked samples; fewer only at the end of the file.
std::string readByteSamples(std::streambuf& in, const std::vector<unsigned char>& table, int maxValue,
                            std::size_t asked, std::vector<unsigned char>& samples) {
    const std::size_t done = samples.size();
    samples.resize(done + asked);
    unsigned char* target = samples.data() + done;
    const auto got = static_cast<std::size_t>(
        in.sgetn(reinterpret_cast<char*>(target), static_cast<std::streamsize>(asked)));
    samples.resize(done + got);
    if (maxValue == 255) {
        return "";
    }
    for (std::size_t i = 0; i < got; ++i) {
        if (target[i] > maxValue) {
            return aboveMaximum(done + i + 1, target[i], maxValue);
        }
        target[i] = table[target[i]];
    }
    return "";
}

// Two-byte samples, most significant byte first, read a block of bytes at a time. Reads at most
// asked bytes; fewer only at the end of the file.
std::string readWordSamples(std::streambuf& in, const std::vector<unsigned char>& table, int maxValue,
                            std::size_t asked, std::vector<unsigned char>& block,
                            std::vector<unsigned char>& samples) {
    const auto got = static_cast<std::size_t>(
        in.sgetn(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(asked)));
    for (std::size_t i = 0; i + 2 <= got; i += 2) {
        const long value = block[i] * 256L + block[i + 1];
        if (value > maxValue) {
            return aboveMaximum(samples.size() + 1, value, maxValue);
        }
        samples.push_back(table[static_cast<std::size_t>(value)]);
    }
    return "";
}

std::string readRawSamples(std::streambuf& in, const PpmHeader& header, std::vector<unsigned char>& samples,
                           std::ostream& progress) {
    const std::vector<unsigned char> table = scaleTable(header.maxValue);
    const std::size_t width = header.maxValue < 256 ? 1 : 2;
    const std::size_t wanted =
        3 * static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    std::vector<unsigned char> block(width == 1 ? 0 : RAW_BLOCK_BYTES);
    while (samples.size() < wanted) {
        const std::size_t done = samples.size();
        const std::size_t asked = std::min(RAW_BLOCK_BYTES / width, wanted - done);
        const std::string problem =
            width == 1 ? readByteSamples(in, table, header.maxValue, asked, samples)
                       : readWordSamples(in, table, header.maxValue, 2 * asked, block, samples);
        if (!problem.empty()) {
            return problem;
        }
        progressDots(progress, done / 3, samples.size() / 3);
        if (samples.size() - done < asked) {
            return shortFile(samples.size(), wanted);
        }
    }
    return "";
}
} // namespace

std::string readPpmHeader(std::streambuf& in, PpmHeader& header, int maxSide) {
    std::string problem = readMagic(in, header);
    if (!problem.empty()) {
        return problem;
    }
    if (!readNumber(in, header.width)) {
        return "PPM header has no readable width";
    }
    if (!readNumber(in, header.height)) {
        return "PPM header has no readable height";
    }
    if (!readNumber(in, header.maxValue)) {
        return "PPM header has no readable maximum value";
    }
    problem = checkRanges(header, maxSide);
    return problem.empty() ? endOfHeader(in, header) : problem;
}

std::string readPpmSamples(std::streambuf& in, const PpmHeader& header, std::vector<unsigned char>& samples,
                           std::ostream& progress) {
    const std::size_t wanted =
        3 * static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    samples.clear();
    samples.reserve(std::min(wanted, RESERVE_LIMIT));
    return header.raw ? readRawSamples(in, header, samples, progress)
                      : readPlainSamples(in, header, samples, progress);
}
