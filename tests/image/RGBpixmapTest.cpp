/*
 * Checks RGBpixmap's BMP reader and writer through real files, comparing pixels, header bytes and
 * the exact text sent to standard error. Most tests are tables of cases: a case struct, a PrintTo
 * for failure messages, a parameterised body and a list of instances whose names come from the
 * case. The bodies build file bytes with imagetest or with layoutFile, write them into a scratch
 * directory, call the pixmap and then look at its public fields. Pixel arrays hold red, green,
 * blue triples with the bottom row first and no padding, so an array read from a file can be
 * compared directly with the pattern that made it. Reads that print are wrapped in
 * imagetest::capture, and a refused read must also leave the pixmap empty.
 */
#include "image/RGBpixmap.h"

#include "image/ImageFiles.h"
#include "image/PixelArray.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>

using imagetest::BmpFields;
using imagetest::Pixels;

namespace {

// Copies the pixmap's array into a vector so that == compares length and content together. A null
// array gives an empty vector, so a read that left no image shows up as a mismatch instead of a
// read through a null pointer.
Pixels pixelsOf(const RGBpixmap& pixmap) {
    // The sides are widened before they are multiplied, so the product is not formed in int.
    const size_t count = 3 * static_cast<size_t>(pixmap.rows) * static_cast<size_t>(pixmap.columns);
    return pixmap.pixels == nullptr ? Pixels() : Pixels(pixmap.pixels, pixmap.pixels + count);
}

/// Fills a pixmap with a copy of the given pixels.
void fill(RGBpixmap& pixmap, int w, int h, const Pixels& pixels) {
    // The earlier image has to go first, because the next line overwrites the only pointer to it.
    pixmap.freeIt();
    // The pixmap keeps this array as its own, so it comes from the pixel allocator and not from
    // the vector, which may be destroyed as soon as fill returns.
    pixmap.pixels = allocatePixels(pixels.size());
    std::memcpy(pixmap.pixels, pixels.data(), pixels.size());
    pixmap.columns = w;
    pixmap.rows = h;
}

// Reads four bytes, lowest first, by starting at the highest and multiplying by 256 at each step:
// 4E 00 00 00 gives 0x4E = 78. The caller must make sure that at + 3 lies inside the string, since
// operator[] does not check.
std::uint32_t le32(const std::string& bytes, size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Where char is signed, a byte such as 0xEF would be added as a negative number without
        // the cast to unsigned char.
        value = value * 256 + static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

// The two-byte counterpart of le32: 18 00 gives 24. The sum is formed in int and is at most 65535,
// so the cast back loses nothing.
std::uint16_t le16(const std::string& bytes, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) +
                                      256 * static_cast<unsigned char>(bytes[at + 1]));
}

struct PowerCase {
    unsigned long n;
    int expected;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const PowerCase& c, std::ostream* os) { *os << c.n; }

class Round2Power2 : public ::testing::TestWithParam<PowerCase> {};

TEST_P(Round2Power2, GivesTheSmallestPowerOfTwoNotBelow) {
    EXPECT_EQ(RGBpixmap::round2Power2(GetParam().n), GetParam().expected);
}

// Covers zero, which stays zero, exact powers, which must not be doubled, and their neighbours:
// 512 stays 512 while 513 goes to 1024. The last two cases end at 16384, the largest side the
// reader accepts.
INSTANTIATE_TEST_SUITE_P(Sides, Round2Power2,
                         ::testing::Values(PowerCase{0, 0}, PowerCase{1, 1}, PowerCase{2, 2}, PowerCase{3, 4},
                                           PowerCase{4, 4}, PowerCase{5, 8}, PowerCase{200, 256},
                                           PowerCase{300, 512}, PowerCase{512, 512}, PowerCase{513, 1024},
                                           PowerCase{16383, 16384}, PowerCase{16384, 16384}),
                         [](const ::testing::TestParamInfo<PowerCase>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite, so the number gets a word in front.
                             return "Of" + std::to_string(info.param.n);
                         });

TEST(RGBpixmapBytes, PutLongAndPutShortWriteLowestByteFirst) {
    imagetest::ScratchDir dir;
    const std::string file = dir.path("bytes.bin");
    RGBpixmap pixmap;
    // The helpers work on the pixmap's own public streams, so the test can plug in a file without
    // going through writeBMPFile.
    pixmap.outStream = std::make_unique<std::ofstream>(file, std::ios::binary);
    pixmap.putLong(0x04030201UL);
    pixmap.putShort(0xBEEF);
    pixmap.putLong(4294967295UL);
    // Closing flushes the stream's buffer; without it the file could still be empty or short when
    // it is read back on the next line.
    pixmap.outStream->close();
    EXPECT_EQ(imagetest::readFile(file), std::string("\x01\x02\x03\x04\xEF\xBE\xFF\xFF\xFF\xFF", 10));
}

TEST(RGBpixmapBytes, GetLongAndGetShortReadUnsignedLittleEndian) {
    imagetest::ScratchDir dir;
    const std::string file =
        dir.write("bytes.bin", std::string("\x01\x02\x03\x04\xEF\xBE\xFF\xFF\xFF\xFF", 10));
    RGBpixmap pixmap;
    pixmap.inStream = std::make_unique<std::ifstream>(file, std::ios::binary);
    // All three values are read in the order they were written, so a helper that consumed a wrong
    // number of bytes would spoil those after it. 0xBEEF and 4294967295 have their top bit set: a
    // signed read would turn them into negative numbers or, in a 64-bit long, into a far larger
    // value.
    EXPECT_EQ(pixmap.getLong(), 0x04030201UL);
    EXPECT_EQ(pixmap.getShort(), 0xBEEF);
    EXPECT_EQ(pixmap.getLong(), 4294967295UL);
}

