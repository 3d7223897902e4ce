#include "image/RGBpixmap.h"

#include "image/ImageFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <thread>

using imagetest::BmpFields;
using imagetest::Pixels;

namespace {

Pixels pixelsOf(const RGBpixmap& pixmap) {
    const size_t count = 3 * static_cast<size_t>(pixmap.rows) * static_cast<size_t>(pixmap.columns);
    return pixmap.pixels == nullptr ? Pixels() : Pixels(pixmap.pixels, pixmap.pixels + count);
}

/// Fills a pixmap with a copy of the given pixels.
void fill(RGBpixmap& pixmap, int w, int h, const Pixels& pixels) {
    pixmap.freeIt();
    pixmap.pixels = static_cast<unsigned char*>(std::malloc(pixels.size()));
    std::memcpy(pixmap.pixels, pixels.data(), pixels.size());
    pixmap.columns = w;
    pixmap.rows = h;
}

std::uint32_t le32(const std::string& bytes, size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value * 256 + static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

std::uint16_t le16(const std::string& bytes, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) +
                                      256 * static_cast<unsigned char>(bytes[at + 1]));
}

struct PowerCase {
    unsigned long n;
    int expected;
};

void PrintTo(const PowerCase& c, std::ostream* os) { *os << c.n; }

class Round2Power2 : public ::testing::TestWithParam<PowerCase> {};

TEST_P(Round2Power2, GivesTheSmallestPowerOfTwoNotBelow) {
    EXPECT_EQ(RGBpixmap::round2Power2(GetParam().n), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sides, Round2Power2,
                         ::testing::Values(PowerCase{0, 0}, PowerCase{1, 1}, PowerCase{2, 2}, PowerCase{3, 4},
                                           PowerCase{4, 4}, PowerCase{5, 8}, PowerCase{200, 256},
                                           PowerCase{300, 512}, PowerCase{512, 512}, PowerCase{513, 1024},
                                           PowerCase{16383, 16384}, PowerCase{16384, 16384}),
                         [](const ::testing::TestParamInfo<PowerCase>& info) {
                             return "Of" + std::to_string(info.param.n);
                         });

TEST(RGBpixmapBytes, PutLongAndPutShortWriteLowestByteFirst) {
    imagetest::ScratchDir dir;
    const std::string file = dir.path("bytes.bin");
    RGBpixmap pixmap;
    pixmap.outStream = std::make_unique<std::ofstream>(file, std::ios::binary);
    pixmap.putLong(0x04030201UL);
    pixmap.putShort(0xBEEF);
    pixmap.putLong(4294967295UL);
    pixmap.outStream->close();
    EXPECT_EQ(imagetest::readFile(file), std::string("\x01\x02\x03\x04\xEF\xBE\xFF\xFF\xFF\xFF", 10));
}

TEST(RGBpixmapBytes, GetLongAndGetShortReadUnsignedLittleEndian) {
    imagetest::ScratchDir dir;
    const std::string file =
        dir.write("bytes.bin", std::string("\x01\x02\x03\x04\xEF\xBE\xFF\xFF\xFF\xFF", 10));
    RGBpixmap pixmap;
    pixmap.inStream = std::make_unique<std::ifstream>(file, std::ios::binary);
    EXPECT_EQ(pixmap.getLong(), 0x04030201UL);
    EXPECT_EQ(pixmap.getShort(), 0xBEEF);
    EXPECT_EQ(pixmap.getLong(), 4294967295UL);
}

TEST(RGBpixmapBytes, HelpersWithoutStreamsDoNothing) {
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

    const std::string bytes = imagetest::readFile(file);
    const size_t rowBytes = static_cast<size_t>((3 * w + 3) / 4 * 4);
    ASSERT_EQ(bytes.size(), 54 + rowBytes * h);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(le32(bytes, 2), bytes.size());
    EXPECT_EQ(le32(bytes, 10), 54u);
    EXPECT_EQ(le32(bytes, 14), 40u);
    EXPECT_EQ(le32(bytes, 18), static_cast<std::uint32_t>(w));
    EXPECT_EQ(le32(bytes, 22), static_cast<std::uint32_t>(h));
    EXPECT_EQ(le16(bytes, 26), 1);
    EXPECT_EQ(le16(bytes, 28), 24);
    EXPECT_EQ(le32(bytes, 30), 0u);
    EXPECT_EQ(le32(bytes, 34), rowBytes * h);
    EXPECT_EQ(bytes.substr(38, 8), std::string("\x6D\x0B\x00\x00\x6D\x0B\x00\x00", 8));
    EXPECT_EQ(le32(bytes, 46), 0u);
    EXPECT_EQ(le32(bytes, 50), 0u);
    // The rows as blue, green, red, each padded with zeros.
    EXPECT_EQ(bytes.substr(54),
              imagetest::bmpFile(BmpFields{"BM", std::uint32_t(w), std::uint32_t(h)}, image).substr(54));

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
    bytes += std::string("\x10\x20\x30\x00", 4);
    const std::string file = dir.write("one.bmp", bytes);
    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(file, false, false));
    EXPECT_EQ(pixelsOf(pixmap), (Pixels{0x30, 0x20, 0x10}));
    ASSERT_TRUE(pixmap.writeBMPFile(dir.path("again.bmp")));
    EXPECT_EQ(imagetest::readFile(dir.path("again.bmp")).substr(54), std::string("\x10\x20\x30\x00", 4));
}

