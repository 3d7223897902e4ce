// Looks at screenshots of the running program: checks regions of a picture against a table of
// expectations, describes a region, or counts the pixels in which two pictures differ.
//
//   e2e_probe check IMAGE TABLE          one expectation a line (see below); exit 1 if any fails
//   e2e_probe describe IMAGE X Y W H     mean colour and the share of every colour class
//   e2e_probe diff IMAGE1 IMAGE2 TOL     number of pixels with a channel differing by more than TOL
//
// Regions are given as on the screen: x to the right, y downwards from the top-left corner.
// A table line reads "name x y w h" and one of
//   mean R G B TOL        the region's mean colour is within TOL of (R, G, B) in every channel
//   share CLASS MIN MAX   the percentage of the region's pixels in the colour class is in [MIN, MAX]
//   steps MAX             no two touching pixels of the region differ by more than MAX in a channel
// Blank lines and lines starting with # are skipped.

#include "image/RGBpixmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
};

struct Region {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

/// A colour class: a name and the test that a pixel belongs to it.
struct ColorClass {
    const char* name;
    bool (*contains)(const Pixel&);
};

int spread(const Pixel& p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}); }

bool isMagenta(const Pixel& p) { return p.r >= p.g + 40 && p.b >= p.g + 40; }

// The classes below are broad on purpose: lighting, blending and texture filtering vary the
// exact colours, while the kind of thing a pixel shows stays plain.
const ColorClass CLASSES[] = {
    // The shadows are flat, unlit and opaque: (0.12, 0.12, 0.12) is 31 in 8 bits.
    {"shadow",
     [](const Pixel& p) {
         return std::abs(p.r - 31) <= 8 && std::abs(p.g - 31) <= 8 && std::abs(p.b - 31) <= 8;
     }},
    // The board: neutral grey, brighter than the shadows.
    {"grey",
     [](const Pixel& p) {
         return spread(p) <= 12 && std::min({p.r, p.g, p.b}) >= 45;
     }},
    // The balloon: red and blue well above green, opaque or blended over anything.
    {"magenta", isMagenta},
    // The sky: a light blue, or the near-white of clouds and haze (the dark blue of a lit
    // obstacle's shaded side is not sky).
    {"sky",
     [](const Pixel& p) {
         const bool blue = p.b >= 140 && p.b >= p.r + 12 && p.b + 5 >= p.g && !isMagenta(p);
         const bool cloud = std::min({p.r, p.g, p.b}) >= 200 && spread(p) <= 24 && p.b >= p.r;
         return blue || cloud;
     }},
    {"red", [](const Pixel& p) { return p.r >= 80 && p.r >= p.g + 50 && p.r >= p.b + 50; }},
    // A lit blue obstacle: darker than any sky.
    {"blue", [](const Pixel& p) { return p.b >= 60 && p.b < 140 && p.b >= p.r + 40 && p.b >= p.g + 25; }},
    {"yellow", [](const Pixel& p) { return p.r >= 120 && p.g >= 100 && p.b + 60 <= std::min(p.r, p.g); }},
    {"black",
     [](const Pixel& p) {
         return std::max({p.r, p.g, p.b}) <= 12;
     }},
};

const ColorClass* findClass(const std::string& name) {
    for (const ColorClass& c : CLASSES) {
        if (name == c.name) {
            return &c;
        }
    }
    return nullptr;
}

bool load(const std::string& fileName, RGBpixmap& image) {
    if (!image.readBMPFile(fileName, false, false)) {
        std::cerr << "Cannot read the picture " << fileName << std::endl;
        return false;
    }
    return true;
}

/// The pixel at screen position (x, y); BMP rows run bottom first.
Pixel pixelAt(const RGBpixmap& image, int x, int y) {
    const unsigned char* p = image.pixels + 3 * (image.columns * (image.rows - 1 - y) + x);
    return {p[0], p[1], p[2]};
}

bool inside(const RGBpixmap& image, const Region& r) {
    return r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= image.columns &&
           r.y + r.h <= image.rows;
}

Pixel mean(const RGBpixmap& image, const Region& r) {
    long sum[3] = {0, 0, 0};
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Pixel p = pixelAt(image, x, y);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
        }
    }
    const long n = static_cast<long>(r.w) * r.h;
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n)};
}

double share(const RGBpixmap& image, const Region& r, const ColorClass& c) {
    long count = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            count += c.contains(pixelAt(image, x, y)) ? 1 : 0;
        }
    }
    return 100.0 * count / (static_cast<double>(r.w) * r.h);
}

