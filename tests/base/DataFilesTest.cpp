/*
 * Checks the ordered list of places that dataFilePlaces gives for a data file. Each table row
 * holds the file name, the working folder, the program's path and the full list expected, so a
 * place that is missing, repeated or out of order fails. One parameterised test runs over the
 * rows.
 */
#include "base/DataFiles.h"

#include "support/CaseNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PlacesCase {
    const char* name;
    std::string file;
    std::string cwd;
    // Two places derive from this path, the program's own folder and the share folder next to it.
    // The row for an unknown program therefore expects the working folder's place alone.
    std::string exe;
    std::vector<std::string> places;
    // Rows that leave this out expect no place after the share folder found from the program's
    // path.
    std::string installedFolder = "";
};

class DataFilePlacesTest : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(DataFilePlacesTest, ListsEachPlaceOnceInOrder) {
    const PlacesCase& c = GetParam();
    // The relative folder is taken from the program's folder, not from the working folder:
    // /opt/n/bin/nimbrel lies in /opt/n/bin, and ../share/nimbrel from there is
    // /opt/n/share/nimbrel.
    EXPECT_EQ(dataFilePlaces(c.file, c.cwd, c.exe, "../share/nimbrel", c.installedFolder), c.places);
}

// A relative name, so it is joined to each folder in turn; the row with an absolute name expects
// that name and nothing else.
const std::string OBJECTS = "Resources/objects.txt";

INSTANTIATE_TEST_SUITE_P(
    Layouts, DataFilePlacesTest,
    ::testing::Values(
        PlacesCase{"WorkBesideInstalled",
                   OBJECTS,
                   "/home/u",
                   "/opt/n/bin/nimbrel",
                   {"/home/u/Resources/objects.txt", "/opt/n/bin/Resources/objects.txt",
                    "/opt/n/share/nimbrel/Resources/objects.txt"}},
        // A program copied away from its install still looks in the configured prefix, last.
        PlacesCase{"CopiedProgramLooksInTheConfiguredPrefixLast",
                   OBJECTS,
                   "/home/u",
                   "/home/u/bin/nimbrel",
                   {"/home/u/Resources/objects.txt", "/home/u/bin/Resources/objects.txt",
                    "/home/u/share/nimbrel/Resources/objects.txt",
                    "/usr/local/share/nimbrel/Resources/objects.txt"},
                   "/usr/local/share/nimbrel"},
        // Run from the configured prefix itself, the last two places are one.
        PlacesCase{"InstalledProgramListsItsDataOnce",
                   OBJECTS,
                   "/home/u",
                   "/usr/local/bin/nimbrel",
                   {"/home/u/Resources/objects.txt", "/usr/local/bin/Resources/objects.txt",
                    "/usr/local/share/nimbrel/Resources/objects.txt"},
                   "/usr/local/share/nimbrel"},
        // Started in its own folder: the working folder and the program's are one place.
        PlacesCase{"StartedBesideItself",
                   OBJECTS,
                   "/c/build",
                   "/c/build/nimbrel",
                   {"/c/build/Resources/objects.txt", "/c/share/nimbrel/Resources/objects.txt"}},
        PlacesCase{
            "AbsoluteNameIsItsOwnPlace", "/data/sky.bmp", "/home/u", "/opt/n/bin/nimbrel", {"/data/sky.bmp"}},
        PlacesCase{"ProgramUnknown", OBJECTS, "/home/u", "", {"/home/u/Resources/objects.txt"}},
        PlacesCase{
            "WorkingFolderUnknown",
            OBJECTS,
            "",
            "/opt/n/bin/nimbrel",
            {OBJECTS, "/opt/n/bin/Resources/objects.txt", "/opt/n/share/nimbrel/Resources/objects.txt"}},
        PlacesCase{"DotsInTheNameAreResolved",
                   "Resources/../Resources/./objects.txt",
                   "/home/u",
                   "/opt/n/bin/nimbrel",
                   {"/home/u/Resources/objects.txt", "/opt/n/bin/Resources/objects.txt",
                    "/opt/n/share/nimbrel/Resources/objects.txt"}}),
    testsupport::ByCaseName());

} // namespace
