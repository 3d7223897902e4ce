// BMP and PPM files exchanged with ImageMagick and netpbm, independent readers and writers of both
// formats. Every file a peer writes is read here and compared with ImageMagick's own decoding of
// the same file.

#include "image/PixelArray.h"
#include "image/RGBpixmap.h"
#include "image/Texture.h"

#include "image/ImageFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

using imagetest::Pixels;
using imagetest::quoted;

namespace {

/// Height of the BMP pictures; the widths 1, 2, 3, 5 and 7 give every row padding.
constexpr int BMP_ROWS = 3;

class Peers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(imagetest::run("convert -version > /dev/null 2>&1"))
            << "ImageMagick's convert is missing";
        ASSERT_TRUE(imagetest::run("ppmtobmp -version > /dev/null 2>&1")) << "netpbm is missing";
    }

    /// A w x h picture as a raw PPM written by ImageMagick (8 bits a sample), for the other tools.
    std::string picture(int w, int h) const {
        const Pixels topDown = imagetest::pattern(w, h);
        const std::string raw = dir.write("pattern.rgb", std::string(topDown.begin(), topDown.end()));
        const std::string out = dir.path("pattern.ppm");
        EXPECT_TRUE(imagetest::run("convert -size " + std::to_string(w) + "x" + std::to_string(h) +
                                   " -depth 8 rgb:" + quoted(raw) + " " + quoted(out)));
        return out;
    }

    /// ImageMagick's decoding of a file: 8-bit RGB, top row first.
    static Pixels decoded(const std::string& file) {
        const std::string rgb = imagetest::runOutput("convert " + quoted(file) + " -depth 8 rgb:-");
        return Pixels(rgb.begin(), rgb.end());
    }

    /// ImageMagick's decoding of a file to 16-bit samples, each scaled to 8 bits by rounding to
    /// nearest, (q * 255 + 32767) / 65535: for 8-bit files the samples themselves. ImageMagick's
    /// own 8-bit output truncates finer samples instead, which is not what the loader does.
    static Pixels decodedRounded(const std::string& file) {
        const std::string rgb =
            imagetest::runOutput("convert " + quoted(file) + " -depth 16 -endian MSB rgb:-");
        Pixels pixels;
        for (size_t i = 0; i + 1 < rgb.size(); i += 2) {
            const long q = static_cast<unsigned char>(rgb[i]) * 256L + static_cast<unsigned char>(rgb[i + 1]);
            pixels.push_back(static_cast<std::uint8_t>((q * 255 + 32767) / 65535));
        }
        return pixels;
    }

    imagetest::ScratchDir dir;
};

// A BMP writer: a shell command from the picture IN (a PPM) to OUT, or a rewrite of a BMP3 file.
struct BmpWriter {
    const char* name;
    const char* command;
    /// Applied to the bytes of the written file, for layouts no tool writes on request.
    std::string (*rewrite)(const std::string&, int w, int h);
};

void PrintTo(const BmpWriter& c, std::ostream* os) { *os << c.name; }

std::string asWritten(const std::string& bytes, int, int) { return bytes; }

/// Stored top row first: the rows reversed and the height negated.
std::string topDown(const std::string& bytes, int w, int h) {
    const size_t rowBytes = static_cast<size_t>((3 * w + 3) / 4 * 4);
    std::string out = bytes.substr(0, 54);
    const std::uint32_t negative = static_cast<std::uint32_t>(-h);
    std::memcpy(&out[22], &negative, 4);
    for (int r = h - 1; r >= 0; --r) {
        out += bytes.substr(54 + rowBytes * static_cast<size_t>(r), rowBytes);
    }
    return out;
}