TEST(RGBpixmapBytes, HelpersWithoutStreamsDoNothing) {
    // A new pixmap has neither stream. The getters must then answer zero, and the putters must
    // return without creating an output stream.
    RGBpixmap pixmap;
    EXPECT_EQ(pixmap.getLong(), 0UL);
    EXPECT_EQ(pixmap.getShort(), 0);
    pixmap.putLong(1);
    pixmap.putShort(1);
    EXPECT_EQ(pixmap.outStream, nullptr);
}

// Widths 1 to 4 give every amount of padding (3, 2, 1, 0 bytes); width 5 wraps round to 1 again.
class BmpRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(BmpRoundTrip, WrittenFileHasTheFormatAndReadsBackTheSame) {
    const int w = GetParam();
    const int h = 3;
    const Pixels image = imagetest::pattern(w, h);
    imagetest::ScratchDir dir;
    const std::string file = dir.path("trip.bmp");
    RGBpixmap written;
    fill(written, w, h, image);
    ASSERT_TRUE(written.writeBMPFile(file));

    // The pixmap that wrote the file is still alive here, so writeBMPFile itself must have flushed
    // everything before it returned.
    const std::string bytes = imagetest::readFile(file);
    // Rounds a row up to a multiple of four by integer division: width 1 has 3 bytes and gives 6 /
    // 4 * 4 = 4, width 2 has 6 and gives 8, width 4 has 12 and stays at 12.
    const size_t rowBytes = static_cast<size_t>((3 * w + 3) / 4 * 4);
    // For width 1 this is 54 + 4 * 3 = 66 bytes. It is an ASSERT because the checks below index
    // into the string and need the full header to be there.
    ASSERT_EQ(bytes.size(), 54 + rowBytes * h);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(le32(bytes, 2), bytes.size());
    // The rows start right after the 14-byte file header and the 40-byte information header.
    EXPECT_EQ(le32(bytes, 10), 54u);
    EXPECT_EQ(le32(bytes, 14), 40u);
    EXPECT_EQ(le32(bytes, 18), static_cast<std::uint32_t>(w));
    EXPECT_EQ(le32(bytes, 22), static_cast<std::uint32_t>(h));
    EXPECT_EQ(le16(bytes, 26), 1);
    EXPECT_EQ(le16(bytes, 28), 24);
    EXPECT_EQ(le32(bytes, 30), 0u);
    EXPECT_EQ(le32(bytes, 34), rowBytes * h);
    // The horizontal and vertical resolution, four bytes each and equal. The length 8 is passed
    // because the literal contains zero bytes, and a string built without it would end at the
    // first of them.
    EXPECT_EQ(bytes.substr(38, 8), std::string("\x6D\x0B\x00\x00\x6D\x0B\x00\x00", 8));
    EXPECT_EQ(le32(bytes, 46), 0u);
    EXPECT_EQ(le32(bytes, 50), 0u);
    // The rows as blue, green, red, each padded with zeros.
    EXPECT_EQ(bytes.substr(54),
              imagetest::bmpFile(BmpFields{"BM", std::uint32_t(w), std::uint32_t(h)}, image).substr(54));

    // A fresh pixmap does the reading, so nothing left over from the written one can make the
    // comparison succeed.
    RGBpixmap read;
    ASSERT_TRUE(read.readBMPFile(file, false, false));
    EXPECT_EQ(read.columns, w);
    EXPECT_EQ(read.rows, h);
    EXPECT_EQ(pixelsOf(read), image);
}

INSTANTIATE_TEST_SUITE_P(Widths, BmpRoundTrip, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Width" + std::to_string(info.param);
                         });

TEST(RGBpixmapRead, TurnsBlueGreenRedIntoRedGreenBlueAndBack) {
    imagetest::ScratchDir dir;
    // One pixel stored as the bytes 0x10, 0x20, 0x30 and one padding byte.
    std::string bytes = imagetest::bmpHeader(BmpFields{});
    // The fourth byte pads the 3-byte row to four. The explicit length keeps it, as a zero byte
    // would otherwise end the string.
    bytes += std::string("\x10\x20\x30\x00", 4);
    const std::string file = dir.write("one.bmp", bytes);
    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(file, false, false));
    EXPECT_EQ(pixelsOf(pixmap), (Pixels{0x30, 0x20, 0x10}));
    ASSERT_TRUE(pixmap.writeBMPFile(dir.path("again.bmp")));
    EXPECT_EQ(imagetest::readFile(dir.path("again.bmp")).substr(54), std::string("\x10\x20\x30\x00", 4));
}

// A row of three pixels has 9 bytes and is padded to 12, so two rows take 24, and 54 + 24 = 78.
// The same number must stand in the size field at offset 2.
TEST(RGBpixmapRead, WriterGivesFileSize78ForThreeByTwo) {
    RGBpixmap pixmap;
    fill(pixmap, 3, 2, imagetest::pattern(3, 2));
    imagetest::ScratchDir dir;
    ASSERT_TRUE(pixmap.writeBMPFile(dir.path("3x2.bmp")));
    const std::string bytes = imagetest::readFile(dir.path("3x2.bmp"));
    EXPECT_EQ(bytes.size(), 78u);
    EXPECT_EQ(le32(bytes, 2), 78u);
}