/// The largest difference in any channel between two pixels of the region that touch side by
/// side or one above the other: a seam or an edge shows as a large step in a smooth picture.
int largestStep(const RGBpixmap& image, const Region& r) {
    int largest = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Pixel p = pixelAt(image, x, y);
            const Pixel right = x + 1 < r.x + r.w ? pixelAt(image, x + 1, y) : p;
            const Pixel below = y + 1 < r.y + r.h ? pixelAt(image, x, y + 1) : p;
            for (const Pixel& q : {right, below}) {
                largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        }
    }
    return largest;
}

std::string describeColor(const Pixel& p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

int check(const std::string& imageName, const std::string& tableName) {
    RGBpixmap image;
    if (!load(imageName, image)) {
        return 2;
    }
    std::ifstream table(tableName);
    if (!table) {
        std::cerr << "Cannot read the table " << tableName << std::endl;
        return 2;
    }
    int failures = 0;
    int checks = 0;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        std::istringstream in(line);
        std::string name;
        std::string what;
        Region r;
        in >> name >> r.x >> r.y >> r.w >> r.h >> what;
        if (!in || !inside(image, r)) {
            std::cerr << "Bad table line (or region outside the picture): " << line << std::endl;
            return 2;
        }
        bool ok = false;
        std::ostringstream report;
        if (what == "mean") {
            Pixel want;
            int tolerance = 0;
            in >> want.r >> want.g >> want.b >> tolerance;
            if (!in) {
                std::cerr << "Bad table line: " << line << std::endl;
                return 2;
            }
            const Pixel got = mean(image, r);
            ok = std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
                 std::abs(got.b - want.b) <= tolerance;
            report << "mean " << describeColor(got) << ", expected " << describeColor(want) << " +- "
                   << tolerance;
        } else if (what == "share") {
            std::string className;
            double lo = 0.0;
            double hi = 0.0;
            in >> className >> lo >> hi;
            const ColorClass* c = findClass(className);
            if (!in || c == nullptr) {
                std::cerr << "Bad table line: " << line << std::endl;
                return 2;
            }
            const double got = share(image, r, *c);
            ok = got >= lo && got <= hi;
            char text[128];
            std::snprintf(text, sizeof text, "%.1f%% %s, expected %g%% to %g%% (mean %s)", got, c->name, lo,
                          hi, describeColor(mean(image, r)).c_str());
            report << text;
        } else if (what == "steps") {
            int limit = 0;
            in >> limit;
            if (!in) {
                std::cerr << "Bad table line: " << line << std::endl;
                return 2;
            }
            const int got = largestStep(image, r);
            ok = got <= limit;
            report << "largest step between neighbours " << got << ", at most " << limit;
        } else {
            std::cerr << "Unknown check '" << what << "' in: " << line << std::endl;
            return 2;
        }
        ++checks;
        failures += ok ? 0 : 1;
        std::cout << (ok ? "ok   " : "FAIL ") << name << " [" << r.x << "," << r.y << " " << r.w << "x" << r.h
                  << "]: " << report.str() << std::endl;
    }
    std::cout << (checks - failures) << " passed, " << failures << " failed" << std::endl;
    return failures == 0 && checks > 0 ? 0 : 1;
}

int describe(const std::string& imageName, const Region& r) {
    RGBpixmap image;
    if (!load(imageName, image)) {
        return 2;
    }
    if (!inside(image, r)) {
        std::cerr << "Region outside the picture of " << image.columns << "x" << image.rows << std::endl;
        return 2;
    }
    std::cout << "mean " << describeColor(mean(image, r)) << " largest step " << largestStep(image, r);
    for (const ColorClass& c : CLASSES) {
        std::printf(" %s %.1f%%", c.name, share(image, r, c));
    }
    std::cout << std::endl;
    return 0;
}

int diff(const std::string& first, const std::string& second, int tolerance) {
    RGBpixmap a;
    RGBpixmap b;
    if (!load(first, a) || !load(second, b)) {
        return 2;
    }
    if (a.rows != b.rows || a.columns != b.columns) {
        std::cerr << "The pictures differ in size" << std::endl;
        return 2;
    }
    long count = 0;
    for (int y = 0; y < a.rows; ++y) {
        for (int x = 0; x < a.columns; ++x) {
            const Pixel p = pixelAt(a, x, y);
            const Pixel q = pixelAt(b, x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            count += d > tolerance ? 1 : 0;
        }
    }
    std::cout << count << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "check" && argc == 4) {
        return check(argv[2], argv[3]);
    }
    if (command == "describe" && argc == 7) {
        return describe(argv[2],
                        {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6])});
    }
    if (command == "diff" && argc == 5) {
        return diff(argv[2], argv[3], std::atoi(argv[4]));
    }
    std::cerr << "Usage: e2e_probe check IMAGE TABLE | describe IMAGE X Y W H | diff IMAGE1 IMAGE2 TOL"
              << std::endl;
    return 2;
}