/// With a palette of 16 colours between the header and the rows, as some editors keep it. The
/// file stays whole: the file size, the offset of the rows and the count of colours all name the
/// palette (ImageMagick refuses a file whose size field disagrees with its length).
std::string withPalette(const std::string& bytes, int, int) {
    constexpr std::uint32_t colours = 16;
    constexpr std::uint32_t paletteBytes = 4 * colours;
    std::string out = bytes.substr(0, 54) + std::string(paletteBytes, '\x5A') + bytes.substr(54);
    const auto fileSize = static_cast<std::uint32_t>(out.size());
    const std::uint32_t offset = 54 + paletteBytes;
    std::memcpy(&out[2], &fileSize, 4);
    std::memcpy(&out[10], &offset, 4);
    std::memcpy(&out[46], &colours, 4);
    return out;
}

/// The little-endian number of count bytes at byte at of a file.
std::uint32_t fieldAt(const std::string& bytes, size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value * 256 + static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

/// Whether a 24-bit BMP of w x h pixels is whole by its own header: the file size field is its
/// length, and the rows start at the offset it names and end at the end of the file.
::testing::AssertionResult wholeBmp(const std::string& bytes, int w, int h) {
    if (bytes.size() < 26) {
        return ::testing::AssertionFailure() << "only " << bytes.size() << " bytes";
    }
    const std::uint32_t size = fieldAt(bytes, 2, 4);
    const std::uint32_t offset = fieldAt(bytes, 10, 4);
    const auto rows = static_cast<std::uint32_t>((3 * w + 3) / 4 * 4 * h);
    if (size != bytes.size()) {
        return ::testing::AssertionFailure() << "file size field " << size << ", length " << bytes.size();
    }
    if (offset + rows != bytes.size()) {
        return ::testing::AssertionFailure() << "rows at " << offset << " of " << rows << " bytes in a file of "
                                             << bytes.size();
    }
    return ::testing::AssertionSuccess();
}

class PeerBmp : public Peers, public ::testing::WithParamInterface<std::tuple<BmpWriter, int>> {};

TEST_P(PeerBmp, ReadsAsImageMagickDecodesIt) {
    const BmpWriter& writer = std::get<0>(GetParam());
    const int w = std::get<1>(GetParam());
    std::string command = writer.command;
    command.replace(command.find("IN"), 2, quoted(picture(w, BMP_ROWS)));
    const std::string file = dir.path("peer.bmp");
    command.replace(command.find("OUT"), 3, quoted(file));
    ASSERT_TRUE(imagetest::run(command + " 2>/dev/null")) << command;
    dir.write("peer.bmp", writer.rewrite(imagetest::readFile(file), w, BMP_ROWS));
    const std::string bytes = imagetest::readFile(file);
    ASSERT_GE(bytes.size(), 26u);
    ASSERT_EQ(bytes[bytes[14] == 12 ? 24 : 28], 24) << "the peer did not write a 24-bit file";
    // Every file handed to the readers is a valid BMP, so that the test does not lean on how
    // lenient this version of ImageMagick is with a broken one.
    ASSERT_TRUE(wholeBmp(bytes, w, BMP_ROWS));

    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(file, false, false));
    ASSERT_EQ(pixmap.columns, w);
    ASSERT_EQ(pixmap.rows, BMP_ROWS);
    const Pixels expected = decoded(file);
    ASSERT_EQ(expected.size(), static_cast<size_t>(3 * w * BMP_ROWS)) << "ImageMagick could not decode it";
    EXPECT_EQ(imagetest::flipRows(Pixels(pixmap.pixels, pixmap.pixels + expected.size()), w, BMP_ROWS),
              expected);
}

const BmpWriter BMP_WRITERS[] = {
    {"ImageMagickDefault", "convert IN OUT", asWritten},
    {"ImageMagickBmp3", "convert IN BMP3:OUT", asWritten},
    {"ImageMagickTrueColor", "convert IN -type truecolor OUT", asWritten},
    {"ImageMagickBmp2Os2", "convert IN BMP2:OUT", asWritten},
    {"NetpbmPpmtobmp", "ppmtobmp -bpp=24 IN > OUT", asWritten},
    {"NetpbmPpmtobmpOs2", "ppmtobmp -bpp=24 -os2 IN > OUT", asWritten},
    {"TopDown", "convert IN BMP3:OUT", topDown},
    {"WithPalette", "convert IN BMP3:OUT", withPalette},
};

