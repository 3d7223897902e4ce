// Obstacles: their construction rules, overlap tests, and the objects file with every way it can
// be wrong (each a whole-process test of the fatal report).

#include "sim/Objects.h"

#include "support/GlContext.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using testsupport::expectNear;

// Checks obstacles in memory first (construction, overlap, contact point, fatal shapes) and then
// the reading of objects files. A file goes through readObjects, which ends the process with
// status 1 on bad input, or its text goes through parseObjects, which returns false and hands back
// the same report as a lead line and a message. One table of bad files drives both routes, so each
// entry has to hold for either. Fatal cases run in a child process under EXPECT_EXIT, and exactly
// turns the expected report into a pattern for the whole of its standard error.
void expectColor(const RGBAcolor& actual, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(actual.rgba[0], r);
    EXPECT_FLOAT_EQ(actual.rgba[1], g);
    EXPECT_FLOAT_EQ(actual.rgba[2], b);
    EXPECT_FLOAT_EQ(actual.rgba[3], a);
}

// The whole of a death test's standard error, matched exactly.
std::string exactly(const std::string& text) {
    // A death test accepts its pattern anywhere in the output, so without the anchors at both ends
    // an extra line before or after the report would go unnoticed.
    std::string pattern = "^";
    for (char ch : text) {
        // The reports hold characters that mean something else in a regular expression: "(must be
        // SPHERE or CONE)" has to become "\(must be SPHERE or CONE\)" to match itself. The
        // backslash is in the list too, for reports that show bytes as "\xEF".
        if (std::string(".[]{}()\\*+?|^$").find(ch) != std::string::npos) {
            pattern += '\\';
        }
        pattern += ch;
    }
    return pattern + "$";
}

using TempDir = testsupport::ScratchDir;

// After the count, each record holds shape, heading, x, y, z, radius, height, red, green and blue.
// The second sphere thus has heading 45, centre (-1000, 1000, 150) and radius 100, and its height
// of 7 is there to be overridden.
const char* const TWO_SPHERES = "2\n"
                                "SPHERE 0 0 0 300 200 0 1 0 0\n"
                                "SPHERE 45 -1000 1000 150 100 7 0 0.5 1\n";

// ---------------------------------------------------------------------------------------------
// Object and ObjectSet in memory.

TEST(ObjectTest, DefaultIsWhitePointWithZeroSizes) {
    const Object o;
    EXPECT_EQ(o.shape, ObjectShape::POINT);
    expectNear(o.position, Vector3d(0, 0, 0), 0.0);
    EXPECT_EQ(o.radius, 0.0);
    EXPECT_EQ(o.height, 0.0);
    EXPECT_EQ(o.heading, 0.0);
    expectColor(o.color, 1, 1, 1, 1);
    // The enclosing sphere has its own default of radius 1 and does not follow the point's radius
    // of 0; setEnclosingSphere itself refuses a point.
    EXPECT_EQ(o.enclosingSphere.radius, 1.0);
    expectNear(o.enclosingSphere.center, Vector3d(0, 0, 0), 0.0);
}

