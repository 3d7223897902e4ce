/*
 * Checks how a Texture reads PPM and BMP pictures, owns and releases its pixel array, guards its
 * kind, and scales pictures. Table rows give file contents with the exact output they must cause.
 * PPM parsing is driven through loadPPM on string streams, while loadImage is driven with real
 * files in a scratch folder, which adds the opening checks and the lines that name the file.
 * Output is captured and mostly compared in full, so changing a message means changing the tables.
 * A PPM that cannot be loaded leaves an empty texture, whereas an unreadable BMP ends the process
 * and needs a death test.
 */
#include "image/Texture.h"

#include "image/ImageFiles.h"
#include "image/PixelArray.h"
#include "image/RGBpixmap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

using imagetest::BmpFields;
using imagetest::Pixels;

namespace {

/// A value within the enumeration's range that names no kind of image.
const ImageType UNKNOWN_KIND = static_cast<ImageType>(3);

// Copies the bytes that size describes, so it suits a texture whose array fills that size, as
// after a PPM load. After a BMP load the size is the rounded one while the array holds only the
// picture, so this count would run past the end.
Pixels dataOf(const Texture& texture) {
    const size_t count = static_cast<size_t>(texture.size.width) * static_cast<size_t>(texture.size.height) *
                         static_cast<size_t>(texture.size.depth);
    // No image gives an empty vector, so a comparison with expected pixels fails cleanly instead
    // of reading through a null pointer.
    return texture.data == nullptr ? Pixels() : Pixels(texture.data, texture.data + count);
}

/// A plain PPM text with a comment line and w x h pixels all of the sample values r g b.
std::string uniformPpm(int w, int h, const std::string& rgb) {
    // The maximum is fixed at 255, so the samples in rgb are expected back unchanged.
    std::string text = "P3\n# uniform\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    for (int p = 0; p < w * h; ++p) {
        text += rgb + "\n";
    }
    return text;
}

// Builds the expected data for uniformPpm: 300 * 200 copies of {1, 2, 3} give 180000 bytes, the
// same count that dataOf takes for a 300 x 200 x 3 texture.
Pixels repeated(int count, const Pixels& pixel) {
    Pixels pixels;
    for (int i = 0; i < count; ++i) {
        pixels.insert(pixels.end(), pixel.begin(), pixel.end());
    }
    return pixels;
}