INSTANTIATE_TEST_SUITE_P(
    Writers, PeerBmp, ::testing::Combine(::testing::ValuesIn(BMP_WRITERS), ::testing::Values(1, 2, 3, 5, 7)),
    [](const ::testing::TestParamInfo<PeerBmp::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + "Width" + std::to_string(std::get<1>(info.param));
    });

TEST_F(Peers, ImageMagickDefaultBmpOf70By46ReadsEveryPixel) {
    // The picture of the fault report: a 124-byte header, rows at byte 138.
    const std::string file = dir.path("noise.bmp");
    ASSERT_TRUE(imagetest::run("convert -size 70x46 xc: +noise Random -depth 8 " + quoted(file)));
    RGBpixmap pixmap;
    ASSERT_TRUE(pixmap.readBMPFile(file, false, false));
    const Pixels expected = decoded(file);
    ASSERT_EQ(expected.size(), 70u * 46u * 3u);
    EXPECT_EQ(imagetest::flipRows(Pixels(pixmap.pixels, pixmap.pixels + expected.size()), 70, 46), expected);
}

class WrittenBmp : public Peers, public ::testing::WithParamInterface<int> {};

TEST_P(WrittenBmp, ReadsInImageMagickAndNetpbmWithItsPixels) {
    const int w = GetParam();
    const Pixels bottomUp = imagetest::pattern(w, BMP_ROWS);
    RGBpixmap pixmap;
    pixmap.pixels = allocatePixels(bottomUp.size());
    std::memcpy(pixmap.pixels, bottomUp.data(), bottomUp.size());
    pixmap.columns = w;
    pixmap.rows = BMP_ROWS;
    const std::string file = dir.path("pixmap.bmp");
    ASSERT_TRUE(pixmap.writeBMPFile(file));

    EXPECT_EQ(decoded(file), imagetest::flipRows(bottomUp, w, BMP_ROWS));
    const std::string netpbm =
        imagetest::runOutput("bmptopnm " + quoted(file) + " 2>/dev/null | pnmtoplainpnm");
    std::string expected = "P3\n" + std::to_string(w) + " " + std::to_string(BMP_ROWS) + "\n255\n";
    EXPECT_EQ(netpbm.substr(0, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Widths, WrittenBmp, ::testing::Values(1, 2, 3, 5, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Width" + std::to_string(info.param);
                         });

// A PPM writer: a shell command from the picture IN (a raw 8-bit PPM) to OUT.
struct PpmWriter {
    const char* name;
    const char* command;
    int maxValue;
};

void PrintTo(const PpmWriter& c, std::ostream* os) { *os << c.name; }

class PeerPpm : public Peers, public ::testing::WithParamInterface<std::tuple<PpmWriter, int>> {};

TEST_P(PeerPpm, LoadsAsImageMagickDecodesIt) {
    const PpmWriter& writer = std::get<0>(GetParam());
    const int w = std::get<1>(GetParam());
    const int h = w == 300 ? 200 : 3;
    std::string command = writer.command;
    command.replace(command.find("IN"), 2, quoted(picture(w, h)));
    const std::string file = dir.path("peer.ppm");
    command.replace(command.find("OUT"), 3, quoted(file));
    ASSERT_TRUE(imagetest::run(command)) << command;

    Texture texture(PPM);
    const imagetest::Output output = imagetest::capture([&] { texture.loadImage(file); });
    ASSERT_EQ(output.err, "");
    ASSERT_EQ(texture.size.width, w);
    ASSERT_EQ(texture.size.height, h);
    EXPECT_EQ(texture.maxValue, writer.maxValue);
    // A PPM file stores its top row first, and the texture keeps that order.
    EXPECT_EQ(Pixels(texture.data, texture.data + 3 * w * h), decodedRounded(file));
}

const PpmWriter PPM_WRITERS[] = {
    {"ConvertPlain", "convert IN -compress none OUT", 255},
    {"ConvertRaw", "convert IN OUT", 255},
    {"ConvertPlainDepth16", "convert IN -depth 16 -evaluate multiply 0.9 -compress none OUT", 65535},
    {"ConvertRawDepth16", "convert IN -depth 16 -evaluate multiply 0.9 OUT", 65535},
    {"ConvertPlainWithComment", "convert IN -set comment 'a sky' -compress none OUT", 255},
    {"Pnmtoplainpnm", "pnmtoplainpnm IN > OUT", 255},
    {"Ppmtoppm", "ppmtoppm < IN > OUT", 255},
    {"Pamdepth15", "pamdepth 15 IN > OUT", 15},
    {"Pamdepth15Plain", "pamdepth 15 IN | pnmtoplainpnm > OUT", 15},
};

INSTANTIATE_TEST_SUITE_P(
    Writers, PeerPpm, ::testing::Combine(::testing::ValuesIn(PPM_WRITERS), ::testing::Values(1, 5, 7, 300)),
    [](const ::testing::TestParamInfo<PeerPpm::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + "Width" + std::to_string(std::get<1>(info.param));
    });

// Plain samples written with leading zeros, as a hand or a script may write them: netpbm reads
// each as the number after its zeros, and so does the loader.
TEST_F(Peers, PlainSamplesWithLeadingZerosLoadAsNetpbmReadsThem) {
    const std::string file =
        dir.write("zeros.ppm", "P3\n2 1\n255\n0000000001 002 0000000000000000000000000255\n00 010 0099\n");
    const std::string netpbm = imagetest::runOutput("ppmtoppm < " + quoted(file) + " 2>/dev/null | pnmtoplainpnm");
    ASSERT_NE(netpbm.find("1 2 255 0 10 99"), std::string::npos) << netpbm;
    Texture texture(PPM);
    const imagetest::Output output = imagetest::capture([&] { texture.loadImage(file); });
    ASSERT_EQ(output.err, "");
    EXPECT_EQ(Pixels(texture.data, texture.data + 6), (Pixels{1, 2, 255, 0, 10, 99}));
}

// Header forms written by hand, each read as ImageMagick reads the same file.
struct HeaderForm {
    const char* name;
    /// The header up to and including the white space after the maximum value.
    const char* header;
};

void PrintTo(const HeaderForm& c, std::ostream* os) { *os << c.name; }

class PpmHeaderForm : public Peers, public ::testing::WithParamInterface<HeaderForm> {};

TEST_P(PpmHeaderForm, LoadsAsImageMagickDecodesIt) {
    const Pixels samples = imagetest::pattern(2, 3);
    std::string text = GetParam().header;
    for (std::uint8_t sample : samples) {
        text += std::to_string(sample) +
                (std::string(GetParam().header).find('\r') != std::string::npos ? "\r\n" : " ");
    }
    const std::string file = dir.write("form.ppm", text);
    Texture texture(PPM);
    imagetest::capture([&] { texture.loadImage(file); });
    ASSERT_EQ(texture.size.width, 2);
    ASSERT_EQ(texture.size.height, 3);
    EXPECT_EQ(Pixels(texture.data, texture.data + samples.size()), decoded(file));
    EXPECT_EQ(decoded(file), samples);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PpmHeaderForm,
    ::testing::Values(HeaderForm{"TwoCommentLines", "P3\n# one\n# two\n2 3\n255\n"},
                      HeaderForm{"CommentBetweenWidthAndHeight", "P3\n2 # wide\n3\n255\n"},
                      HeaderForm{"EverythingOnOneLine", "P3 2 3 255 "},
                      HeaderForm{"CrlfLineEnds", "P3\r\n# dos\r\n2 3\r\n255\r\n"}),
    [](const ::testing::TestParamInfo<HeaderForm>& info) { return std::string(info.param.name); });

} // namespace