// Width and height are the file's sides; columns and rows are what the pixmap must report after
// the read, which differ from them only when rounding enlarges a side.
struct RoundCase {
    std::uint32_t width;
    std::uint32_t height;
    bool roundSize;
    int columns;
    int rows;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << (c.roundSize ? " rounded" : "");
}

class BmpRounding : public ::testing::TestWithParam<RoundCase> {};

TEST_P(BmpRounding, PlacesThePictureInTheFirstRowsAndColumns) {
    const RoundCase& c = GetParam();
    const int w = static_cast<int>(c.width);
    const int h = static_cast<int>(c.height);
    const Pixels image = imagetest::pattern(w, h);
    imagetest::ScratchDir dir;
    const std::string file =
        dir.write("in.bmp", imagetest::bmpFile(BmpFields{"BM", c.width, c.height}, image));
    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(file, c.roundSize, false));
    // Both sides must be right before the loops run, because the index into the pixel array is
    // worked out from the expected sides.
    ASSERT_EQ(pixmap.columns, c.columns);
    ASSERT_EQ(pixmap.rows, c.rows);
    // Each pixel of the larger array is the file's pixel where the picture lies, black elsewhere.
    const Pixels got = pixelsOf(pixmap);
    // Mismatches are counted and checked once at the end, so a wrong placement gives one failure
    // and not one for each of up to 786432 bytes (512 x 512 x 3).
    size_t mismatches = 0;
    for (int r = 0; r < c.rows; ++r) {
        for (int col = 0; col < c.columns; ++col) {
            for (int k = 0; k < 3; ++k) {
                // The two indexes use different row lengths. For 300 x 200 rounded to 512 columns,
                // row 1 starts at byte 3 * 512 = 1536 of the array but at 3 * 300 = 900 of the
                // picture. Mixing them up would shear the image.
                const size_t at = 3 * (static_cast<size_t>(c.columns) * r + col) + k;
                const std::uint8_t expected =
                    r < h && col < w ? image[3 * (static_cast<size_t>(w) * r + col) + k] : 0;
                mismatches += got[at] != expected ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, BmpRounding,
                         ::testing::Values(RoundCase{300, 200, true, 512, 256},
                                           RoundCase{300, 200, false, 300, 200}, RoundCase{3, 5, true, 4, 8},
                                           RoundCase{5, 3, true, 8, 4}, RoundCase{512, 512, true, 512, 512}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) {
                             // The suffix keeps the two 300 x 200 cases apart, as duplicate names
                             // in one suite are not allowed.
                             const RoundCase& c = info.param;
                             return std::to_string(c.width) + "By" + std::to_string(c.height) +
                                    (c.roundSize ? "Rounded" : "AsItIs");
                         });

struct ReportCase {
    std::uint32_t width;
    std::uint32_t height;
    bool roundSize;
    bool verbose;
    /// The lines after the file name line, with NAME and SIZE for the file's name and size.
    std::string expected;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << (c.roundSize ? " rounded" : "") << (c.verbose ? " verbose" : "");
}

class BmpReport : public ::testing::TestWithParam<ReportCase> {};

// Replaces each occurrence of key from left to right. The key must not be empty, because an empty
// key matches at every position and the loop would not end.
std::string replaced(std::string text, const std::string& key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the key is not
    // replaced again without end.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
        text.replace(at, key.size(), value);
    }
    return text;
}

TEST_P(BmpReport, WritesTheHeaderLinesOnStandardError) {
    const ReportCase& c = GetParam();
    imagetest::ScratchDir dir;
    const std::string bytes = imagetest::bmpFile(BmpFields{"BM", c.width, c.height},
                                                 imagetest::pattern(int(c.width), int(c.height)));
    const std::string file = dir.write("report.bmp", bytes);
    RGBpixmap pixmap;
    // Starts as false, so the test cannot pass unless the call really reported success.
    bool ok = false;
    const imagetest::Output output =
        imagetest::capture([&] { ok = pixmap.readBMPFile(file, c.roundSize, c.verbose); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(output.out, "");
    // The path and the size are known only at run time, so the placeholders are filled in here.
    // The size for 300 x 200 is 54 + 900 * 200 = 180054; 900 is already a multiple of four, so no
    // padding is added.
    EXPECT_EQ(output.err, replaced(replaced(c.expected, "NAME", file), "SIZE", std::to_string(bytes.size())));
}

const std::string HEADER_LINES = "Opening bmp file NAME\n"
                                 "BMP file information: \n"
                                 "  file-name: NAME\n"
                                 "  file-size: SIZE\n";

// The rounding line gives rows before columns: a picture 300 wide and 200 high is reported as 256
// x 512. It appears whenever rounding is asked for, even if 512 x 512 changes nothing, and the
// quiet case expects no output at all.
INSTANTIATE_TEST_SUITE_P(
    Switches, BmpReport,
    ::testing::Values(ReportCase{300, 200, true, true,
                                 HEADER_LINES + "  columns: 300\n  rows: 200\n  bits/pixel: 24\n"
                                                "  Rounding size to 256 x 512\n"},
                      ReportCase{300, 200, false, true,
                                 HEADER_LINES + "  columns: 300\n  rows: 200\n  bits/pixel: 24\n"},
                      ReportCase{512, 512, true, true,
                                 HEADER_LINES + "  columns: 512\n  rows: 512\n  bits/pixel: 24\n"
                                                "  Rounding size to 512 x 512\n"},
                      ReportCase{300, 200, true, false, ""}),
    [](const ::testing::TestParamInfo<ReportCase>& info) {
        const ReportCase& c = info.param;
        return std::to_string(c.width) + "By" + std::to_string(c.height) +
               (c.roundSize ? "Rounded" : "AsItIs") + (c.verbose ? "Verbose" : "Quiet");
    });

TEST(BmpPictureRead, HoldsThePictureAloneAndReportsTheRoundedSides) {
    imagetest::ScratchDir dir;
    const Pixels image = imagetest::pattern(300, 200);
    const std::string file = dir.write("sky.bmp", imagetest::bmpFile(BmpFields{"BM", 300, 200}, image));
    RGBpixmap rounded;
    // An ASSERT inside a lambda leaves only the lambda. The test is marked as failed, but the
    // lines after the capture still run.
    const imagetest::Output roundedOutput =
        imagetest::capture([&] { ASSERT_TRUE(rounded.readBMPFile(file, true, true)); });
    RGBpixmap picture;
    const imagetest::Output output = imagetest::capture([&] { ASSERT_TRUE(picture.readBMPPicture(file, true)); });
    // Unlike the rounding read, which would give 512 columns and 256 rows, readBMPPicture keeps
    // the picture's own sides in both pairs of fields, and its array has no black margin.
    EXPECT_EQ(picture.columns, 300);
    EXPECT_EQ(picture.rows, 200);
    EXPECT_EQ(picture.pictureColumns, 300);
    EXPECT_EQ(picture.pictureRows, 200);
    EXPECT_EQ(pixelsOf(picture), image);
    // Both reads use the same path, so their reports can be compared as whole strings, file name
    // line included.
    EXPECT_EQ(output.err, roundedOutput.err) << "the same report as a rounding read";
    EXPECT_NE(output.err.find("  Rounding size to 256 x 512\n"), std::string::npos) << output.err;
}

// Files that are odd but readable: the reader only looks at the fields it needs.
struct OddCase {
    const char* name;
    // In the braces the values stand in the order magic, width, height, bits per pixel,
    // compression and information header size; those left out take their defaults.
    BmpFields fields;
    /// Bytes cut from the end of the well-formed file.
    size_t cut;
};

void PrintTo(const OddCase& c, std::ostream* os) { *os << c.name; }

class BmpOddButReadable : public ::testing::TestWithParam<OddCase> {};

TEST_P(BmpOddButReadable, IsReadWithItsRowsAtOffset54) {
    const OddCase& c = GetParam();
    const int w = int(c.fields.width);
    const int h = int(c.fields.height);
    const Pixels image = imagetest::pattern(w, h);
    std::string bytes = imagetest::bmpFile(c.fields, image);
    // In the case that cuts a byte, a picture of 1 x 2 has two rows of 4 bytes and the file
    // shrinks from 62 to 61. What is lost is padding, not a pixel, so the read must still succeed.
    bytes.resize(bytes.size() - c.cut);
    imagetest::ScratchDir dir;
    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(dir.write("odd.bmp", bytes), false, false));
    EXPECT_EQ(pixmap.columns, w);
    EXPECT_EQ(pixmap.rows, h);
    EXPECT_EQ(pixelsOf(pixmap), image);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BmpOddButReadable,
    ::testing::Values(OddCase{"widest", BmpFields{"BM", 16384, 1, 24, 0, 40}, 0},
                      OddCase{"tallest", BmpFields{"BM", 1, 16384, 24, 0, 40}, 0},
                      OddCase{"lastRowWithoutPadding", BmpFields{"BM", 1, 2, 24, 0, 40}, 1}),
    [](const ::testing::TestParamInfo<OddCase>& info) { return std::string(info.param.name); });

// The same picture in the layouts that writers use: each must give the pixmap of the plain file.
struct Layout {
    const char* name;
    /// Size of the information header: 12 (OS/2), 40, 108 or 124.
    std::uint32_t infoSize;
    /// Bytes between the headers and the rows (a palette, or a gap a writer leaves).
    std::uint32_t gap;
    // The rows are stored top first and the height is written as a negative number. It must not be
    // combined with infoSize 12, since that branch of layoutFile writes the height without a sign.
    bool topDown;
    /// The offset field as written, or -1 for the true start of the rows.
    long offsetField;
};

void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

// Appends the lowest count bytes of value, lowest first: 24 with count 2 gives 18 00. A count
// above 4 would shift a 32-bit value by 32 or more, which C++ leaves undefined.
void put(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

/// The picture (rows bottom first) as a BMP file of the given layout.
std::string layoutFile(const Layout& c, int w, int h, const Pixels& bottomUp) {
    const Pixels stored = c.topDown ? imagetest::flipRows(bottomUp, w, h) : bottomUp;
    // Lets bmpFile do the colour order and padding, then drops its 54 header bytes, so that the
    // layouts differ in headers and row order but not in how a row is encoded.
    const std::string rows =
        imagetest::bmpFile(BmpFields{"BM", std::uint32_t(w), std::uint32_t(h)}, stored).substr(54);
    // The true start of the rows, for example 14 + 40 + 64 = 118 with a 16-colour palette. The
    // size field is based on it even when the case writes another offset.
    const std::uint32_t start = 14 + c.infoSize + c.gap;
    std::string bytes = "BM";
    put(bytes, start + static_cast<std::uint32_t>(rows.size()), 4);
    put(bytes, 0, 4);
    put(bytes, c.offsetField >= 0 ? std::uint32_t(c.offsetField) : start, 4);
    put(bytes, c.infoSize, 4);
    // The short header has two-byte sides and ends after the bit count: 4 + 2 + 2 + 2 + 2 = 12
    // bytes.
    if (c.infoSize == 12) {
        put(bytes, std::uint32_t(w), 2);
        put(bytes, std::uint32_t(h), 2);
        put(bytes, 1, 2);
        put(bytes, 24, 2);
    } else {
        put(bytes, std::uint32_t(w), 4);
        // Converting a negative int to unsigned wraps round, so -3 is stored as FD FF FF FF, which
        // reads as -3 again when taken as a signed number.
        put(bytes, c.topDown ? std::uint32_t(-h) : std::uint32_t(h), 4);
        put(bytes, 1, 2);
        put(bytes, 24, 2);
        put(bytes, 0, 4);
        put(bytes, static_cast<std::uint32_t>(rows.size()), 4);
        put(bytes, 2835, 4);
        put(bytes, 2835, 4);
        put(bytes, c.gap / 4, 4); // colours used: the palette in the gap
        put(bytes, 0, 4);
        // Forty bytes of the information header are written by now. The masks bring it to 56 and
        // the colour space tag to 60, which is the number subtracted from 108 below.
        if (c.infoSize >= 108) {
            // No bit masks (the rows are not bit fields), the sRGB colour space, whose end points
            // and gammas are then unused, and for the 124-byte header an image intent and no profile.
            bytes.append(16, '\0');
            // The tag is a 32-bit number stored lowest byte first, so its letters appear in
            // reverse.
            bytes += "BGRs";
            bytes.append(108 - 60, '\0');
        }
        if (c.infoSize == 124) {
            // This field ends at byte 112, and the zeros after it fill the header up to 124.
            put(bytes, 4, 4); // LCS_GM_IMAGES
            bytes.append(124 - 112, '\0');
        }
    }
    // The filler is not zero, so a reader that took the gap for pixel rows would get visibly wrong
    // values and not black.
    bytes.append(c.gap, '\xAB');
    return bytes + rows;
}

class BmpLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(BmpLayout, GivesThePixmapOfThePlainFile) {
    const Layout& c = GetParam();
    for (int w : {1, 2, 3, 5, 7}) {
        const int h = 3;
        const Pixels image = imagetest::pattern(w, h);
        imagetest::ScratchDir dir;
        RGBpixmap pixmap;
        // Rounding is on, so the array is larger than most of these pictures, while pictureColumns
        // and pictureRows keep the file's sides: width 5 gives 8 columns but 5 picture columns.
        ASSERT_TRUE(pixmap.readBMPFile(dir.write("layout.bmp", layoutFile(c, w, h, image)), true, false))
            << w;
        EXPECT_EQ(pixmap.pictureColumns, w);
        EXPECT_EQ(pixmap.pictureRows, h);
        RGBpixmap plain;
        ASSERT_TRUE(plain.readBMPFile(
            dir.write("plain.bmp",
                      imagetest::bmpFile(BmpFields{"BM", std::uint32_t(w), std::uint32_t(h)}, image)),
            true, false));
        // The expected array comes from the reader's own result for the plain file, so the black
        // margin added by rounding is compared as well.
        EXPECT_EQ(pixelsOf(pixmap), pixelsOf(plain)) << "width " << w;
    }
}

// In the three offset cases the headers end at 54 or 138 bytes, so 0, 14 and 40 all point inside
// them. The other cases pass -1 and get the true start.
INSTANTIATE_TEST_SUITE_P(
    Writers, BmpLayout,
    ::testing::Values(Layout{"Header40", 40, 0, false, -1}, Layout{"Header108", 108, 0, false, -1},
                      Layout{"Header124", 124, 0, false, -1},
                      Layout{"Header40WithPaletteOf16", 40, 64, false, -1},
                      Layout{"Header124WithGap", 124, 6, false, -1}, Layout{"TopDown", 40, 0, true, -1},
                      Layout{"TopDownHeader124", 124, 0, true, -1}, Layout{"Os2Header12", 12, 0, false, -1},
                      // An offset inside the headers: the rows are read from the end of the headers.
                      Layout{"OffsetZero", 40, 0, false, 0}, Layout{"Offset14InHeader124", 124, 0, false, 14},
                      Layout{"Offset40InHeader40", 40, 0, false, 40}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// The stored height is -3, but the report must say 3, and rounding must start from 3 as well: rows
// go to 4 and columns from 5 to 8.
TEST(RGBpixmapRead, TopDownFileReportsItsRowCount) {
    imagetest::ScratchDir dir;
    const std::string bytes = layoutFile(Layout{"TopDown", 40, 0, true, -1}, 5, 3, imagetest::pattern(5, 3));
    const std::string file = dir.write("top.bmp", bytes);
    RGBpixmap pixmap;
    const imagetest::Output output =
        imagetest::capture([&] { EXPECT_TRUE(pixmap.readBMPFile(file, true, true)); });
    EXPECT_EQ(output.err, "Opening bmp file " + file + "\nBMP file information: \n  file-name: " + file +
                              "\n  file-size: " + std::to_string(bytes.size()) +
                              "\n  columns: 5\n  rows: 3\n  bits/pixel: 24\n  Rounding size to 4 x 8\n");
}

// Files the reader must refuse, each with the one message that names its problem.
struct HostileCase {
    const char* name;
    std::string bytes;
    const char* message;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Gives the 54 header bytes alone, with no rows. A case built from it must be refused by a header
// check or for its missing rows, unless it appends bytes itself.
std::string header(std::uint32_t width, std::uint32_t height, std::uint16_t bits = 24) {
    return imagetest::bmpHeader(BmpFields{"BM", width, height, bits});
}

/// The file with its offset of the pixel rows set to offset.
std::string withOffset(std::string bytes, std::uint32_t offset) {
    // The offset field takes bytes 10 to 13, lowest first. They are overwritten in place, so the
    // string must already be at least 14 bytes long.
    for (int i = 0; i < 4; ++i) {
        bytes[10 + static_cast<size_t>(i)] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    }
    return bytes;
}

const char* const SHORT_FILE = "Error: File is shorter than its header announces: pixel rows are missing\n";
const char* const TOO_LARGE = "Error: Image width or height is above 16384 pixels\n";

class BmpHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(BmpHostile, IsRefusedWithItsReason) {
    const HostileCase& c = GetParam();
    imagetest::ScratchDir dir;
    const std::string file = dir.write("hostile.bmp", c.bytes);
    RGBpixmap pixmap;
    // Starts as true, so the false checked below must come from the read itself.
    bool ok = true;
    // The read is not verbose, so standard error holds the one message and can be compared as a
    // whole.
    const imagetest::Output output = imagetest::capture([&] { ok = pixmap.readBMPFile(file, true, false); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(output.err, c.message);
    EXPECT_EQ(pixmap.pixels, nullptr);
    EXPECT_EQ(pixmap.rows, 0);
    EXPECT_EQ(pixmap.columns, 0);
    // The reader may drop the stream or keep it closed; what it must not do is leave the file open
    // after refusing it.
    EXPECT_TRUE(pixmap.inStream == nullptr || !pixmap.inStream->is_open());
}

// The numbers sit close to a limit. Tripled, 0x55555556 wraps to 2 in 32 bits, and 65536 * 65536 *
// 3 wraps to 0, so the sides must be checked before any size is computed from them. Two rows of 8
// bytes starting at 54 + 8 leave room for one. A 4 x 4 picture needs 48 bytes and lastPixelCut has
// 47. A claim of 16384 x 16384 needs 805306368 bytes but gets 100, and must be refused as too
// short.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpHostile,
    ::testing::Values(
        HostileCase{"empty", "", "Error: Illegal magic number.  May not be a .bmp file\n"},
        HostileCase{"magicMB", imagetest::bmpHeader(BmpFields{"MB"}) + std::string(4, '\0'),
                    "Error: Illegal magic number.  May not be a .bmp file\n"},
        HostileCase{"bits32", header(1, 1, 32) + std::string(4, '\0'),
                    "Error: We only support uncompressed 24-bit/pixel images\n"},
        HostileCase{"bits8", header(1, 1, 8) + std::string(4, '\0'),
                    "Error: We only support uncompressed 24-bit/pixel images\n"},
        HostileCase{"headerCutBeforeBits", header(1, 1).substr(0, 27),
                    "Error: File ends inside its 54-byte header\n"},
        HostileCase{"headerCutAfterBits", header(1, 1).substr(0, 40),
                    "Error: File ends inside its 54-byte header\n"},
        HostileCase{"zeroWidth", header(0, 4), "Error: Image width or height is zero\n"},
        HostileCase{"zeroHeight", header(4, 0), "Error: Image width or height is zero\n"},
        HostileCase{"topDownAboveLimit", header(1, static_cast<std::uint32_t>(-16385)), TOO_LARGE},
        HostileCase{"heightMostNegative", header(1, 0x80000000u), TOO_LARGE},
        HostileCase{
            "topDownRowMissing",
            imagetest::bmpFile(BmpFields{"BM", 4, static_cast<std::uint32_t>(-4)}, imagetest::pattern(4, 3)),
            SHORT_FILE},
        HostileCase{
            "compressedRle8", imagetest::bmpFile(BmpFields{"BM", 3, 2, 24, 1}, imagetest::pattern(3, 2)),
            "Error: Compressed BMP files are not supported: this file's compression is RLE8 (type 1)\n"},
        HostileCase{"compressedBitfields",
                    imagetest::bmpFile(BmpFields{"BM", 3, 2, 24, 3}, imagetest::pattern(3, 2)),
                    "Error: Compressed BMP files are not supported: this file's compression is BITFIELDS "
                    "(type 3)\n"},
        HostileCase{"compressionUnknown",
                    imagetest::bmpFile(BmpFields{"BM", 3, 2, 24, 99}, imagetest::pattern(3, 2)),
                    "Error: Compressed BMP files are not supported: this file's compression is type 99\n"},
        HostileCase{"infoHeaderOf20Bytes",
                    imagetest::bmpFile(BmpFields{"BM", 3, 2, 24, 0, 20}, imagetest::pattern(3, 2)),
                    "Error: BMP information header of 20 bytes is not supported (only 12 bytes, or 40 bytes "
                    "and more)\n"},
        HostileCase{"infoHeaderSizeCut", header(1, 1).substr(0, 16),
                    "Error: File ends inside its 54-byte header\n"},
        HostileCase{"os2HeaderCut", header(1, 1).substr(0, 14) + std::string("\x0c\0\0\0\x01\0", 6),
                    "Error: File ends inside its 26-byte header\n"},
        HostileCase{"offsetPastTheEnd",
                    withOffset(imagetest::bmpFile(BmpFields{"BM", 2, 2}, imagetest::pattern(2, 2)), 5000),
                    SHORT_FILE},
        HostileCase{"offsetLeavesARowOut",
                    withOffset(imagetest::bmpFile(BmpFields{"BM", 2, 2}, imagetest::pattern(2, 2)), 54 + 8),
                    SHORT_FILE},
        HostileCase{"negativeWidth", header(static_cast<std::uint32_t>(-2), 2),
                    "Error: Image width is negative: -2\n"},
        HostileCase{"widthMostNegative", header(0x80000000u, 2), "Error: Image width is negative: -2147483648\n"},
        HostileCase{"widthLargestPositive", header(0x7FFFFFFFu, 2), TOO_LARGE},
        HostileCase{"widthAboveLimit", header(16385, 1), TOO_LARGE},
        HostileCase{"heightAboveLimit", header(1, 16385), TOO_LARGE},
        // 3 * width overflows 32 bits; so does width * height * 3 for 65536 by 65536.
        HostileCase{"rowBytesOverflow", header(0x55555556u, 3), TOO_LARGE},
        HostileCase{"imageBytesOverflow", header(65536, 65536), TOO_LARGE},
        HostileCase{"headerOnly", header(4, 4), SHORT_FILE},
        HostileCase{"rowMissing", imagetest::bmpFile(BmpFields{"BM", 4, 4}, imagetest::pattern(4, 3)),
                    SHORT_FILE},
        HostileCase{"lastPixelCut",
                    imagetest::bmpFile(BmpFields{"BM", 4, 4}, imagetest::pattern(4, 4)).substr(0, 54 + 47),
                    SHORT_FILE},
        HostileCase{"hugeClaimInSmallFile", header(16384, 16384) + std::string(100, '\0'), SHORT_FILE}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// The switches are verbose and rounding, yet no opening line is expected: that line belongs to a
// file that could be opened. The last line is the system's own reason.
TEST(RGBpixmapRead, UnopenableFileIsNamed) {
    RGBpixmap pixmap;
    bool ok = true;
    const imagetest::Output output =
        imagetest::capture([&] { ok = pixmap.readBMPFile("/nonexistent/none.bmp", true, true); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(output.err,
              "File: /nonexistent/none.bmp\nError: Cannot open file\nNo such file or directory\n");
}

// Names that are not regular files are refused before anything is read from them: a FIFO with
// no writer would otherwise block the read for ever, a device could give bytes without end.
struct SpecialFile {
    const char* name;
    /// Makes the special file at path and returns it (a link for a device).
    std::function<std::string(const std::string&)> make;
    // Goes into the message word for word, so it carries its own article.
    const char* kind;
};

void PrintTo(const SpecialFile& c, std::ostream* os) { *os << c.name; }

class BmpSpecialFile : public ::testing::TestWithParam<SpecialFile> {};

TEST_P(BmpSpecialFile, IsRefusedNamingWhatItIs) {
    const SpecialFile& c = GetParam();
    imagetest::ScratchDir dir;
    const std::string path = c.make(dir.path("sky.bmp"));
    // The makers return an empty string when the system call fails. Stopping here keeps a failed
    // set-up from looking like a wrong answer of the reader.
    ASSERT_FALSE(path.empty());
    RGBpixmap pixmap;
    bool ok = true;
    const imagetest::Output output = imagetest::capture([&] { ok = pixmap.readBMPFile(path, true, true); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(output.err,
              "File: " + path + "\nError: Cannot open file: it is " + c.kind + ", not a regular file\n");
    EXPECT_EQ(pixmap.pixels, nullptr);
}

std::string makeFifo(const std::string& path) { return mkfifo(path.c_str(), 0600) == 0 ? path : ""; }
std::string makeDirectory(const std::string& path) { return mkdir(path.c_str(), 0700) == 0 ? path : ""; }
// A link to an existing device is used because creating a device node needs special rights. It
// also shows that the reader judges the target of a link, not the link itself.
std::string linkToDevNull(const std::string& path) {
    return symlink("/dev/null", path.c_str()) == 0 ? path : "";
}
std::string makeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // The structure starts zeroed and strncpy below leaves its last byte alone, so the path stays
    // terminated even if it is cut.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // A path too long for sun_path has been cut by the copy, so its length is checked before bind
    // could create a socket under another name. The order matters too: bind is not reached with a
    // failed descriptor.
    const bool bound = fd >= 0 && path.size() < sizeof address.sun_path &&
                       bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        close(fd); // the socket file stays
    }
    return bound ? path : "";
}

const SpecialFile SPECIAL_FILES[] = {
    {"fifoWithoutWriter", makeFifo, "a FIFO (named pipe)"},
    {"directory", makeDirectory, "a directory"},
    {"linkToCharacterDevice", linkToDevNull, "a character device"},
    {"socket", makeSocket, "a socket"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, BmpSpecialFile, ::testing::ValuesIn(SPECIAL_FILES),
                         [](const ::testing::TestParamInfo<SpecialFile>& info) {
                             return std::string(info.param.name);
                         });

// The counterpart of linkToCharacterDevice: a link is accepted when it leads to a regular file, so
// the reader must not refuse links as such.
TEST(RGBpixmapRead, LinkToARegularFileIsRead) {
    imagetest::ScratchDir dir;
    const Pixels image = imagetest::pattern(3, 2);
    const std::string file = dir.write("real.bmp", imagetest::bmpFile(BmpFields{"BM", 3, 2}, image));
    ASSERT_EQ(symlink(file.c_str(), dir.path("link.bmp").c_str()), 0);
    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(dir.path("link.bmp"), false, false));
    EXPECT_EQ(pixelsOf(pixmap), image);
}

TEST(RGBpixmapRead, FailedReadDropsTheEarlierImage) {
    imagetest::ScratchDir dir;
    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(
        dir.write("good.bmp", imagetest::bmpFile(BmpFields{"BM", 2, 2}, imagetest::pattern(2, 2))), false,
        false));
    // The second file announces 64 x 64 pixels, which is 192 * 64 = 12288 bytes of rows, and has
    // none. The earlier 2 x 2 image must be gone afterwards, so that a caller who misses the false
    // result does not go on with an old picture.
    const imagetest::Output output = imagetest::capture(
        [&] { EXPECT_FALSE(pixmap.readBMPFile(dir.write("short.bmp", header(64, 64)), false, false)); });
    EXPECT_EQ(output.err, SHORT_FILE);
    EXPECT_EQ(pixmap.pixels, nullptr);
    EXPECT_EQ(pixmap.rows, 0);
    EXPECT_EQ(pixmap.columns, 0);
}

struct WriteFailure {
    const char* name;
    // When false, the pixmap stays as constructed, with no pixels.
    bool withImage;
    const char* path;
    const char* message;
};

void PrintTo(const WriteFailure& c, std::ostream* os) { *os << c.name; }

class BmpWriteFailure : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(BmpWriteFailure, ReturnsFalseWithItsReason) {
    const WriteFailure& c = GetParam();
    RGBpixmap pixmap;
    if (c.withImage) {
        fill(pixmap, 2, 2, imagetest::pattern(2, 2));
    }
    bool ok = true;
    const imagetest::Output output = imagetest::capture([&] { ok = pixmap.writeBMPFile(c.path); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(output.err, c.message);
}

// /dev/full opens normally and fails when data reaches it. The whole file is 54 + 16 = 70 bytes
// and can wait in the stream's buffer, so the writer has to check again after flushing. The empty
// pixmap gets a path that can be opened, so its message can come only from the missing image.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmpWriteFailure,
    ::testing::Values(WriteFailure{"unopenable", true, "/nonexistent/out.bmp",
                                   "File: /nonexistent/out.bmp\nError: Cannot open file for writing\n"},
                      WriteFailure{"diskFull", true, "/dev/full", "Error: Cannot write the whole file\n"},
                      WriteFailure{"emptyPixmap", false, "/dev/null", "Error: There is no image to write\n"}),
    [](const ::testing::TestParamInfo<WriteFailure>& info) { return std::string(info.param.name); });

// The second argument of RGBerror decides both the prefix and the effect: false prints a warning
// and leaves both files usable, true prints an error and closes them. The stream objects stay in
// place, which is why is_open can still be asked after the error.
TEST(RGBpixmapError, WarningKeepsTheStreamsOpenErrorClosesThem) {
    imagetest::ScratchDir dir;
    RGBpixmap pixmap;
    pixmap.inStream = std::make_unique<std::ifstream>(dir.write("in.bin", "x"), std::ios::binary);
    pixmap.outStream = std::make_unique<std::ofstream>(dir.path("out.bin"), std::ios::binary);

    imagetest::Output output = imagetest::capture([&] { pixmap.RGBerror("first", false); });
    EXPECT_EQ(output.err, "Warning: first\n");
    EXPECT_TRUE(pixmap.inStream->is_open());
    EXPECT_TRUE(pixmap.outStream->is_open());

    output = imagetest::capture([&] { pixmap.RGBerror("second", true); });
    EXPECT_EQ(output.err, "Error: second\n");
    EXPECT_FALSE(pixmap.inStream->is_open());
    EXPECT_FALSE(pixmap.outStream->is_open());
}

// Here the input stream must be gone altogether and not merely closed, a stricter demand than the
// one made after a refused read.
TEST(RGBpixmapFree, EmptiesThePixmapAndForgetsTheInputStream) {
    imagetest::ScratchDir dir;
    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(
        dir.write("a.bmp", imagetest::bmpFile(BmpFields{"BM", 3, 3}, imagetest::pattern(3, 3))), true,
        false));
    pixmap.freeIt();
    EXPECT_EQ(pixmap.pixels, nullptr);
    EXPECT_EQ(pixmap.rows, 0);
    EXPECT_EQ(pixmap.columns, 0);
    EXPECT_EQ(pixmap.inStream, nullptr);
}

} // namespace