// One readable file and what loading it must leave behind. The data field holds samples already
// scaled to 0..255, while maxValue stays as the file states it.
struct GoodPpm {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique in the table
    // and made of letters, digits and underscores only.
    const char* name;
    std::string text;
    int width;
    int height;
    int maxValue;
    Pixels data;
    /// Standard output after "Loading image: " and the name: the size report and the dots.
    std::string out;
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter. Printing
// the name alone keeps a failure readable, since the 512 x 512 row carries 786432 data bytes.
void PrintTo(const GoodPpm& c, std::ostream* os) { *os << c.name; }

class PpmRead : public ::testing::TestWithParam<GoodPpm> {};

// Calls loadPPM directly on a stream, so the output holds neither the file's name nor the closing
// "done"; loadImage writes those.
TEST_P(PpmRead, StoresTheSamplesAsWritten) {
    const GoodPpm& c = GetParam();
    Texture texture(PPM);
    std::istringstream in(c.text);
    // Starts as the opposite of the expected result, so the check passes only if the load really
    // ran and returned true.
    bool ok = false;
    const imagetest::Output output = imagetest::capture([&] { ok = texture.loadPPM(in); });
    // Stops here on a refusal and shows the warning, because the size and pixel checks below would
    // only add noise.
    ASSERT_TRUE(ok) << output.err;
    EXPECT_EQ(texture.size.width, c.width);
    EXPECT_EQ(texture.size.height, c.height);
    EXPECT_EQ(texture.size.depth, 3);
    EXPECT_EQ(texture.maxValue, c.maxValue);
    EXPECT_EQ(dataOf(texture), c.data);
    EXPECT_EQ(output.out, c.out);
    EXPECT_EQ(output.err, "");
}

const std::string LONGEST_LINE(255, 'c');

// Samples are scaled as (v * 255 + max / 2) / max in whole numbers: with maximum 65535, 128 gives
// 65407 / 65535 = 0 and 129 gives 65662 / 65535 = 1. The dots are progress marks: a 1 x 1 picture
// expects none, 2 x 1 expects one, 300 x 200 three. Raw files with zero bytes need the explicit
// string length, since a plain literal would end at the first zero; the length must be kept in
// step with the bytes, as in 3 + 4 + 4 + 6 = 17 for raw8Bit.
INSTANTIATE_TEST_SUITE_P(
    Files, PpmRead,
    ::testing::Values(
        GoodPpm{"redAndGreen",
                "P3\n# made by hand\n2 1\n255\n255 0 0 0 255 0\n",
                2,
                1,
                255,
                {255, 0, 0, 0, 255, 0},
                " [Size:(2,1); Max:255]."},
        GoodPpm{"max15IsScaled",
                "P3\n#\n3 1 15\n0 1 7 8 14 15 15 0 8\n",
                3,
                1,
                15,
                {0, 17, 119, 136, 238, 255, 255, 0, 136},
                " [Size:(3,1); Max:15]."},
        // (v * 255 + 500) / 1000: 1 -> 0, 2 -> 1 (0.51 rounds up), 999 -> 255 (254.7).
        GoodPpm{"max1000RoundsToNearest",
                "P3\n#\n2 1 1000\n1 2 999 500 0 1000\n",
                2,
                1,
                1000,
                {0, 1, 255, 128, 0, 255},
                " [Size:(2,1); Max:1000]."},
        GoodPpm{"max65535Plain",
                "P3\n#\n2 1 65535\n65535 0 128 129 32767 32768\n",
                2,
                1,
                65535,
                {255, 0, 0, 1, 127, 128},
                " [Size:(2,1); Max:65535]."},
        // netpbm reads leading zeros, however many, as the number after them.
        GoodPpm{"leadingZeros",
                "P3\n#\n1 1 255\n0000000001 00000000000000000000255 0\n",
                1,
                1,
                255,
                {1, 255, 0},
                " [Size:(1,1); Max:255]."},
        GoodPpm{"max1IsBlackOrWhite", "P3\n#\n1 1 1\n0 1 0\n", 1, 1, 1, {0, 255, 0}, " [Size:(1,1); Max:1]."},
        GoodPpm{"spreadOverLines",
                "P3\n#\n1\n1\n\n255\n1\n 2\t\n3",
                1,
                1,
                255,
                {1, 2, 3},
                " [Size:(1,1); Max:255]."},
        GoodPpm{"crlfLineEnds",
                "P3\r\n# dos\r\n1 1\r\n255\r\n4 5 6\r\n",
                1,
                1,
                255,
                {4, 5, 6},
                " [Size:(1,1); Max:255]."},
        GoodPpm{"crlfWithoutComment",
                "P3\r\n1 1\r\n255\r\n4 5 6\r\n",
                1,
                1,
                255,
                {4, 5, 6},
                " [Size:(1,1); Max:255]."},
        GoodPpm{"noCommentLine",
                "P3\n2 1\n255\n1 7 10 20 30 40\n",
                2,
                1,
                255,
                {1, 7, 10, 20, 30, 40},
                " [Size:(2,1); Max:255]."},
        GoodPpm{"twoCommentLines",
                "P3\n# one\n# two\n1 1\n255\n1 2 3\n",
                1,
                1,
                255,
                {1, 2, 3},
                " [Size:(1,1); Max:255]."},
        GoodPpm{"commentBetweenWidthAndHeight",
                "P3\n1 # the width\n1\n255\n1 2 3\n",
                1,
                1,
                255,
                {1, 2, 3},
                " [Size:(1,1); Max:255]."},
        GoodPpm{"commentsTouchingTheNumbers",
                "P3#a\n1#b\n1#c\n255\n1 2 3\n",
                1,
                1,
                255,
                {1, 2, 3},
                " [Size:(1,1); Max:255]."},
        GoodPpm{"everythingOnOneLine", "P3 1 1 255 1 2 3", 1, 1, 255, {1, 2, 3}, " [Size:(1,1); Max:255]."},
        GoodPpm{"commentAmongPlainSamples",
                "P3\n1 1\n255\n1 # red\n2 3\n",
                1,
                1,
                255,
                {1, 2, 3},
                " [Size:(1,1); Max:255]."},
        GoodPpm{"commentLine300",
                "P3\n#" + std::string(299, 'c') + "\n1 1\n255\n1 2 3\n",
                1,
                1,
                255,
                {1, 2, 3},
                " [Size:(1,1); Max:255]."},
        GoodPpm{"longestSampleWord",
                "P3\n#\n1 1 255\n000000255 000000001 2\n",
                1,
                1,
                255,
                {255, 1, 2},
                " [Size:(1,1); Max:255]."},
        GoodPpm{"raw8Bit",
                std::string("P6\n2 1\n255\n\xff\x00\x01\x00\x80\x0a", 17),
                2,
                1,
                255,
                {255, 0, 1, 0, 128, 10},
                " [Size:(2,1); Max:255]."},
        // The one white-space byte after the maximum may itself be a sample-like byte.
        GoodPpm{"raw8BitWithCommentAndTab",
                std::string("P6 # c\n1 1 15\t\x0f\x00\x07", 17),
                1,
                1,
                15,
                {255, 0, 119},
                " [Size:(1,1); Max:15]."},
        GoodPpm{"raw16BitMostSignificantFirst",
                std::string("P6\n2 1\n65535\n\xff\xff\x00\x00\x00\x80\x00\x81\x7f\xff\x80\x00", 25),
                2,
                1,
                65535,
                {255, 0, 0, 1, 127, 128},
                " [Size:(2,1); Max:65535]."},
        GoodPpm{"raw16BitMax1000",
                std::string("P6\n1 1\n1000\n\x03\xe8\x00\x02\x01\xf4", 18),
                1,
                1,
                1000,
                {255, 1, 128},
                " [Size:(1,1); Max:1000]."},
        GoodPpm{"300by200KeepsItsSize", uniformPpm(300, 200, "1 2 3"), 300, 200, 255,
                repeated(300 * 200, {1, 2, 3}), " [Size:(300,200); Max:255]..."},
        GoodPpm{"512by512PrintsElevenDots", uniformPpm(512, 512, "0 0 0"), 512, 512, 255,
                repeated(512 * 512, {0, 0, 0}), " [Size:(512,512); Max:255]..........."}),
    [](const ::testing::TestParamInfo<GoodPpm>& info) { return std::string(info.param.name); });

// One file that must be refused. An empty out means the refusal comes before the size report, so
// within the header; otherwise the header was accepted and the samples are at fault.
struct BadPpm {
    const char* name;
    std::string text;
    /// What reaches standard output before the progress line is ended.
    std::string out;
    // The warning's text without the leading "Warning: " and the line end, which the test adds.
    std::string message;
};

void PrintTo(const BadPpm& c, std::ostream* os) { *os << c.name; }

class PpmHostile : public ::testing::TestWithParam<BadPpm> {};

// Some rows fail only after the size was read and reported, so the zero size checked here has to
// be restored by the failing load and is not just the initial state.
TEST_P(PpmHostile, IsRefusedAndLeavesNoImage) {
    const BadPpm& c = GetParam();
    Texture texture(PPM);
    std::istringstream in(c.text);
    // Starts true so that only a load that returns false can pass the check.
    bool ok = true;
    const imagetest::Output output = imagetest::capture([&] { ok = texture.loadPPM(in); });
    EXPECT_FALSE(ok);
    // The progress line is still ended on failure, so the next output starts on a fresh line.
    EXPECT_EQ(output.out, c.out + " failed\n");
    EXPECT_EQ(output.err, "Warning: " + c.message + "\n");
    EXPECT_EQ(texture.data, nullptr);
    EXPECT_EQ(texture.size.width, 0);
    EXPECT_EQ(texture.size.height, 0);
    EXPECT_EQ(texture.size.depth, 0);
}

// Expected once the magic is accepted but no width follows. A word, the end of the file and a
// number too large for an int are reported alike.
const char* const NO_WIDTH = "PPM header has no readable width";
// Expected for files too short to hold the two magic bytes. A file that holds just "P3" and a line
// end gets NO_WIDTH instead.
const char* const CUT_HEADER = "PPM file ends inside its header";

/// The refusal of a file whose magic is not P3 or P6.
std::string notPpm(const std::string& magic) {
    // The argument is the magic as the message spells it: two bytes at most, with unprintable ones
    // escaped. A line of 256 letters P is reported as "PP", and the byte 0x89 followed by P as
    // "\x89P".
    return "Not a PPM colour image: the file starts with \"" + magic +
           "\", and only P3 (plain) and P6 (raw) are read";
}

// Samples are counted from 1 in file order, three to a pixel, so sample 5 of a 2 x 1 picture is
// the green of its second pixel. A half-read 16-bit sample does not count: 5 raw bytes make 2
// samples. Leading zeros do not count as digits: 0000000256 is reported as 256, while 1000000002
// has ten digits and is refused without its value. The 16384 x 16384 row claims 805306368 samples
// but holds 3, and still expects a dot, so the mark comes before the second pixel is read.
INSTANTIATE_TEST_SUITE_P(
    Files, PpmHostile,
    ::testing::Values(
        BadPpm{"empty", "", "", CUT_HEADER}, BadPpm{"oneByte", "P", "", CUT_HEADER},
        BadPpm{"magicOnly", "P3\n", "", NO_WIDTH},
        BadPpm{"magicLine256", std::string(256, 'P') + "\n#\n1 1\n255\n1 2 3\n", "", notPpm("PP")},
        BadPpm{"bitmapPlainP1", "P1\n1 1\n1\n", "", notPpm("P1")},
        BadPpm{"greyPlainP2", "P2\n1 1\n255\n7\n", "", notPpm("P2")},
        BadPpm{"bitmapRawP4", "P4\n1 1\n\x80", "", notPpm("P4")},
        BadPpm{"greyRawP5", "P5\n1 1\n255\n\x07", "", notPpm("P5")},
        BadPpm{"pamP7", "P7\nWIDTH 1\n", "", notPpm("P7")},
        BadPpm{"lowerCaseMagic", "p3\n1 1 255\n1 2 3\n", "", notPpm("p3")},
        BadPpm{"binaryStart", std::string("\x89PNG", 4), "", notPpm("\\x89P")},
        BadPpm{"maximumZero", "P3\n1 1\n0\n0 0 0\n", "", "PPM maximum value 0 is not between 1 and 65535"},
        BadPpm{"maximumNegative", "P3\n1 1\n-1\n0 0 0\n", "",
               "PPM maximum value -1 is not between 1 and 65535"},
        BadPpm{"maximum65536", "P6\n1 1\n65536\n\0\0\0\0\0\0", "",
               "PPM maximum value 65536 is not between 1 and 65535"},
        BadPpm{"plainSampleAboveMaximum", "P3\n2 1\n15\n1 2 3 4 16 6\n", " [Size:(2,1); Max:15].",
               "PPM sample 5 is 16, above the maximum value 15"},
        BadPpm{"plainSampleOf256", "P3\n1 1\n255\n256 0 0\n", " [Size:(1,1); Max:255]",
               "PPM sample 1 is 256, above the maximum value 255"},
        BadPpm{"rawSampleAboveMaximum", std::string("P6\n1 1\n15\n\x0f\x10\x00", 13), " [Size:(1,1); Max:15]",
               "PPM sample 2 is 16, above the maximum value 15"},
        BadPpm{"raw16BitSampleAboveMaximum", std::string("P6\n1 1\n1000\n\x03\xe9\0\0\0\0", 18),
               " [Size:(1,1); Max:1000]", "PPM sample 1 is 1001, above the maximum value 1000"},
        BadPpm{"rawRasterShort", std::string("P6\n2 1\n255\n\1\2\3\4\5", 16), " [Size:(2,1); Max:255].",
               "PPM file ends after 5 of the 6 samples its size announces"},
        BadPpm{"raw16BitRasterShort", std::string("P6\n1 1\n65535\n\1\2\3\4\5", 18),
               " [Size:(1,1); Max:65535]", "PPM file ends after 2 of the 3 samples its size announces"},
        BadPpm{"rawHeaderOnly", "P6\n1 1\n255", " [Size:(1,1); Max:255]",
               "PPM file ends after 0 of the 3 samples its size announces"},
        BadPpm{"rawMaximumRunsIntoAComment", "P6\n1 1\n255#c\n\1\2\3", "",
               "PPM maximum value is followed by \"#\", not by one white-space byte"},
        BadPpm{"plainSampleNotANumber", "P3\n1 1\n255\n1 abc 3\n", " [Size:(1,1); Max:255]",
               "PPM sample 2 is not a decimal number"},
        BadPpm{"plainSampleWithTrailingLetters", "P3\n1 1\n255\n1 12abc 3\n", " [Size:(1,1); Max:255]",
               "PPM sample 2 is not a decimal number"},
        BadPpm{"plainSampleNegative", "P3\n1 1\n255\n1 -1 3\n", " [Size:(1,1); Max:255]",
               "PPM sample 2 is not a decimal number"},
        BadPpm{"noWidth", "P3\n#\n", "", NO_WIDTH},
        BadPpm{"wordForWidth", "P3\n#\nabc 1 255\n", "", NO_WIDTH},
        BadPpm{"widthOverflowsInt", "P3\n#\n99999999999 1 255\n", "", NO_WIDTH},
        BadPpm{"noHeight", "P3\n#\n2\n", "", "PPM header has no readable height"},
        BadPpm{"noMaximum", "P3\n#\n2 1\n", "", "PPM header has no readable maximum value"},
        BadPpm{"wordForMaximum", "P3\n#\n2 1 x\n", "", "PPM header has no readable maximum value"},
        BadPpm{"zeroWidth", "P3\n#\n0 1 255\n", "", "PPM size 0 x 1 is not positive"},
        BadPpm{"negativeHeight", "P3\n#\n2 -1 255\n1 2 3\n", "", "PPM size 2 x -1 is not positive"},
        BadPpm{"widthAboveLimit", "P3\n#\n16385 1 255\n", "",
               "PPM size 16385 x 1 is above 16384 pixels a side"},
        BadPpm{"heightAboveLimit", "P3\n#\n1 16385 255\n", "",
               "PPM size 1 x 16385 is above 16384 pixels a side"},
        BadPpm{"fewerSamples", "P3\n#\n2 1 255\n1 2 3 4 5\n", " [Size:(2,1); Max:255].",
               "PPM file ends after 5 of the 6 samples its size announces"},
        BadPpm{"hugeClaimInSmallFile", "P3\n#\n16384 16384 255\n1 2 3\n", " [Size:(16384,16384); Max:255].",
               "PPM file ends after 3 of the 805306368 samples its size announces"},
        BadPpm{"sampleOfTenDigits", "P3\n#\n1 1 65535\n1 1000000002 3\n", " [Size:(1,1); Max:65535]",
               "PPM sample 2 is a number of more than 9 digits, above the maximum value 65535"},
        BadPpm{"leadingZerosAboveMaximum", "P3\n#\n1 1 255\n1 0000000256 3\n", " [Size:(1,1); Max:255]",
               "PPM sample 2 is 256, above the maximum value 255"},
        BadPpm{"zerosThenLetters", "P3\n#\n1 1 255\n1 000x 3\n", " [Size:(1,1); Max:255]",
               "PPM sample 2 is not a decimal number"},
        BadPpm{"nulInMagic", std::string("P\0\n1 1\n255\n", 10), "", notPpm("P\\0")},
        BadPpm{"utf16ByteOrderMark", std::string("\xFF\xFEP\0", 4), "", notPpm("\\xFF\\xFE")},
        BadPpm{"rawMaximumFollowedByNul", std::string("P6\n1 1\n255\0\1\2\3", 15), "",
               "PPM maximum value is followed by \"\\0\", not by one white-space byte"}),
    [](const ::testing::TestParamInfo<BadPpm>& info) { return std::string(info.param.name); });

// Reuses one texture for a good and then a cut file. The caller must not be left with the first
// picture after the second load has returned false.
TEST(TexturePpm, FailedLoadDropsTheEarlierImage) {
    Texture texture(PPM);
    std::istringstream good("P3\n#\n1 1 255\n1 2 3\n");
    std::istringstream bad("P3\n#\n1 1 255\n1 2\n");
    imagetest::capture([&] {
        // A failing ASSERT inside a lambda leaves only the lambda, not the test, so the checks
        // after the capture still run.
        ASSERT_TRUE(texture.loadPPM(good));
        EXPECT_FALSE(texture.loadPPM(bad));
    });
    EXPECT_EQ(texture.data, nullptr);
    EXPECT_EQ(texture.size.width, 0);
}

TEST(TextureLoad, PpmFileWritesOneProgressLine) {
    imagetest::ScratchDir dir;
    const std::string file = dir.write("rg.ppm", "P3\n# red, green\n2 1\n255\n255 0 0 0 255 0\n");
    Texture texture(PPM);
    const imagetest::Output output = imagetest::capture([&] { texture.loadImage(file); });
    // The dot before "done" is the progress mark for the second pixel and not part of the closing
    // word.
    EXPECT_EQ(output.out, "Loading image: " + file + " [Size:(2,1); Max:255].done\n");
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(dataOf(texture), (Pixels{255, 0, 0, 0, 255, 0}));
}

// The stream reader gives the reason and loadImage then names the file, in that order. The process
// carries on, unlike with an unreadable BMP.
TEST(TextureLoad, MalformedPpmFileIsNamedAndLeavesNoImage) {
    imagetest::ScratchDir dir;
    const std::string file = dir.write("short.ppm", "P3\n#\n2 1\n255\n1 2 3 4 5\n");
    Texture texture(PPM);
    const imagetest::Output output = imagetest::capture([&] { texture.loadImage(file); });
    EXPECT_EQ(output.out, "Loading image: " + file + " [Size:(2,1); Max:255]. failed\n");
    EXPECT_EQ(output.err, "Warning: PPM file ends after 5 of the 6 samples its size announces\n"
                          "There was a problem loading the file: " +
                              file + "\n");
    EXPECT_EQ(texture.data, nullptr);
}

// A missing file is named, with the system's reason on the next line.
TEST(TextureLoad, UnopenablePpmFileLeavesNoImage) {
    Texture texture(PPM);
    const imagetest::Output output = imagetest::capture([&] { texture.loadImage("/nonexistent/sky.ppm"); });
    // The file is opened before the progress line is begun, so a file that cannot be opened leaves
    // standard output empty.
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(output.err,
              "There was a problem loading the file: /nonexistent/sky.ppm\nNo such file or directory\n");
    EXPECT_EQ(texture.data, nullptr);
    EXPECT_EQ(texture.size.width, 0);
}

// A wanted side, the largest side allowed and the side that fitSide must return.
struct SideFit {
    const char* name;
    int side;
    int maxSide;
    int fitted;
};

class TextureSideFit : public ::testing::TestWithParam<SideFit> {};

TEST_P(TextureSideFit, SideAboveTheDriversLargestIsScaledDownToIt) {
    const SideFit& c = GetParam();
    EXPECT_EQ(Texture::fitSide(c.side, c.maxSide), c.fitted);
}

// A side above the limit becomes the limit itself and is not halved until it fits: 5000 with limit
// 4096 gives 4096, not 2500. A limit of 0 still gives 1, so the result never drops to zero in
// these cases.
INSTANTIATE_TEST_SUITE_P(Sides, TextureSideFit,
                         ::testing::Values(SideFit{"Below", 1024, 16384, 1024}, SideFit{"Equal", 8192, 8192, 8192},
                                           SideFit{"Above", 16384, 8192, 8192},
                                           SideFit{"NotAPowerOfTwoAbove", 5000, 4096, 4096},
                                           SideFit{"NoRoomAtAll", 4, 0, 1}),
                         [](const ::testing::TestParamInfo<SideFit>& info) { return std::string(info.param.name); });

// Covers an opening error other than a missing file, which shows that the second line carries the
// system's own reason and not a fixed text.
TEST(TextureLoad, PpmLinkLoopSaysTheSystemsReasonAfterItsLine) {
    imagetest::ScratchDir dir;
    const std::string file = dir.path("loop.ppm");
    // The link's target is its own name. A relative target is looked up in the link's folder, so
    // the loop closes wherever the scratch folder lies.
    ASSERT_EQ(symlink("loop.ppm", file.c_str()), 0);
    Texture texture(PPM);
    const imagetest::Output output = imagetest::capture([&] { texture.loadImage(file); });
    EXPECT_EQ(output.err, "There was a problem loading the file: " + file + "\nToo many levels of symbolic links\n");
    EXPECT_EQ(texture.data, nullptr);
}

// Each side goes up to the next power of two: 300 to 512 and 200 to 256. The texture keeps both
// sizes, pictureSize for the pixels it holds and size for the rounded sides.
TEST(TextureLoad, BmpFileIsRoundedToPowersOfTwoThroughThePixmap) {
    imagetest::ScratchDir dir;
    const std::string file =
        dir.write("sky.bmp", imagetest::bmpFile(BmpFields{"BM", 300, 200}, imagetest::pattern(300, 200)));
    Texture texture(BMP);
    const imagetest::Output output = imagetest::capture([&] { texture.loadImage(file); });
    ASSERT_NE(texture.pixmap, nullptr);
    // The texture owns the pixels; the pixmap that read them keeps none.
    ASSERT_NE(texture.data, nullptr);
    EXPECT_EQ(texture.pixmap->pixels, nullptr);
    EXPECT_EQ(texture.pictureSize.width, 300);
    EXPECT_EQ(texture.pictureSize.height, 200);
    EXPECT_EQ(texture.size.width, 512);
    EXPECT_EQ(texture.size.height, 256);
    EXPECT_EQ(texture.size.depth, 3);
    // The message gives rows before columns, so 256 x 512 matches height 256 and width 512. Only
    // this line is searched for, as the reader writes other details of the file too.
    EXPECT_NE(output.err.find("  Rounding size to 256 x 512\n"), std::string::npos) << output.err;
    // The picture alone is held, packed; it is scaled to the rounded sides only as it is uploaded.
    const Pixels picture = imagetest::pattern(300, 200);
    // The length comes from the picture, 300 * 200 * 3 = 180000 bytes. The rounded size would ask
    // for 512 * 256 * 3 = 393216, more than the array holds.
    EXPECT_EQ(Pixels(texture.data, texture.data + picture.size()), picture);
    // The BMP reader reports to standard error, so no progress line is expected here as there is
    // for a PPM.
    EXPECT_EQ(output.out, "");
}

class TextureWithoutLoader : public ::testing::TestWithParam<ImageType> {};

TEST_P(TextureWithoutLoader, LoadWarnsAndLoadsNothing) {
    imagetest::ScratchDir dir;
    // The file is a valid PPM, so the refusal can come only from the texture's kind and not from
    // the contents.
    const std::string file = dir.write("any.ppm", "P3\n#\n1 1 255\n1 2 3\n");
    Texture texture(GetParam());
    const imagetest::Output output = imagetest::capture([&] { texture.loadImage(file); });
    EXPECT_EQ(output.err, "Warning: Internal error: Invalid image type\n");
    EXPECT_EQ(output.out, "");
    EXPECT_EQ(texture.data, nullptr);
    EXPECT_EQ(texture.pixmap, nullptr);
}

// Both the kind that stands for no image and a value outside the named kinds must take the same
// refusal.
INSTANTIATE_TEST_SUITE_P(Kinds, TextureWithoutLoader, ::testing::Values(NO_IMAGE, UNKNOWN_KIND),
                         [](const ::testing::TestParamInfo<ImageType>& info) {
                             return std::string(info.param == NO_IMAGE ? "NoImage" : "UnknownKind");
                         });

TEST(TextureFree, LoadedBmpIsReleasedAndTheNameCleared) {
    imagetest::ScratchDir dir;
    const std::string file =
        dir.write("a.bmp", imagetest::bmpFile(BmpFields{"BM", 2, 2}, imagetest::pattern(2, 2)));
    Texture texture(BMP);
    imagetest::capture([&] { texture.loadImage(file); });
    // A nonzero name is planted by hand, so the check for 0 below shows a real reset and not a
    // value that was never set.
    texture.texId = 5;
    texture.freeAll();
    EXPECT_EQ(texture.pixmap, nullptr);
    EXPECT_EQ(texture.data, nullptr);
    EXPECT_EQ(texture.size.width, 0);
    EXPECT_EQ(texture.size.height, 0);
    EXPECT_EQ(texture.size.depth, 0);
    EXPECT_EQ(texture.texId, 0u);
    // The kind outlives the image: freeAll empties the texture but does not turn it into NO_IMAGE.
    EXPECT_EQ(texture.type, BMP);
}

// NO_IMAGE is a valid state to free, although loadImage refuses it; only a value that names no
// kind draws the warning.
TEST(TextureFree, NoImageTextureWritesNothing) {
    Texture texture(NO_IMAGE);
    const imagetest::Output output = imagetest::capture([&] { texture.freeAll(); });
    EXPECT_EQ(output.err, "");
    EXPECT_EQ(texture.size.width, 0);
    EXPECT_EQ(texture.texId, 0u);
}

TEST(TextureFree, InvalidKindWarns) {
    Texture texture(UNKNOWN_KIND);
    const imagetest::Output output = imagetest::capture([&] { texture.freeAll(); });
    EXPECT_EQ(output.err, "Warning: Internal error: Invalid image type\n");
    texture.type = NO_IMAGE; // keeps the destructor quiet
}

// The kind may change as long as no image is held. TextureTypeDeathTest covers the other half of
// this rule.
TEST(TextureType, FreshTextureTakesANewKind) {
    Texture texture(NO_IMAGE);
    texture.setType(PPM);
    EXPECT_EQ(texture.type, PPM);
}

// Starts from a loaded 1 x 1 picture, so there is an owned array of 3 bytes to replace. Only the
// size and the array change.
TEST(TextureMemory, AcquireReplacesTheOwnedArrayAndKeepsTheKind) {
    Texture texture(PPM);
    std::istringstream in("P3\n#\n1 1 255\n1 2 3\n");
    imagetest::capture([&] { ASSERT_TRUE(texture.loadPPM(in)); });
    texture.acquireImgMemory(Size3d(4, 2, 3));
    ASSERT_NE(texture.data, nullptr);
    EXPECT_EQ(texture.size.width, 4);
    EXPECT_EQ(texture.size.height, 2);
    EXPECT_EQ(texture.size.depth, 3);
    EXPECT_EQ(texture.type, PPM);
    // Index 23 is the last of the 24 bytes. Had the 3-byte array been kept, this write would
    // overrun it, which a memory checker reports.
    texture.data[4 * 2 * 3 - 1] = 9; // the whole array is there
}

// An array can be held even when the kind says there is no image, so freeAll has to go by the
// array and not by the kind alone.
TEST(TextureMemory, ArrayAcquiredForNoImageTextureIsReleased) {
    Texture texture(NO_IMAGE);
    texture.acquireImgMemory(Size3d(2, 2, 3));
    ASSERT_NE(texture.data, nullptr);
    texture.freeAll();
    EXPECT_EQ(texture.data, nullptr);
}

// A size that cannot be allocated gives a warning and an empty texture; it does not end the
// process.
TEST(TextureMemory, NegativeSizeIsRefused) {
    Texture texture(PPM);
    const imagetest::Output output = imagetest::capture([&] { texture.acquireImgMemory(Size3d(-1, 2, 3)); });
    EXPECT_EQ(output.err, "Warning: Cannot allocate storage for image array\n");
    EXPECT_EQ(texture.data, nullptr);
    EXPECT_EQ(texture.size.width, 0);
}

// The fatal outcomes end the whole process, so they run in a child process each.
struct LoadedKind {
    ImageType type;
    // Name of the file to write in the scratch folder, also used to print the parameter.
    const char* file;
    std::string bytes;
};

void PrintTo(const LoadedKind& c, std::ostream* os) { *os << c.file; }

// GoogleTest runs suites whose names end in DeathTest before the others, so the suffix should stay
// when this is renamed.
class TextureTypeDeathTest : public ::testing::TestWithParam<LoadedKind> {};

TEST_P(TextureTypeDeathTest, CannotChangeOnceAnImageIsHeld) {
    const LoadedKind& c = GetParam();
    imagetest::ScratchDir dir;
    const std::string file = dir.write(c.file, c.bytes);
    Texture texture(c.type);
    // The load is captured so its progress output stays apart from the error text that the death
    // test compares.
    imagetest::capture([&] { texture.loadImage(file); });
    ASSERT_TRUE(texture.data != nullptr);
    // The Eq matcher compares the child's whole standard error. A plain string here would be taken
    // as a regular expression that may match just a part of it. The exit happens in the child, so
    // the texture in this process keeps its image.
    EXPECT_EXIT(texture.setType(NO_IMAGE), ::testing::ExitedWithCode(1),
                ::testing::Eq(std::string("Error: Cannot alter image type after image is allocated\n")));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TextureTypeDeathTest,
    ::testing::Values(LoadedKind{PPM, "a.ppm", "P3\n#\n1 1 255\n1 2 3\n"},
                      LoadedKind{BMP, "a.bmp", imagetest::bmpFile(BmpFields{}, imagetest::pattern(1, 1))}),
    [](const ::testing::TestParamInfo<LoadedKind>& info) {
        return std::string(info.param.type == PPM ? "HoldingAPpm" : "HoldingABmp");
    });

struct UnreadableBmp {
    const char* name;
    // Empty means that no file is written at all, so the row stands for a missing file and not for
    // one of zero length.
    std::string bytes;
    /// What the reader writes before the loader's own line, with NAME for the file's name.
    std::string lines;
};

void PrintTo(const UnreadableBmp& c, std::ostream* os) { *os << c.name; }

class TextureBmpDeathTest : public ::testing::TestWithParam<UnreadableBmp> {};

// Builds the full expected text from the reader's lines and the loader's closing line, then puts
// the real path in place of NAME, since the scratch folder is known only at run time.
TEST_P(TextureBmpDeathTest, EndsTheProcessNamingTheFile) {
    const UnreadableBmp& c = GetParam();
    imagetest::ScratchDir dir;
    const std::string file = c.bytes.empty() ? dir.path("missing.bmp") : dir.write("bad.bmp", c.bytes);
    std::string expected = c.lines + "File NAME cannot be read or illegal format\n";
    // The search starts over from the front after each replacement, so it ends only if the path
    // put in does not itself contain NAME.
    for (size_t at = expected.find("NAME"); at != std::string::npos; at = expected.find("NAME")) {
        expected.replace(at, 4, file);
    }
    Texture texture(BMP);
    // The load runs uncaptured inside the death test, because its standard error is what the
    // matcher has to see.
    EXPECT_EXIT(texture.loadImage(file), ::testing::ExitedWithCode(1), ::testing::Eq(expected));
}

// The rows stop at later and later stages: opening, the magic number, then the pixel rows. In
// shortFile only a header is written, yet 78 bytes are reported: 54 for the headers and 2 rows of
// 12, as 3 pixels of 3 bytes are padded from 9 to a multiple of 4.
INSTANTIATE_TEST_SUITE_P(
    Files, TextureBmpDeathTest,
    ::testing::Values(
        UnreadableBmp{"missing", "", "File: NAME\nError: Cannot open file\nNo such file or directory\n"},
        UnreadableBmp{"badMagic", imagetest::bmpHeader(BmpFields{"MB"}),
                      "Opening bmp file NAME\nError: Illegal magic number.  May not be a .bmp file\n"},
        UnreadableBmp{"shortFile", imagetest::bmpHeader(BmpFields{"BM", 3, 2}),
                      "Opening bmp file NAME\n"
                      "BMP file information: \n"
                      "  file-name: NAME\n"
                      "  file-size: 78\n"
                      "  columns: 3\n"
                      "  rows: 2\n"
                      "  bits/pixel: 24\n"
                      "  Rounding size to 2 x 4\n"
                      "Error: File is shorter than its header announces: pixel rows are missing\n"}),
    [](const ::testing::TestParamInfo<UnreadableBmp>& info) { return std::string(info.param.name); });

// A name that is not a regular file: made in the scratch folder, or a device reached by a link.
struct SpecialName {
    const char* name;
    /// "fifo", "directory" or a device path to link to.
    const char* make;
    // The words expected after "it is " in the message. For a link they describe what it leads to,
    // not the link.
    const char* kind;
};

void PrintTo(const SpecialName& c, std::ostream* os) { *os << c.name; }

// Returns the path of the new entry, or an empty string when the system call fails, so callers
// must check for that before loading. A value of make other than the two words is taken as a link
// target.
std::string makeSpecial(const imagetest::ScratchDir& dir, const SpecialName& c, const std::string& file) {
    const std::string path = dir.path(file);
    const std::string make = c.make;
    const int made = make == "fifo"        ? mkfifo(path.c_str(), 0600)
                     : make == "directory" ? mkdir(path.c_str(), 0700)
                                           : symlink(c.make, path.c_str());
    return made == 0 ? path : "";
}

// Shared by the PPM and BMP suites. Opening a FIFO for reading normally waits until a writer
// appears, and /dev/zero never reaches an end, so a loader that opened or read first and checked
// the type later could hang on these rows.
const SpecialName SPECIAL_NAMES[] = {
    {"FifoWithoutWriter", "fifo", "a FIFO (named pipe)"},
    {"Directory", "directory", "a directory"},
    {"LinkToDevZero", "/dev/zero", "a character device"},
};

class TextureSpecialPpm : public ::testing::TestWithParam<SpecialName> {};

TEST_P(TextureSpecialPpm, IsNotLoadedAndSaysWhatItIs) {
    imagetest::ScratchDir dir;
    const std::string path = makeSpecial(dir, GetParam(), "sky.ppm");
    // Without this, a failed setup would hand an empty name to the loader and the test would
    // report the wrong cause.
    ASSERT_FALSE(path.empty());
    Texture texture(PPM);
    const imagetest::Output output = imagetest::capture([&] { texture.loadImage(path); });
    EXPECT_EQ(output.out, "");
    // The reason follows the path on the same line, unlike a system error, which gets a line of
    // its own.
    EXPECT_EQ(output.err, "There was a problem loading the file: " + path + ": it is " + GetParam().kind +
                              ", not a regular file\n");
    EXPECT_EQ(texture.data, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextureSpecialPpm, ::testing::ValuesIn(SPECIAL_NAMES),
                         [](const ::testing::TestParamInfo<SpecialName>& info) {
                             return std::string(info.param.name);
                         });

class TextureSpecialBmpDeathTest : public ::testing::TestWithParam<SpecialName> {};

// A BMP texture meets the same names with a fatal end: the reader says what the name is, then the
// loader adds its usual closing line and exits with status 1.
TEST_P(TextureSpecialBmpDeathTest, EndsTheProcessLikeAMissingFile) {
    imagetest::ScratchDir dir;
    const std::string path = makeSpecial(dir, GetParam(), "sky.bmp");
    ASSERT_FALSE(path.empty());
    Texture texture(BMP);
    EXPECT_EXIT(texture.loadImage(path), ::testing::ExitedWithCode(1),
                ::testing::Eq("File: " + path + "\nError: Cannot open file: it is " + GetParam().kind +
                              ", not a regular file\nFile " + path + " cannot be read or illegal format\n"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextureSpecialBmpDeathTest, ::testing::ValuesIn(SPECIAL_NAMES),
                         [](const ::testing::TestParamInfo<SpecialName>& info) {
                             return std::string(info.param.name);
                         });

// Pixel x of the wide picture takes its value at (x + 0.5) * 2 / 4 - 0.5 in the source. At 1/4
// that is 255 * 0.25 = 63.75, rounded to 64, and at 3/4 it is 191.25, rounded to 191. The
// positions -1/4 and 5/4 lie outside the centres and take the end pixels' own values.
TEST(PixelScaling, StretchesBetweenPixelCentresAndKeepsTheEnds) {
    // 0 and 255 side by side over 4 pixels: the centres fall at -1/4, 1/4, 3/4 and 5/4 of a pixel.
    const unsigned char picture[] = {0, 0, 0, 255, 255, 255};
    // After the pixels come the distance between rows in pixels, the source width and height, and
    // the new width and height.
    const std::vector<unsigned char> wide = scalePicture(picture, 2, 2, 1, 4, 1);
    EXPECT_EQ(wide, (std::vector<unsigned char>{0, 0, 0, 64, 64, 64, 191, 191, 191, 255, 255, 255}));
    // A side that keeps its length is copied; rows further apart than the picture's width are skipped over.
    const unsigned char twoRows[] = {1, 2, 3, 9, 9, 9, 4, 5, 6, 9, 9, 9};
    // The picture is 1 wide but its rows start 2 pixels, or 6 bytes, apart, so the filler bytes of
    // value 9 must not show up in the packed result.
    EXPECT_EQ(scalePicture(twoRows, 2, 1, 2, 1, 2), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
}

} // namespace
