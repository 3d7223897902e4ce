/*
 * Exercises SkyBox from image files on disk to pixels on the screen. Each test writes small BMP or
 * PPM files into a scratch folder, loads them into a box and then looks at the textures' fields,
 * at the polygons caught through GL feedback or at pixels read back. The tables of expected faces
 * list corners in drawing order, and the geometry test relies on that order. States that end the
 * process are run in death tests, whose child process takes the exit.
 */
#include "scene/Skybox.h"

#include "render/Renderer.h"

#include "SceneTestSupport.h"
#include "image/RGBpixmap.h"
#include "support/GlContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using scenetest::FeedbackPolygon;
using Rgb = std::array<unsigned char, 3>;

/// Writes a 24-bit BMP whose pixel (column, row), row 0 at the bottom, has the colour colourAt.
void writeBmp(const std::string& path, int width, int height, const std::function<Rgb(int, int)>& colourAt) {
    // Rows are stored without padding, three bytes a pixel: in a picture 5 wide, pixel (2, 1)
    // starts at byte (1 * 5 + 2) * 3 = 21.
    RGBpixmap pixmap;
    pixmap.columns = width;
    pixmap.rows = height;
    // The pixmap releases its pixels with free.
    pixmap.pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(width) * height * 3));
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const Rgb rgb = colourAt(c, r);
            for (int k = 0; k < 3; ++k) {
                pixmap.pixels[(static_cast<size_t>(r) * width + c) * 3 + k] = rgb[k];
            }
        }
    }
    // A failed ASSERT returns from this helper alone; the test that called it is marked failed but
    // carries on.
    ASSERT_TRUE(pixmap.writeBMPFile(path)) << path;
}

/// Writes a plain PPM of one colour, with the comment line the reader expects.
void writePpm(const std::string& path, int width, int height, const Rgb& rgb) {
    std::ofstream out(path);
    out << "P3\n# written by the scene tests\n" << width << " " << height << "\n255\n";
    for (int p = 0; p < width * height; ++p) {
        // The casts matter: an unsigned char sent to the stream would be written as a character,
        // not as a number.
        out << int(rgb[0]) << " " << int(rgb[1]) << " " << int(rgb[2]) << "\n";
    }
    ASSERT_TRUE(out.good()) << path;
}

// Each side is 2 long, so unit-cube corners at -0.5 and 0.5 land at -1 and 1 around the box's
// centre.
const Rect3d UNIT_BOUNDS(Vector3d(-1, -1, -1), Vector3d(1, 1, 1));

// The fixture gives each test a GL context, a known viewport and a scratch folder to keep its
// images in.
class SkyBoxTest : public testsupport::GlTest {
protected:
    scenetest::ScratchDir scratch;

    void SetUp() override {
        GlTest::SetUp();
        // lookFromCentre and the frame comparison read pixels by position in this 800 by 600
        // viewport, so the sizes must change together.
        renderer().viewport(0, 0, 800, 600);
        // With culling off a face reaches the feedback or the screen whichever way it is wound, so
        // the tests don't depend on the side it is seen from.
        glDisable(GL_CULL_FACE);
    }

    std::string base() const { return scratch.path() + "sky"; }

    /// The files the mode reads for the base name, each one colour.
    void writeImages(bool single, ImageType kind, const std::vector<Rgb>& colours) {
        const std::string ext = kind == PPM ? ".ppm" : ".bmp";
        for (int f = 0; f < (single ? 1 : 6); ++f) {
            // The base name alone serves the single image, as in sky.bmp; the six are numbered
            // from 1, so face 0 reads sky0001.bmp.
            const std::string name = single ? base() + ext : base() + "000" + std::to_string(f + 1) + ext;
            // The colours repeat when there are fewer than files: a list of one paints all six
            // alike, a list of six gives each face its own. An empty list would divide by zero.
            const Rgb rgb = colours[static_cast<size_t>(f) % colours.size()];
            if (kind == PPM) {
                writePpm(name, 2, 2, rgb);
            } else {
                writeBmp(name, 2, 2, [&](int, int) { return rgb; });
            }
        }
    }