TEST(RGBpixmapRead, WriterGivesFileSize78ForThreeByTwo) {
    RGBpixmap pixmap;
    fill(pixmap, 3, 2, imagetest::pattern(3, 2));
    imagetest::ScratchDir dir;
    ASSERT_TRUE(pixmap.writeBMPFile(dir.path("3x2.bmp")));
    const std::string bytes = imagetest::readFile(dir.path("3x2.bmp"));
    EXPECT_EQ(bytes.size(), 78u);
    EXPECT_EQ(le32(bytes, 2), 78u);
}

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
    ASSERT_EQ(pixmap.columns, c.columns);
    ASSERT_EQ(pixmap.rows, c.rows);
    // Each pixel of the larger array is the file's pixel where the picture lies, black elsewhere.
    const Pixels got = pixelsOf(pixmap);
    size_t mismatches = 0;
    for (int r = 0; r < c.rows; ++r) {
        for (int col = 0; col < c.columns; ++col) {
            for (int k = 0; k < 3; ++k) {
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

std::string replaced(std::string text, const std::string& key, const std::string& value) {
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
    bool ok = false;
    const imagetest::Output output =
        imagetest::capture([&] { ok = pixmap.readBMPFile(file, c.roundSize, c.verbose); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err, replaced(replaced(c.expected, "NAME", file), "SIZE", std::to_string(bytes.size())));
}

const std::string HEADER_LINES = "Opening bmp file NAME\n"
                                 "BMP file information: \n"
                                 "  file-name: NAME\n"
                                 "  file-size: SIZE\n";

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

// Files that are odd but readable: the reader only looks at the fields it needs.
struct OddCase {
    const char* name;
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
    ::testing::Values(OddCase{"compressed", BmpFields{"BM", 3, 2, 24, 1, 40}, 0},
                      OddCase{"largerInfoHeader", BmpFields{"BM", 3, 2, 24, 0, 108}, 0},
                      OddCase{"widest", BmpFields{"BM", 16384, 1, 24, 0, 40}, 0},
                      OddCase{"tallest", BmpFields{"BM", 1, 16384, 24, 0, 40}, 0},
                      OddCase{"lastRowWithoutPadding", BmpFields{"BM", 1, 2, 24, 0, 40}, 1}),
    [](const ::testing::TestParamInfo<OddCase>& info) { return std::string(info.param.name); });

// Files the reader must refuse, each with the one message that names its problem.
struct HostileCase {
    const char* name;
    std::string bytes;
    const char* message;
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

std::string header(std::uint32_t width, std::uint32_t height, std::uint16_t bits = 24) {
    return imagetest::bmpHeader(BmpFields{"BM", width, height, bits});
}

const char* const SHORT_FILE = "Error: File is shorter than its header announces: pixel rows are missing\n";
const char* const TOO_LARGE = "Error: Image width or height is above 16384 pixels\n";

class BmpHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(BmpHostile, IsRefusedWithItsReason) {
    const HostileCase& c = GetParam();
    imagetest::ScratchDir dir;
    const std::string file = dir.write("hostile.bmp", c.bytes);
    RGBpixmap pixmap;
    bool ok = true;
    const imagetest::Output output = imagetest::capture([&] { ok = pixmap.readBMPFile(file, true, false); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(output.err, c.message);
    EXPECT_EQ(pixmap.pixels, nullptr);
    EXPECT_EQ(pixmap.rows, 0);
    EXPECT_EQ(pixmap.columns, 0);
    EXPECT_TRUE(pixmap.inStream == nullptr || !pixmap.inStream->is_open());
}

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
        HostileCase{"topDown", header(2, static_cast<std::uint32_t>(-2)) + std::string(16, '\0'),
                    "Error: Negative height (a top-down BMP file) is not supported\n"},
        HostileCase{"negativeWidth", header(static_cast<std::uint32_t>(-2), 2), TOO_LARGE},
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

TEST(RGBpixmapRead, UnopenableFileIsNamed) {
    RGBpixmap pixmap;
    bool ok = true;
    const imagetest::Output output =
        imagetest::capture([&] { ok = pixmap.readBMPFile("/nonexistent/none.bmp", true, true); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(output.err, "File: /nonexistent/none.bmp\nError: Cannot open file\n");
}

TEST(RGBpixmapRead, ShortFileFromAPipeIsRefused) {
    // A pipe cannot tell its length in advance, so the shortage shows only while the rows are read.
    imagetest::ScratchDir dir;
    const std::string fifo = dir.path("pipe.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string bytes = imagetest::bmpFile(BmpFields{"BM", 4, 4}, imagetest::pattern(4, 3));
    std::thread writer([&] {
        std::ofstream out(fifo, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
    RGBpixmap pixmap;
    bool ok = true;
    const imagetest::Output output = imagetest::capture([&] { ok = pixmap.readBMPFile(fifo, false, false); });
    writer.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(output.err, SHORT_FILE);
    EXPECT_EQ(pixmap.pixels, nullptr);
}

TEST(RGBpixmapRead, PipeWithWholeFileIsRead) {
    imagetest::ScratchDir dir;
    const std::string fifo = dir.path("pipe.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Pixels image = imagetest::pattern(5, 3);
    const std::string bytes = imagetest::bmpFile(BmpFields{"BM", 5, 3}, image);
    std::thread writer([&] {
        std::ofstream out(fifo, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
    RGBpixmap pixmap;
    const bool ok = pixmap.readBMPFile(fifo, false, false);
    writer.join();
    ASSERT_TRUE(ok);
    EXPECT_EQ(pixelsOf(pixmap), image);
}

TEST(RGBpixmapRead, FailedReadDropsTheEarlierImage) {
    imagetest::ScratchDir dir;
    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(
        dir.write("good.bmp", imagetest::bmpFile(BmpFields{"BM", 2, 2}, imagetest::pattern(2, 2))), false,
        false));
    const imagetest::Output output = imagetest::capture(
        [&] { EXPECT_FALSE(pixmap.readBMPFile(dir.write("short.bmp", header(64, 64)), false, false)); });
    EXPECT_EQ(output.err, SHORT_FILE);
    EXPECT_EQ(pixmap.pixels, nullptr);
    EXPECT_EQ(pixmap.rows, 0);
    EXPECT_EQ(pixmap.columns, 0);
}

struct WriteFailure {
    const char* name;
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

INSTANTIATE_TEST_SUITE_P(
    Cases, BmpWriteFailure,
    ::testing::Values(WriteFailure{"unopenable", true, "/nonexistent/out.bmp",
                                   "File: /nonexistent/out.bmp\nError: Cannot open file for writing\n"},
                      WriteFailure{"diskFull", true, "/dev/full", "Error: Cannot write the whole file\n"},
                      WriteFailure{"emptyPixmap", false, "/dev/null", "Error: There is no image to write\n"}),
    [](const ::testing::TestParamInfo<WriteFailure>& info) { return std::string(info.param.name); });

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