TEST(ObjectTest, SphereHeightIsTwiceRadiusAndEnclosingSphereIsItself) {
    // The height of 7 is ignored in favour of 2 * 40 = 80. The alpha of 0.5 is kept as given,
    // unlike colours read from a file, which have no alpha of their own.
    const Object o(ObjectShape::SPHERE, Vector3d(1, 2, 3), 40, 7, 30, RGBAcolor(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(o.shape, ObjectShape::SPHERE);
    expectNear(o.position, Vector3d(1, 2, 3), 0.0);
    EXPECT_EQ(o.radius, 40.0);
    EXPECT_EQ(o.height, 80.0);
    EXPECT_EQ(o.heading, 30.0);
    expectColor(o.color, 0.1f, 0.2f, 0.3f, 0.5f);
    EXPECT_EQ(o.enclosingSphere.radius, 40.0);
    expectNear(o.enclosingSphere.center, Vector3d(1, 2, 3), 0.0);
}

struct OverlapCase {
    // Becomes the suffix of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores. The other tables with a name follow the same rule.
    const char* name;
    Sphere probe;
    bool collides;
};

class ObjectOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// The obstacle: radius 200 at (0, 0, 300); probes of radius 50.
const OverlapCase OVERLAP_CASES[] = {
    {"TouchingAtSumOfRadiiIsNoOverlap", Sphere(50, Vector3d(0, 0, 550)), false},
    {"JustInsideSumOfRadiiOverlaps", Sphere(50, Vector3d(0, 0, 549.999)), true},
    {"FarAwayIsNoOverlap", Sphere(50, Vector3d(1000, 0, 300)), false},
    {"SameCentreOverlaps", Sphere(50, Vector3d(0, 0, 300)), true},
};

TEST_P(ObjectOverlapTest, EnclosingSphereTest) {
    const Object o(ObjectShape::SPHERE, Vector3d(0, 0, 300), 200, 0, 0, RGBAcolor());
    // The comparison is strict. The radii add up to 50 + 200 = 250: a probe at z = 550 is exactly
    // 250 from the centre and does not collide, while one at 549.999 does.
    EXPECT_EQ(o.collidesWith(GetParam().probe), GetParam().collides);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectOverlapTest, ::testing::ValuesIn(OVERLAP_CASES),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

TEST(ObjectTest, ContactPointFacesTheObstacleCentre) {
    // The contact point lies on the probe's surface, one probe radius from its centre towards the
    // obstacle's centre, and the two need not overlap. From (-300, -400, 300) the direction is
    // (0.6, 0.8, 0), and 50 along it adds (30, 40, 0), which gives (-270, -360, 300).
    const Object o(ObjectShape::SPHERE, Vector3d(0, 0, 300), 200, 0, 0, RGBAcolor());
    expectNear(o.getContactPt(Sphere(50, Vector3d(0, 0, 0))), Vector3d(0, 0, 50));
    expectNear(o.getContactPt(Sphere(50, Vector3d(-300, -400, 300))), Vector3d(-270, -360, 300));
}

TEST(ObjectSetTest, CollidesWithReportsFirstOverlapInOrderOrMinusOne) {
    ObjectSet set;
    const Sphere probe(50, Vector3d(0, 0, 0));
    EXPECT_EQ(set.collidesWith(probe), -1);
    // At distance 1000 against radii adding up to 150 this one is missed, yet it still takes index
    // 0.
    set.objects.push_back(Object(ObjectShape::SPHERE, Vector3d(1000, 0, 0), 100, 0, 0, RGBAcolor()));
    EXPECT_EQ(set.collidesWith(probe), -1);
    // Distance 60 is less than 50 + 20, so this sphere and its twin at index 2 both overlap the
    // probe. The answer 1 shows that the lower index wins.
    set.objects.push_back(Object(ObjectShape::SPHERE, Vector3d(60, 0, 0), 20, 0, 0, RGBAcolor()));
    set.objects.push_back(Object(ObjectShape::SPHERE, Vector3d(60, 0, 0), 20, 0, 0, RGBAcolor()));
    EXPECT_EQ(set.collidesWith(probe), 1);
    EXPECT_EQ(set.size(), 3);
}

// ---------------------------------------------------------------------------------------------
// The shapes that cannot be built or used are fatal.

struct GuardCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing and have to build
    // their own objects.
    void (*run)();
    const char* message;
};

class ObjectGuardTest : public ::testing::TestWithParam<GuardCase> {};

// Cones and cylinders are refused with a different message from points and cubes. The last three
// entries start from a default Object, the one way here to hold a point, since the constructor
// that takes a shape refuses it.
const GuardCase GUARD_CASES[] = {
    {"ConeConstructor", [] { Object(ObjectShape::CONE, Vector3d(), 1, 1, 0, RGBAcolor()); },
     "Constructor for this type not implemented"},
    {"CylinderConstructor", [] { Object(ObjectShape::CYLINDER, Vector3d(), 1, 1, 0, RGBAcolor()); },
     "Constructor for this type not implemented"},
    {"PointConstructor", [] { Object(ObjectShape::POINT, Vector3d(), 1, 1, 0, RGBAcolor()); },
     "Internal error -- Only spheres implemented"},
    {"CubeConstructor", [] { Object(ObjectShape::CUBE, Vector3d(), 1, 1, 0, RGBAcolor()); },
     "Internal error -- Only spheres implemented"},
    {"PointCollidesWith", [] { Object().collidesWith(Sphere()); }, "Internal error in collidesWith"},
    {"PointDraw", [] { Object().draw(); }, "Internal error -- Can only draw spheres"},
    {"PointEnclosingSphere", [] { Object().setEnclosingSphere(); },
     "Internal error -- Only spheres implemented"},
};

// The child process has to exit by itself with status 1; a guard that merely returned would fail
// the test.
TEST_P(ObjectGuardTest, IsFatal) {
    EXPECT_EXIT(GetParam().run(), ::testing::ExitedWithCode(1),
                exactly(std::string("Error: ") + GetParam().message + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectGuardTest, ::testing::ValuesIn(GUARD_CASES),
                         [](const ::testing::TestParamInfo<GuardCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Reading good objects files.

TEST(ReadObjectsTest, ReadsRecordsInFileOrder) {
    TempDir dir;
    ObjectSet set;
    // Capturing starts before the read, so that a warning printed on a good file would be caught
    // as well.
    testing::internal::CaptureStderr();
    set.readObjects(dir.write("two.txt", TWO_SPHERES));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Fatal on a mismatch, as the lines below index both objects.
    ASSERT_EQ(set.size(), 2);
    EXPECT_EQ(set[0].shape, ObjectShape::SPHERE);
    expectNear(set[0].position, Vector3d(0, 0, 300), 0.0);
    EXPECT_EQ(set[0].radius, 200.0);
    EXPECT_EQ(set[0].height, 400.0);
    EXPECT_EQ(set[0].heading, 0.0);
    // The file gives three colour components; the alpha of 1 is filled in by the reader.
    expectColor(set[0].color, 1, 0, 0, 1);
    EXPECT_EQ(set[0].enclosingSphere.radius, 200.0);
    expectNear(set[0].enclosingSphere.center, Vector3d(0, 0, 300), 0.0);

    EXPECT_EQ(set[1].shape, ObjectShape::SPHERE);
    expectNear(set[1].position, Vector3d(-1000, 1000, 150), 0.0);
    EXPECT_EQ(set[1].radius, 100.0);
    EXPECT_EQ(set[1].height, 200.0); // the file's 7 gives way to twice the radius
    EXPECT_EQ(set[1].heading, 45.0);
    expectColor(set[1].color, 0, 0.5f, 1, 1);
}

TEST(ReadObjectsTest, AppendsToWhatTheSetHolds) {
    TempDir dir;
    ObjectSet set;
    const std::string file = dir.write("two.txt", TWO_SPHERES);
    set.readObjects(file);
    set.readObjects(file);
    ASSERT_EQ(set.size(), 4);
    // Index 2 is the first record again, from the second read: existing objects stay in front and
    // new ones follow in file order.
    EXPECT_EQ(set[2].radius, 200.0);
    EXPECT_EQ(set[3].radius, 100.0);
}

struct GoodFileCase {
    const char* name;
    const char* contents;
    // The number of objects expected, which need not be the number in the file: a count of -3
    // gives 0.
    int count;
};

class ReadGoodFileTest : public ::testing::TestWithParam<GoodFileCase> {};

const GoodFileCase GOOD_FILE_CASES[] = {
    {"ZeroCountIsEmpty", "0\n", 0},
    {"NegativeCountIsEmpty", "-3\nSPHERE 0 0 0 0 1 1 1 1 1\n", 0},
    {"RecordsAfterTheCountAreIgnored", "1 SPHERE 0 0 0 0 1 1 1 1 1 GARBAGE 1e999 CONE", 1},
    {"LineBreaksCarryNoMeaning", "1\nSPHERE\n0\n0 0\n0 1 1 1\t1\n1", 1},
    {"PlusSignsAndExponents", "1 SPHERE +0 1e2 -2.5E1 .5 10 0 1 1 1", 1},
    {"ByteOrderMarkBeforeTheCount", "\xEF\xBB\xBF" "2\n" "SPHERE 0 0 0 0 1 1 1 1 1 SPHERE 0 0 0 0 1 1 1 1 1", 2},
    {"ByteOrderMarkAloneOnTheFirstLine", "\xEF\xBB\xBF\r\n1\r\nSPHERE 0 0 0 0 1 1 1 1 1\r\n", 1},
    {"RadiusZeroIsAccepted", "1 SPHERE 0 0 0 0 0 1 1 1 1", 1},
    {"NegativeZeroRadiusIsZero", "1 SPHERE 0 0 0 0 -0.0 1 1 1 1", 1},
    {"TokensOfSixtyFourCharacters",
     "1 SPHERE 0000000000000000000000000000000000000000000000000000000000000001 0 0 0 1 1 1 1 "
     "0.00000000000000000000000000000000000000000000000000000000000001",
     1},
    {"TrailingPointAndExponentSign", "1 SPHERE 1. 2.e+1 3E-1 0 1 1 1 1 1", 1},
    // One rule for every number: 1e30 is read in a colour component as in a position.
    {"EveryNumberAt1e30", "1 SPHERE 1e30 -1e30 1e30 1e30 1e30 1e30 1e30 -1e30 1e30", 1},
};

TEST_P(ReadGoodFileTest, GivesCountObjectsSilently) {
    TempDir dir;
    ObjectSet set;
    testing::internal::CaptureStderr();
    set.readObjects(dir.write("good.txt", GetParam().contents));
    // Nothing may be printed even for unusual but valid input, such as a negative count or
    // leftover text.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(set.size(), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadGoodFileTest, ::testing::ValuesIn(GOOD_FILE_CASES),
                         [](const ::testing::TestParamInfo<GoodFileCase>& info) { return info.param.name; });

TEST(ParseObjectsTest, NumbersGoToTheirFields) {
    // The nine numbers are nearly all different, so two fields read in the wrong order would show
    // up. The height of 3 gives way to 2 * 10 = 20.
    std::istringstream in("1 SPHERE 12.5 1e2 -25 0.5 10 3 0.25 0.5 0.75");
    std::vector<Object> out;
    // Both strings start out filled, to show that a successful parse empties them and does not
    // just leave them alone.
    std::string lead = "x";
    std::string message = "x";
    ASSERT_TRUE(ObjectSet::parseObjects(in, out, lead, message));
    EXPECT_EQ(lead, "");
    EXPECT_EQ(message, "");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].heading, 12.5);
    expectNear(out[0].position, Vector3d(100, -25, 0.5), 0.0);
    EXPECT_EQ(out[0].radius, 10.0);
    EXPECT_EQ(out[0].height, 20.0);
    expectColor(out[0].color, 0.25f, 0.5f, 0.75f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Bad objects files: each ends the process with status 1 after its lead line, if any, and one
// "Error: " line. The parse step reports the same without ending the process.

using namespace std::string_literals;

struct BadFileCase {
    const char* name;
    std::string contents; // may hold NUL bytes
    const char* leadLine; // written before the error line; "" for none
    // Holds the text without the "Error: " in front, as parseObjects reports it; expectedStderr
    // adds the prefix for the whole-process test.
    const char* message;
};

// One complete record with its line end, ready to be placed after a count.
const char* const SPHERE_RECORD = "SPHERE 0 0 0 300 200 0 1 0 0\n";

// The entries also fix which check speaks first. A count must be a whole number, then fit its
// type, then stay within the limit: 99999999999 is "out of range", but 2147483647 is "too many".
// CYLINDER, POINT and CUBE are known shape words, so they fail only when the object is built, with
// the constructor's message and no lead line. Contents with NUL bytes carry the s suffix, because
// a plain literal would be cut at the first NUL on its way into the string.
const BadFileCase BAD_FILE_CASES[] = {
    {"LowerCaseShape", "1\nsphere 0 0 0 300 200 0 1 0 0\n", "Shape name: sphere",
     "Invalid shape in object file (must be SPHERE or CONE)"},
    {"UnknownShapeInSecondRecord", "2\nSPHERE 0 0 0 300 200 0 1 0 0\nTORUS 0 0 0 1 1 1 1 1 1\n",
     "Shape name: TORUS", "Invalid shape in object file (must be SPHERE or CONE)"},
    {"FewerRecordsThanCount", "3\nSPHERE 0 0 0 300 200 0 1 0 0\n", "",
     "object file ends after 1 of 3 records"},
    {"NoRecordAfterTheCount", "2\n\n", "", "object file ends after 0 of 2 records"},
    {"ConeRecord", "1\nCONE 0 0 0 300 200 100 1 0 0\n", "", "Constructor for this type not implemented"},
    {"CylinderRecord", "1\nCYLINDER 0 0 0 300 200 100 1 0 0\n", "",
     "Constructor for this type not implemented"},
    {"PointRecord", "1\nPOINT 0 0 0 300 200 100 1 0 0\n", "", "Internal error -- Only spheres implemented"},
    {"CubeRecord", "1\nCUBE 0 0 0 300 200 100 1 0 0\n", "", "Internal error -- Only spheres implemented"},
    {"EmptyFile", "", "", "Missing record count in object file: the file is empty"},
    {"BlankFile", " \n\t\n", "", "Missing record count in object file"},
    {"ByteOrderMarkOnly", "\xEF\xBB\xBF", "", "Missing record count in object file"},
    {"ByteOrderMarkAndBlanks", "\xEF\xBB\xBF \n", "", "Missing record count in object file"},
    // Only a whole mark at the very start is skipped; a broken one or one in the middle stays.
    {"BrokenByteOrderMark", "\xEF\xBB" "1 SPHERE 0 0 0 0 1 1 1 1 1", "",
     "Bad record count in object file: \"\\xEF\\xBB" "1\" is not a whole number"},
    {"SecondByteOrderMark", "\xEF\xBB\xBF\xEF\xBB\xBF" "1 SPHERE 0 0 0 0 1 1 1 1 1", "",
     "Bad record count in object file: \"\\xEF\\xBB\\xBF" "1\" is not a whole number"},
    {"ByteOrderMarkBeforeAShape", "1 \xEF\xBB\xBFSPHERE 0 0 0 0 1 1 1 1 1", "Shape name: \\xEF\\xBB\\xBFSPHERE",
     "Invalid shape in object file (must be SPHERE or CONE)"},
    {"HexadecimalCount", "0x2 SPHERE 0 0 0 0 1 1 1 1 1", "",
     "Bad record count in object file: \"0x2\" is not a whole number"},
    {"CountOfSixtyFiveCharacters", "00000000000000000000000000000000000000000000000000000000000000001", "",
     "Bad record count in object file: the count is longer than 64 characters"},
    {"WordForCount", "two\nSPHERE 0 0 0 300 200 0 1 0 0\n", "",
     "Bad record count in object file: \"two\" is not a whole number"},
    {"FractionForCount", "1.5\nSPHERE 0 0 0 300 200 0 1 0 0\n", "",
     "Bad record count in object file: \"1.5\" is not a whole number"},
    {"ShapeForCount", "SPHERE 0 0 0 300 200 0 1 0 0\n", "",
     "Bad record count in object file: \"SPHERE\" is not a whole number"},
    {"HugeCount", "99999999999\nSPHERE 0 0 0 300 200 0 1 0 0\n", "",
     "Bad record count in object file: \"99999999999\" is out of range"},
    // Refused at the count, before a single record is read.
    {"CountOneAboveTheLimit", "10001\nSPHERE 0 0 0 300 200 0 1 0 0\n", "",
     "Too many records in object file: 10001, the limit is 10000"},
    {"LargestCount", "2147483647\n", "", "Too many records in object file: 2147483647, the limit is 10000"},
    {"WordForRadius", "2\nSPHERE 0 0 0 300 200 0 1 0 0\nSPHERE 0 0 0 300 big 0 1 0 0\n", "",
     "Bad number in record 2 of object file: radius is \"big\", not a number"},
    {"TrailingLettersInY", "1\nSPHERE 0 0 12abc 300 200 0 1 0 0\n", "",
     "Bad number in record 1 of object file: y is \"12abc\", not a number"},
    {"NanHeading", "1\nSPHERE nan 0 0 300 200 0 1 0 0\n", "",
     "Bad number in record 1 of object file: heading is \"nan\", not a number"},
    {"InfiniteX", "1\nSPHERE 0 inf 0 300 200 0 1 0 0\n", "",
     "Bad number in record 1 of object file: x is \"inf\", not a number"},
    {"NegativeInfinityInBlue", "1\nSPHERE 0 0 0 300 200 0 1 0 -Infinity\n", "",
     "Bad number in record 1 of object file: blue is \"-Infinity\", not a number"},
    {"HexadecimalX", "1\nSPHERE 0 0x10 0 300 200 0 1 0 0\n", "",
     "Bad number in record 1 of object file: x is \"0x10\", not a number"},
    {"HexadecimalFloatRed", "1\nSPHERE 0 0 0 300 200 0 0x1p-1 0 0\n", "",
     "Bad number in record 1 of object file: red is \"0x1p-1\", not a number"},
    {"PointAloneForZ", "1\nSPHERE 0 0 0 . 200 0 1 0 0\n", "",
     "Bad number in record 1 of object file: z is \".\", not a number"},
    {"ExponentWithoutDigits", "1\nSPHERE 0 0 0 3e 200 0 1 0 0\n", "",
     "Bad number in record 1 of object file: z is \"3e\", not a number"},
    {"TwoSignsInHeight", "1\nSPHERE 0 0 0 300 200 +-1 1 0 0\n", "",
     "Bad number in record 1 of object file: height is \"+-1\", not a number"},
    {"NegativeRadiusInSecondRecord", "2\nSPHERE 0 0 0 300 200 0 1 0 0\nSPHERE 0 0 0 300 -0.5 0 1 0 0\n", "",
     "Bad number in record 2 of object file: radius is \"-0.5\", negative"},
    {"NumberOfSixtyFiveCharacters",
     "1\nSPHERE 0 0 0 300 200 0 1 0 00000000000000000000000000000000000000000000000000000000000000001\n", "",
     "Bad number in record 1 of object file: blue is longer than 64 characters"},
    {"ShapeNameOfSixtyFiveCharacters",
     "2\nSPHERE 0 0 0 300 200 0 1 0 0\nSPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHER"
     " 0 0 0 300 200 0 1 0 0\n",
     "", "Bad shape in record 2 of object file: shape name is longer than 64 characters"},
    {"ShapeNameOfSixtyFourCharacters",
     "1\nSPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHE 0 0 0 300 200 0 1 0 0\n",
     "Shape name: SPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHERESPHE",
     "Invalid shape in object file (must be SPHERE or CONE)"},
    {"HugeZ", "1\nSPHERE 0 0 0 -1e31 200 0 1 0 0\n", "",
     "Bad number in record 1 of object file: z is \"-1e31\", out of range (not between -1e30 and 1e30)"},
    {"OverflowingHeight", "1\nSPHERE 0 0 0 300 200 1e999 1 0 0\n", "",
     "Bad number in record 1 of object file: height is \"1e999\", out of range (not between -1e30 and 1e30)"},
    {"RedJustAbove1e30", "1\nSPHERE 0 0 0 300 200 0 1.000001e30 0 0\n", "",
     "Bad number in record 1 of object file: red is \"1.000001e30\", out of range (not between -1e30 and 1e30)"},
    {"HeadingJustBelowMinus1e30", "1\nSPHERE -1.000001e30 0 0 300 200 0 1 0 0\n", "",
     "Bad number in record 1 of object file: heading is \"-1.000001e30\", out of range (not between -1e30 and "
     "1e30)"},
    // Bytes that are no text are shown escaped, never sent to the terminal as they are.
    {"NulBytesInTheShape", "1\nSPH\0ERE 0 0 0 300 200 0 1 0 0\n"s, "Shape name: SPH\\0ERE",
     "Invalid shape in object file (must be SPHERE or CONE)"},
    {"Utf16WithByteOrderMark", "\xFF\xFE" "1\0\n\0S\0"s, "",
     "Bad record count in object file: \"\\xFF\\xFE" "1\\0\" is not a whole number"},
    {"TerminalEscapeInANumber", "1\nSPHERE 0 \x1B[2J 0 300 200 0 1 0 0\n", "",
     "Bad number in record 1 of object file: x is \"\\x1B[2J\", not a number"},
    {"ColourBeyondFloat", "1\nSPHERE 0 0 0 300 200 0 1 1e39 0\n", "",
     "Bad number in record 1 of object file: green is \"1e39\", out of range (not between -1e30 and 1e30)"},
    // A short record names itself instead of letting the next record fail at its shape word.
    {"ShortRecordBeforeAnother", "2\nSPHERE 0 0 0 300 200 0 1 0\nSPHERE 0 0 0 300 200 0 1 0 0\n", "",
     "Bad number in record 1 of object file: blue is \"SPHERE\", not a number"},
    {"ShortRecordAtEndOfFile", "2\nSPHERE 0 0 0 300 200 0 1 0 0\nSPHERE 0 0 0 300 200 0 1\n", "",
     "Bad number in record 2 of object file: green is missing"},
    {"ShapeWordAloneAtEndOfFile", "1 SPHERE", "",
     "Bad number in record 1 of object file: heading is missing"},
    // The numbers are read before the shape is built, so a cone's bad number is reported first.
    {"ConeWithBadNumber", "1\nCONE 0 0 0 300 x 0 1 0 0\n", "",
     "Bad number in record 1 of object file: radius is \"x\", not a number"},
};

class BadObjectsFileTest : public ::testing::TestWithParam<BadFileCase> {};

// With a lead the result is "Shape name: sphere", a line break and then the "Error: " line. With
// an empty lead the "Error: " line comes first, with no blank line before it.
std::string expectedStderr(const BadFileCase& c) {
    const std::string lead = c.leadLine;
    return (lead.empty() ? "" : lead + "\n") + "Error: " + c.message + "\n";
}

TEST_P(BadObjectsFileTest, EndsTheProcessWithItsReport) {
    TempDir dir;
    // Written before the death test starts, so the child process finds the file ready and only the
    // reading happens there.
    const std::string file = dir.write("bad.txt", GetParam().contents);
    ObjectSet set;
    EXPECT_EXIT(set.readObjects(file), ::testing::ExitedWithCode(1), exactly(expectedStderr(GetParam())));
}

TEST_P(BadObjectsFileTest, ParseStepReportsWithoutExiting) {
    // The stream is built from a std::string, which carries NUL bytes through to the parser as the
    // file does.
    std::istringstream in(GetParam().contents);
    std::vector<Object> out;
    std::string lead;
    std::string message;
    EXPECT_FALSE(ObjectSet::parseObjects(in, out, lead, message));
    // The lead comes back without a line break, and empty when the case has none.
    EXPECT_EQ(lead, GetParam().leadLine);
    EXPECT_EQ(message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Files, BadObjectsFileTest, ::testing::ValuesIn(BAD_FILE_CASES),
                         [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST(BadObjectsFileTest, MissingFileNamesThePath) {
    TempDir dir;
    const std::string file = dir.path("no-such-file.txt");
    ObjectSet set;
    // The system's own reason follows the error on a third line, so this report does not fit the
    // two-part form of the table above.
    EXPECT_EXIT(set.readObjects(file), ::testing::ExitedWithCode(1),
                exactly("File: " + file + "\nError: Cannot open object file\nNo such file or directory\n"));
}

// Files that are not regular files are named and refused before anything is read from them: a
// FIFO would wait for a writer for ever and a device such as /dev/zero would never end.
struct SpecialFileCase {
    const char* name;
    // Creates the special file inside the scratch directory where one is needed and returns the
    // path to read. It runs in the test's own process, before the child that reads the path.
    std::string (*make)(TempDir& dir);
    // The words of the report between "it is" and the comma, article included.
    const char* kind;
};

const SpecialFileCase SPECIAL_FILE_CASES[] = {
    {"Directory", [](TempDir& dir) { return dir.path(); }, "a directory"},
    {"FifoWithoutWriter",
     [](TempDir& dir) {
         // Opening a FIFO for reading normally blocks until a writer opens it, and nobody does
         // here. A reader that opened it before looking at its type would hang the test instead of
         // failing it.
         const std::string path = dir.path("fifo.txt");
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     "a FIFO (named pipe)"},
    {"EndlessDevice", [](TempDir&) { return std::string("/dev/zero"); }, "a character device"},
    {"Socket",
     [](TempDir& dir) {
         const std::string path = dir.path("socket.txt");
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The path has to fit into sun_path, a short fixed array. The snprintf keeps the write
         // within it and always ends the text with a NUL.
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
         const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         // Binding is what creates the socket's entry in the file system; no listener is needed
         // for its type to be seen.
         EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         // Closing the descriptor leaves that entry in place, so the returned path still names a
         // socket.
         close(fd);
         return path;
     },
     "a socket"},
    {"LinkToFifo",
     [](TempDir& dir) {
         // The type is taken from the link's target, while the report names the path that was
         // passed in: it says "link.txt" and still calls it a FIFO.
         const std::string fifo = dir.path("target-fifo");
         const std::string link = dir.path("link.txt");
         EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
         EXPECT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
         return link;
     },
     "a FIFO (named pipe)"},
};

class SpecialObjectsFileTest : public ::testing::TestWithParam<SpecialFileCase> {};

TEST_P(SpecialObjectsFileTest, IsNamedAndRefused) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    ObjectSet set;
    // The path is also escaped by exactly, so dots and other special characters in the scratch
    // directory's name match only themselves.
    EXPECT_EXIT(set.readObjects(path), ::testing::ExitedWithCode(1),
                exactly("File: " + path + "\nError: Cannot open object file: it is " + GetParam().kind +
                        ", not a regular file\n"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialObjectsFileTest, ::testing::ValuesIn(SPECIAL_FILE_CASES),
                         [](const ::testing::TestParamInfo<SpecialFileCase>& info) { return info.param.name; });

// The counterpart to the link to a FIFO: being a link is no reason for refusal, only the kind of
// file it leads to counts.
TEST(ReadObjectsTest, LinkToARegularFileIsRead) {
    TempDir dir;
    const std::string file = dir.write("two.txt", TWO_SPHERES);
    const std::string link = dir.path("link.txt");
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    ObjectSet set;
    set.readObjects(link);
    EXPECT_EQ(set.size(), 2);
}

TEST(ParseObjectsTest, LongShapeNameIsRefusedAtItsSixtyFifthCharacter) {
    // A 200,000-character name: the reader stops at the first character past the limit.
    std::istringstream in("1 " + std::string(200000, 'S') + " 0 0 0 0 1 1 1 1 1");
    std::vector<Object> out;
    std::string lead;
    std::string message;
    EXPECT_FALSE(ObjectSet::parseObjects(in, out, lead, message));
    EXPECT_EQ(message, "Bad shape in record 1 of object file: shape name is longer than 64 characters");
    // The count and the space take 2 characters and the accepted part of the name 64, so the
    // stream stands at position 66, the name's 65th character, which has been looked at but not
    // taken. On a failed stream tellg would give -1, so the refusal must not leave the stream in
    // that state.
    EXPECT_EQ(in.tellg(), std::streampos(2 + 64));
}

TEST(ParseObjectsTest, KeepsTheRecordsBeforeTheFailure) {
    // The parse step keeps the records before the failure, so a caller can see how far it got.
    std::istringstream in(std::string("2\n") + SPHERE_RECORD + "CONE 0 0 0 1 1 1 1 1 1");
    std::vector<Object> out;
    std::string lead;
    std::string message;
    EXPECT_FALSE(ObjectSet::parseObjects(in, out, lead, message));
    EXPECT_EQ(out.size(), 1u);
}

// A file at the limit is read whole.
TEST(ObjectsParseTest, FileAtTheLimitIsReadWhole) {
    // The largest count that is accepted; the table of bad files has the case one above it,
    // refused at the count.
    std::string text = std::to_string(MAX_OBJECTS) + "\n";
    for (int k = 0; k < MAX_OBJECTS; ++k) {
        // The remainder and quotient serve as x and y, which gives each record its own position: k
        // = 250 becomes x = 50, y = 2. The other fields are the same throughout, with z = 50,
        // radius 20 and height 40.
        text += "SPHERE 0 " + std::to_string(k % 100) + " " + std::to_string(k / 100) + " 50 20 40 0.5 0.5 0.5\n";
    }
    std::istringstream in(text);
    std::vector<Object> out;
    std::string lead;
    std::string message;
    // The parser's message is printed on failure, as it names the record and field that were
    // refused.
    EXPECT_TRUE(ObjectSet::parseObjects(in, out, lead, message)) << message;
    EXPECT_EQ(out.size(), static_cast<std::size_t>(MAX_OBJECTS));
}

} // namespace