    /// Loads quietly: the loaders report their progress on standard output.
    static void load(SkyBox& box, const std::string& name, ImageType kind) {
        // Only standard output is held back, so the death tests still see what the loader writes
        // to standard error. Captures of one stream can't be nested: a caller must not be
        // capturing standard output already.
        testing::internal::CaptureStdout();
        box.loadTextures(name, kind);
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(SkyBoxTest, StartsInSixImageModeWithoutImages) {
    const SkyBox box(Rect3d(Vector3d(1, 2, 3), Vector3d(4, 6, 8)));
    EXPECT_FALSE(box.singleImage);
    // A tolerance of 0.0 asks for the bounds exactly as given.
    testsupport::expectNear(box.bounds.lo, Vector3d(1, 2, 3), 0.0);
    testsupport::expectNear(box.bounds.hi, Vector3d(4, 6, 8), 0.0);
    EXPECT_EQ(box.imageType, NO_IMAGE);
    for (const Texture& t : box.textures) {
        EXPECT_EQ(t.type, NO_IMAGE);
        EXPECT_EQ(t.texId, 0u);
    }
}

TEST_F(SkyBoxTest, ModeSwitches) {
    SkyBox box(UNIT_BOUNDS);
    box.enableSingle();
    EXPECT_TRUE(box.singleImage);
    box.disableSingle();
    EXPECT_FALSE(box.singleImage);
}

// Only base.bmp exists: reading any other name would end the process.
TEST_F(SkyBoxTest, SingleImageModeReadsOneFileIntoTheFirstTexture) {
    // Neither 5 nor 3 is a power of two, so the sizes checked below, 8 and 4, show that the
    // picture was enlarged.
    writeBmp(base() + ".bmp", 5, 3, [](int, int) { return Rgb{1, 2, 3}; });
    SkyBox box(UNIT_BOUNDS);
    box.enableSingle();
    load(box, base(), BMP);
    EXPECT_EQ(box.imageType, BMP);
    EXPECT_EQ(box.textures[0].type, BMP);
    EXPECT_NE(box.textures[0].texId, 0u);
    EXPECT_EQ(box.textures[0].size.width, 8) << "a BMP grows to powers of two";
    EXPECT_EQ(box.textures[0].size.height, 4);
    // The other five textures must stay untouched, with no type and no GL name.
    for (int f = 1; f < 6; ++f) {
        EXPECT_EQ(box.textures[f].type, NO_IMAGE) << f;
        EXPECT_EQ(box.textures[f].texId, 0u) << f;
    }
}

// Face f reads file number f + 1: the widths tell the files apart.
TEST_F(SkyBoxTest, SixImageModeReadsTheNumberedFilesInOrder) {
    for (ImageType kind : {PPM, BMP}) {
        const std::string ext = kind == PPM ? ".ppm" : ".bmp";
        // The kind goes into the base name, giving skyppm0001.ppm and skybmp0001.bmp, so the two
        // rounds share no files.
        const std::string name = base() + ext.substr(1);
        for (int f = 0; f < 6; ++f) {
            const std::string file = name + "000" + std::to_string(f + 1) + ext;
            if (kind == PPM) {
                // A PPM keeps its size, so widths 1 to 6 serve as labels.
                writePpm(file, f + 1, 1, Rgb{0, 0, 0});
            } else {
                // BMP widths are 1, 2, 4 and so on up to 32: powers of two already, which loading
                // leaves alone. Widths 1 to 6 would not do, as 3 would grow to 4 and look like
                // another file.
                writeBmp(file, 1 << f, 1, [](int, int) { return Rgb{0, 0, 0}; });
            }
        }
        SkyBox box(UNIT_BOUNDS);
        // Captured here and not through load, because the text itself is examined.
        testing::internal::CaptureStdout();
        box.loadTextures(name, kind);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(box.imageType, kind);
        // Each search starts after the previous match, so a message that came too early is not
        // found and the order is proved along with the names.
        size_t from = 0;
        for (int f = 0; f < 6; ++f) {
            EXPECT_EQ(box.textures[f].type, kind);
            EXPECT_NE(box.textures[f].texId, 0u);
            EXPECT_EQ(box.textures[f].size.width, kind == PPM ? f + 1 : 1 << f) << ext << " face " << f;
            if (kind == PPM) {
                const size_t at =
                    out.find("Loading image: " + name + "000" + std::to_string(f + 1) + ".ppm", from);
                ASSERT_NE(at, std::string::npos) << "file " << f + 1 << " in order, in:\n" << out;
                from = at + 1;
            }
        }
    }
}

TEST_F(SkyBoxTest, WrongImageTypeWarnsAndLoadsNothing) {
    // The cast makes a value the loader has no image format for, beside the plain NO_IMAGE.
    for (ImageType kind : {NO_IMAGE, static_cast<ImageType>(3)}) {
        for (bool single : {false, true}) {
            SkyBox box(UNIT_BOUNDS);
            if (single) {
                box.enableSingle();
            }
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            // No file has this name, so an attempt to read one could not pass unnoticed.
            box.loadTextures(base() + "-missing", kind);
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "Warning: Tried to load the wrong image type\n");
            // Silence on standard output shows that no load was even announced.
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            EXPECT_EQ(box.imageType, kind) << "kept, so that drawing refuses it";
            for (const Texture& t : box.textures) {
                EXPECT_EQ(t.type, NO_IMAGE);
                EXPECT_EQ(t.texId, 0u);
            }
        }
    }
}

/// One corner as drawn: its place in the unit cube (before the box is scaled and lifted) and
/// its texture coordinate.
struct Corner {
    // Multiplied by the box's size, then raised by 200 in z, this gives the corner's place in the
    // world.
    Vector3d unit;
    float s;
    float t;
};

// The bits of the index choose the signs: bit 0 set means x is 0.5, bit 1 set means z is 0.5, bit
// 2 set means y is -0.5. V[6], binary 110, is therefore (-0.5, -0.5, 0.5).
const Vector3d V[8] = {
    Vector3d(-0.5, 0.5, -0.5), Vector3d(0.5, 0.5, -0.5),   Vector3d(-0.5, 0.5, 0.5),
    Vector3d(0.5, 0.5, 0.5),   Vector3d(-0.5, -0.5, -0.5), Vector3d(0.5, -0.5, -0.5),
    Vector3d(-0.5, -0.5, 0.5), Vector3d(0.5, -0.5, 0.5),
};

/// V[i] with its lower half cut off at -0.01, as the single image's walls end there.
Vector3d cut(int i) { return Vector3d(V[i].x, V[i].y, V[i].z < 0 ? -0.01 : V[i].z); }

using Face = std::array<Corner, 4>;

// The faces run +y, -x, -y, +x, top, floor, the same order as the directions in
// SixImageModeShowsEachFileOnItsFace. On the walls t is 0 at the upper edge and 1 at the lower,
// because a PPM's first row is the top of its picture.
const std::vector<Face> SIX_PPM = {
    Face{{{V[0], 1, 1}, {V[1], 0, 1}, {V[3], 0, 0}, {V[2], 1, 0}}},
    Face{{{V[4], 1, 1}, {V[0], 0, 1}, {V[2], 0, 0}, {V[6], 1, 0}}},
    Face{{{V[5], 1, 1}, {V[4], 0, 1}, {V[6], 0, 0}, {V[7], 1, 0}}},
    Face{{{V[1], 1, 1}, {V[5], 0, 1}, {V[7], 0, 0}, {V[3], 1, 0}}},
    Face{{{V[7], 0, 0}, {V[6], 1, 0}, {V[2], 1, 1}, {V[3], 0, 1}}},
    Face{{{V[4], 1, 1}, {V[5], 0, 1}, {V[1], 0, 0}, {V[0], 1, 0}}},
};

// The same corners and s as SIX_PPM with t replaced by 1 - t: a BMP's rows start at the bottom of
// the picture, so a wall's upper edge has t = 1.
const std::vector<Face> SIX_BMP = {
    Face{{{V[0], 1, 0}, {V[1], 0, 0}, {V[3], 0, 1}, {V[2], 1, 1}}},
    Face{{{V[4], 1, 0}, {V[0], 0, 0}, {V[2], 0, 1}, {V[6], 1, 1}}},
    Face{{{V[5], 1, 0}, {V[4], 0, 0}, {V[6], 0, 1}, {V[7], 1, 1}}},
    Face{{{V[1], 1, 0}, {V[5], 0, 0}, {V[7], 0, 1}, {V[3], 1, 1}}},
    Face{{{V[7], 0, 1}, {V[6], 1, 1}, {V[2], 1, 0}, {V[3], 0, 0}}},
    Face{{{V[4], 1, 0}, {V[5], 0, 0}, {V[1], 0, 1}, {V[0], 1, 1}}},
};

// Five faces and no floor. The top takes the middle of the picture, 0.25 to 0.75 both ways, and
// each wall a strip 0.25 deep beside it. Where a wall meets the top both use the same coordinates,
// for instance (0.75, 0.75) at corner 3, so the picture runs on across the edge.
const std::vector<Face> SINGLE_BMP = {
    Face{{{cut(0), 0.25f, 1}, {cut(1), 0.75f, 1}, {cut(3), 0.75f, 0.75f}, {cut(2), 0.25f, 0.75f}}},
    Face{{{cut(4), 0, 0.25f}, {cut(0), 0, 0.75f}, {cut(2), 0.25f, 0.75f}, {cut(6), 0.25f, 0.25f}}},
    Face{{{cut(5), 0.75f, 0}, {cut(4), 0.25f, 0}, {cut(6), 0.25f, 0.25f}, {cut(7), 0.75f, 0.25f}}},
    Face{{{cut(1), 1, 0.75f}, {cut(5), 1, 0.25f}, {cut(7), 0.75f, 0.25f}, {cut(3), 0.75f, 0.75f}}},
    Face{{{cut(7), 0.75f, 0.25f}, {cut(6), 0.25f, 0.25f}, {cut(2), 0.25f, 0.75f}, {cut(3), 0.75f, 0.75f}}},
};

struct GeometryCase {
    const char* name;
    bool single;
    ImageType kind;
    // Points at one of the tables above, which live as long as the program; the case owns nothing.
    const std::vector<Face>* faces;
};

// GoogleTest finds this by its name and prints the case's name in messages; without it the struct
// would appear as raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class SkyBoxGeometryTest : public SkyBoxTest, public ::testing::WithParamInterface<GeometryCase> {};

// Every emitted polygon belongs to one face, with that face's corners and texture coordinates;
// the box is scaled to the bounds' size and centred at (0, 0, 200) wherever the bounds lie.
TEST_P(SkyBoxGeometryTest, EmitsEachFaceWithItsCornersAndTextureCoordinates) {
    const GeometryCase& c = GetParam();
    // Three different lengths, so two axes exchanged by mistake would move the corners.
    const Vector3d size(2, 6, 8);
    // The bounds lie well away from (0, 0, 200): a box drawn at its bounds would match none of the
    // expected corners.
    SkyBox box(Rect3d(Vector3d(30, -40, 50), Vector3d(30, -40, 50) + size));
    writeImages(c.single, c.kind, {Rgb{0, 0, 0}});
    if (c.single) {
        box.enableSingle();
    }
    load(box, base(), c.kind);

    // GL may report a quad as one polygon or as triangles; the count is measured so that the test
    // holds for either.
    const size_t perQuad = testsupport::polygonsPerQuad();
    // The view reaches 1.8 * 4.5 = 8.1 from its centre, and the box's corners sqrt(1 + 9 + 16),
    // about 5.1. Nothing is clipped, which matters because clipping would add vertices that are no
    // corner of a face.
    scenetest::obliqueOrtho(4.5, Vector3d(0, 0, 200));
    const std::vector<FeedbackPolygon> polygons = scenetest::feedbackPolygons([&] { box.render(); });
    const std::vector<Face>& faces = *c.faces;
    // An ASSERT, since the loop below finds its face by dividing the polygon's index and would run
    // past the table if there were more polygons.
    ASSERT_EQ(polygons.size(), faces.size() * perQuad);

    auto matches = [&](const scenetest::FeedbackVertex& v, const Corner& corner) {
        // The corner (0.5, 0.5, 0.5) is expected at (0.5 * 2, 0.5 * 6, 200 + 0.5 * 8) = (1, 3,
        // 204).
        const Vector3d p(corner.unit.x * size.x, corner.unit.y * size.y, 200 + corner.unit.z * size.z);
        return Vector3d::dist(v.world, p) < 1e-3 && std::fabs(v.s - corner.s) < 1e-6 &&
               std::fabs(v.t - corner.t) < 1e-6;
    };
    // Pairs of face and corner. A set, because a quad split into two triangles reports two of its
    // corners twice; counted once each, six faces give 24 and five give 20.
    std::set<std::pair<size_t, size_t>> seen;
    for (size_t p = 0; p < polygons.size(); ++p) {
        // Faces are drawn in order, perQuad polygons each.
        const Face& face = faces[p / perQuad];
        for (const scenetest::FeedbackVertex& v : polygons[p]) {
            bool found = false;
            for (size_t k = 0; k < 4 && !found; ++k) {
                if (matches(v, face[k])) {
                    seen.insert({p / perQuad, k});
                    found = true;
                }
            }
            EXPECT_TRUE(found) << "face " << p / perQuad << ": vertex " << v.world << " (" << v.s << ", "
                               << v.t << ")";
        }
    }
    EXPECT_EQ(seen.size(), faces.size() * 4) << "every corner drawn";
}

// The lambda ends each test's name with the case's, so GoogleTest needs it to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, SkyBoxGeometryTest,
                         ::testing::Values(GeometryCase{"SingleBmp", true, BMP, &SINGLE_BMP},
                                           GeometryCase{"SixBmp", false, BMP, &SIX_BMP},
                                           GeometryCase{"SixPpm", false, PPM, &SIX_PPM}),
                         [](const ::testing::TestParamInfo<GeometryCase>& info) { return info.param.name; });

/// The colour at the centre of the picture, looking from the box's centre along dir.
Rgb lookFromCentre(const SkyBox& box, const Vector3d& dir) {
    // Magenta is in none of the images, so reading it back means that the box left the pixel
    // uncovered.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderer().matrixMode(MatrixStack::Projection);
    renderer().loadIdentity();
    // The near plane must lie well inside the box: the walls of UNIT_BOUNDS are just 1 away from
    // the eye.
    renderer().perspective(60.0, 800.0 / 600.0, 0.01, 100.0);
    renderer().matrixMode(MatrixStack::ModelView);
    renderer().loadIdentity();
    // Looking straight up or down, the usual up vector (0, 0, 1) would be parallel to the view and
    // define no picture, so y takes its place.
    const bool vertical = dir.x == 0 && dir.y == 0;
    renderer().lookAt(0, 0, 200, dir.x, dir.y, 200 + dir.z, 0, vertical ? 1 : 0, vertical ? 0 : 1);
    box.render();
    Rgb rgb{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Pixel (400, 300) is the middle of the viewport, where the line of sight falls.
    glReadPixels(400, 300, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// The colour lookFromCentre clears to, as it reads back from the screen.
const Rgb MAGENTA{255, 0, 255};

// Face f shows image number f + 1.
TEST_F(SkyBoxTest, SixImageModeShowsEachFileOnItsFace) {
    // Six different colours, one per file, so a face showing another's image can't pass. Each
    // image is plain, so filtering the texture can't alter the value read.
    const std::vector<Rgb> colours = {Rgb{255, 0, 0},   Rgb{0, 255, 0},   Rgb{0, 0, 255},
                                      Rgb{255, 255, 0}, Rgb{0, 255, 255}, Rgb{255, 128, 0}};
    // One direction per face in the order the faces are drawn: index f looks straight at face f.
    const Vector3d towards[6] = {Vector3d(0, 1, 0), Vector3d(-1, 0, 0), Vector3d(0, -1, 0),
                                 Vector3d(1, 0, 0), Vector3d(0, 0, 1),  Vector3d(0, 0, -1)};
    for (ImageType kind : {BMP, PPM}) {
        writeImages(false, kind, colours);
        SkyBox box(UNIT_BOUNDS);
        load(box, base(), kind);
        for (int f = 0; f < 6; ++f) {
            EXPECT_EQ(lookFromCentre(box, towards[f]), colours[f])
                << "face " << f << (kind == BMP ? " bmp" : " ppm");
        }
    }
}

// The cross layout: the top in the middle, each wall in the strip beside it, no floor.
TEST_F(SkyBoxTest, SingleImageModeMapsTheCrossOntoTopAndWalls) {
    const Rgb north{200, 0, 0}, west{0, 200, 0}, south{0, 0, 200}, east{200, 200, 0}, top{0, 200, 200};
    // 16 x 16 pixels in blocks of 4; block column bs, block row bt (row 0 at the bottom).
    writeBmp(base() + ".bmp", 16, 16, [&](int c, int r) {
        // Pixel (9, 14) is in block column 2 and block row 3, hence north. The blocks are quarters
        // of the picture, matching the 0.25 steps of SINGLE_BMP, and 16 is a power of two, so
        // loading doesn't resize them.
        const int bs = c / 4, bt = r / 4;
        const bool middleS = bs == 1 || bs == 2, middleT = bt == 1 || bt == 2;
        if (middleS && middleT)
            return top;
        if (middleS && bt == 3)
            return north;
        if (middleS && bt == 0)
            return south;
        if (middleT && bs == 0)
            return west;
        if (middleT && bs == 3)
            return east;
        // The four corner blocks belong to no face, and black is not among the expected colours,
        // so a wall that strayed into one would fail.
        return Rgb{0, 0, 0};
    });
    SkyBox box(UNIT_BOUNDS);
    box.enableSingle();
    load(box, base(), BMP);
    // Upwards a little, onto the walls, which start just below the eye.
    const struct {
        // Take (0, 1, 0.5): it meets the wall y = 1 at 0.5 above the eye. That wall runs from
        // -0.02, where t is 1, up to 1, where t is 0.75, so t is about 0.87 there. This falls in
        // pixel row 13, inside the north block of rows 12 to 15. Straight down there is no floor,
        // and the cleared colour shows.
        Vector3d dir;
        Rgb colour;
    } cases[] = {
        {Vector3d(0, 1, 0.5), north}, {Vector3d(-1, 0, 0.5), west}, {Vector3d(0, -1, 0.5), south},
        {Vector3d(1, 0, 0.5), east},  {Vector3d(0, 0, 1), top},     {Vector3d(0, 0, -1), MAGENTA},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lookFromCentre(box, c.dir), c.colour) << c.dir;
    }
}

// Whatever the switches on entry: texturing off, lighting and depth testing on, culling and
// the model-view matrix as they were.
TEST_F(SkyBoxTest, RenderLeavesFixedState) {
    writeImages(false, PPM, {Rgb{1, 1, 1}});
    SkyBox box(UNIT_BOUNDS);
    load(box, base(), PPM);
    for (bool on : {false, true}) {
        // All four switches start off in one round and on in the other, which tells what render
        // sets from what it leaves or puts back.
        for (GLenum cap : {GL_LIGHTING, GL_DEPTH_TEST, GL_TEXTURE_2D, GL_CULL_FACE}) {
            on ? glEnable(cap) : glDisable(cap);
        }
        // Set to something other than the GL_DECAL expected afterwards, so finding that mode
        // proves render chose it.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        renderer().loadIdentity();
        // A matrix other than the identity, so that a render ending in a plain reset would be
        // noticed.
        testsupport::translated(1, 2, 3);
        GLdouble before[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, before);

        box.render();

        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE), on ? GL_TRUE : GL_FALSE);
        GLint mode = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_DECAL);
        GLdouble after[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, after);
        // Compared exactly: a matrix saved and restored comes back to the last bit, where one
        // undone by inverse steps might not.
        EXPECT_EQ(std::vector<GLdouble>(after, after + 16), std::vector<GLdouble>(before, before + 16));
        GLint depth = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        // Depth 1 is the base of the stack, so each push made while drawing was popped again.
        EXPECT_EQ(depth, 1);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Drawn after the scene, the box fills only the pixels nothing covers and writes no depth: the
// same pixels and the same depth buffer as the box drawn first under the scene.
TEST_F(SkyBoxTest, RenderBehindSceneShowsWhereNothingIsAndKeepsTheDepth) {
    writeImages(false, PPM, {Rgb{200, 0, 0}});
    SkyBox box(UNIT_BOUNDS);
    load(box, base(), PPM);
    // A green quad over the left half of the view from the box's centre, looking along +y.
    const auto quad = [] {
        // Lighting is off so that the pixels take the colour given here, and on again afterwards,
        // the state render leaves too.
        glDisable(GL_LIGHTING);
        glColor3ub(0, 200, 0);
        glBegin(GL_QUADS);
        // At 0.2 from the eye the view reaches about 0.15 to each side and 0.12 up and down. A
        // quad from -0.3 to 0 across and 0.3 up and down thus covers the left half entirely and
        // stops at the centre line.
        glVertex3f(-0.3f, 0.2f, 199.7f);
        glVertex3f(0.0f, 0.2f, 199.7f);
        glVertex3f(0.0f, 0.2f, 200.3f);
        glVertex3f(-0.3f, 0.2f, 200.3f);
        glEnd();
        glEnable(GL_LIGHTING);
    };
    std::vector<std::vector<GLfloat>> depths;
    std::vector<std::vector<unsigned char>> frames;
    // The first round draws the box and then the quad, and is the reference; the second draws the
    // quad first and the box behind it.
    for (bool behind : {false, true}) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Called for the camera it leaves set; the picture it draws is cleared on the next line.
        lookFromCentre(box, Vector3d(0, 1, 0));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (behind) {
            quad();
            box.renderBehindScene();
        } else {
            box.render();
            quad();
        }
        // Depth writes have to be on again after drawing: with them off, the next glClear would
        // leave the old depths in place.
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_TRUE(depthWrites);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        frames.emplace_back(800 * 600 * 3);
        depths.emplace_back(800 * 600);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Frames and depths are kept per round, so index 0 is the box drawn first and index 1 the
        // box drawn last.
        glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, frames.back().data());
        glReadPixels(0, 0, 800, 600, GL_DEPTH_COMPONENT, GL_FLOAT, depths.back().data());
        // Green on the left of the centre, the sky's red on the right.
        EXPECT_EQ(frames.back()[(300 * 800 + 200) * 3 + 1], 200);
        // Pixels are stored row by row from the bottom, three bytes each: this is the red byte of
        // pixel (600, 300), while the + 1 above picks the green byte of pixel (200, 300).
        EXPECT_EQ(frames.back()[(300 * 800 + 600) * 3], 200);
        // Still the value the clear left, though the sky covers this pixel: the box wrote no
        // depth.
        EXPECT_EQ(depths.back()[300 * 800 + 600], 1.0f);
    }
    // The single pixels above show that each frame holds what it should; this asks that the two
    // rounds agree in every byte, which two equally wrong frames could also do.
    EXPECT_TRUE(frames[0] == frames[1]);
    EXPECT_TRUE(depths[0] == depths[1]);
}

/// A pattern matching the whole of standard error, for texts without regex metacharacters.
std::string exactly(const std::string& text) { return "^" + text + "$"; }

// Separate from SkyBoxTest so that the death test style is set for these tests before the GL
// context is made.
class SkyBoxDeathTest : public SkyBoxTest {
protected:
    void SetUp() override {
        // In this style the child process starts the program afresh and runs the test from its
        // beginning instead of continuing from a fork, which is unreliable once a GL driver has
        // started threads. Whatever stands before EXPECT_EXIT therefore runs in the child as well.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        SkyBoxTest::SetUp();
    }
};

// What the box cannot draw ends the process at the first render.
TEST_F(SkyBoxDeathTest, FatalImageStates) {
    const std::string invalid = "Error: Internal error: Invalid image type\n";
    const std::string wrongLoad = "Warning: Tried to load the wrong image type\n";
    const struct {
        const char* name;
        // Runs inside EXPECT_EXIT, so in the child: a box it prepares never exists in the parent.
        std::function<void(SkyBox&)> prepare;
        std::string stderrText;
    } cases[] = {
        {"six images, never loaded", [](SkyBox&) {}, invalid},
        {"single image, never loaded", [](SkyBox& box) { box.enableSingle(); }, invalid},
        {"single image from a PPM",
         [this](SkyBox& box) {
             // The load itself is accepted without a warning; it is render that refuses a PPM as
             // single image, so the expected text holds the one error alone.
             writePpm(base() + ".ppm", 2, 2, Rgb{5, 5, 5});
             box.enableSingle();
             load(box, base(), PPM);
         },
         invalid},
        {"six images of no type", [this](SkyBox& box) { box.loadTextures(base(), NO_IMAGE); },
         wrongLoad + invalid},
        {"single image of an unknown type",
         [this](SkyBox& box) {
             box.enableSingle();
             // Not a failure yet: the loader warns and returns, and render then ends the process,
             // so both messages are expected, in that order.
             box.loadTextures(base(), static_cast<ImageType>(3));
         },
         wrongLoad + invalid},
    };
    for (const auto& c : cases) {
        // Three things must hold: the process ends, its exit code is 1, and standard error holds
        // the expected text with nothing before or after it.
        EXPECT_EXIT(
            {
                SkyBox box(UNIT_BOUNDS);
                c.prepare(box);
                box.render();
            },
            ::testing::ExitedWithCode(1), exactly(c.stderrText))
            << c.name;
    }
}

// A texture keeps its kind once it holds an image, so a second load is refused.
TEST_F(SkyBoxDeathTest, LoadingTwiceIsFatal) {
    // The files exist and are valid, so the first load succeeds and the error can come from the
    // second alone.
    writeImages(false, PPM, {Rgb{5, 5, 5}});
    EXPECT_EXIT(
        {
            SkyBox box(UNIT_BOUNDS);
            load(box, base(), PPM);
            load(box, base(), PPM);
        },
        ::testing::ExitedWithCode(1), exactly("Error: Cannot alter image type after image is allocated\n"));
}

} // namespace
