// Paints the single-image sky box: a cloudy sky in the cross layout (top face in the middle, the
// four walls folded out around it), written as a 24-bit BMP file.
//
// Every texel is coloured from the direction, seen from the box centre, of the point of the box
// that the texel covers. The colour is a function of that direction alone, so the faces meet
// without seams wherever they touch on the box, however far apart they lie in the image.

#include "image/RGBpixmap.h"
#include "math/Angles.h"
#include "math/Vector3d.h"
#include "scene/Skybox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

namespace {

/// Width and height of the image in pixels (a power of two, so the texture is used unscaled).
constexpr int IMAGE_SIZE = 1024;
/// Number of faces of the cross layout: four walls and the top.
constexpr int CROSS_FACES = 5;
/// Height of the walls' lower edge in the unit box: the box draws it there in the single-image mode,
/// so that in the running scene the walls end at the board's top.
constexpr double WALL_BOTTOM = -0.01;

struct Color {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
};

Color mix(const Color& a, const Color& b, double k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
}

double smoothstep(double lo, double hi, double x) {
    const double t = std::clamp((x - lo) / (hi - lo), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// ---- Gradient noise on a hashed integer lattice (deterministic, no tables, no random state) ----

std::uint32_t hashLattice(int i, int j, int k) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 0x8da6b343u;
    h ^= static_cast<std::uint32_t>(j) * 0xd8163841u;
    h ^= static_cast<std::uint32_t>(k) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

/// Dot product of one of the twelve cube-edge gradients (chosen by the hash) with (x, y, z).
double gradientDot(std::uint32_t h, double x, double y, double z) {
    switch (h % 12u) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    default: return -y - z;
    }
}

double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

/// Gradient noise in about [-1, 1], continuous with continuous first derivatives.
double gradientNoise(double x, double y, double z) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const double fz = std::floor(z);
    const int i = static_cast<int>(fx);
    const int j = static_cast<int>(fy);
    const int k = static_cast<int>(fz);
    const double dx = x - fx;
    const double dy = y - fy;
    const double dz = z - fz;

    double corner[8];
    for (int c = 0; c < 8; ++c) {
        const int ci = c & 1;
        const int cj = (c >> 1) & 1;
        const int ck = (c >> 2) & 1;
        corner[c] = gradientDot(hashLattice(i + ci, j + cj, k + ck), dx - ci, dy - cj, dz - ck);
    }
    const double u = fade(dx);
    const double v = fade(dy);
    const double w = fade(dz);
    const double x00 = corner[0] + (corner[1] - corner[0]) * u;
    const double x10 = corner[2] + (corner[3] - corner[2]) * u;
    const double x01 = corner[4] + (corner[5] - corner[4]) * u;
    const double x11 = corner[6] + (corner[7] - corner[6]) * u;
    const double y0 = x00 + (x10 - x00) * v;
    const double y1 = x01 + (x11 - x01) * v;
    return y0 + (y1 - y0) * w;
}

/// Fractal sum of octaves; octaves finer than the footprint of one texel are faded out, so that
/// clouds near the horizon, squeezed by the perspective, do not alias into speckles.
double fbm(double x, double y, double z, double footprint) {
    constexpr int OCTAVES = 6;
    double sum = 0.0;
    double amplitude = 0.5;
    double frequency = 1.0;
    for (int o = 0; o < OCTAVES; ++o) {
        const double resolvable = 1.0 - smoothstep(0.25, 0.5, frequency * footprint);
        if (resolvable <= 0.0) {
            break;
        }
        sum += amplitude * resolvable * gradientNoise(x * frequency, y * frequency, z * frequency);
        amplitude *= 0.5;
        frequency *= 2.03;
    }
    return sum;
}

// ---- The sky as a function of the viewing direction ----

const Color ZENITH = {0.16, 0.36, 0.74};
const Color HORIZON = {0.74, 0.84, 0.94};
const Color GROUND_HAZE = {0.70, 0.78, 0.86};
const Color CLOUD_LIT = {0.98, 0.98, 0.99};
const Color CLOUD_SHADE = {0.66, 0.70, 0.78};

/// Clouds lie on a plane above the viewer: a direction reaches it at (x, y) / (z + lift).
constexpr double CLOUD_LIFT = 0.12;
/// Size of the cloud pattern on that plane (larger values give smaller clouds).
constexpr double CLOUD_SCALE = 1.6;

/// The colour of the sky seen in the unit direction d (z up), and the size of one texel in radians.
Color skyColor(const Vector3d& d, double texelAngle) {
    const double up = std::max(d.z, 0.0);

    // Deep blue overhead, paler towards the horizon, a grey-blue haze below it.
    Color sky = mix(HORIZON, ZENITH, 1.0 - std::exp(-3.2 * up));
    if (d.z < 0.0) {
        sky = mix(HORIZON, GROUND_HAZE, smoothstep(0.0, 0.05, -d.z));
    }

    // The cloud layer, faded out towards the horizon where it would shrink to a few texels.
    const double visible = smoothstep(0.03, 0.30, d.z);
    if (visible > 0.0) {
        const double lift = d.z + CLOUD_LIFT;
        const double px = CLOUD_SCALE * d.x / lift;
        const double py = CLOUD_SCALE * d.y / lift;
        const double footprint = CLOUD_SCALE * texelAngle / (lift * lift);
        const double density = fbm(px, py, 0.37, footprint);
        const double cover = smoothstep(-0.06, 0.30, density) * visible;
        if (cover > 0.0) {
            // A second look slightly towards the light gives the clouds bright tops and grey bellies.
            const double towardsLight = fbm(px + 0.09, py + 0.06, 0.37, footprint);
            const double lit = smoothstep(-0.15, 0.25, towardsLight - density + 0.1);
            sky = mix(sky, mix(CLOUD_SHADE, CLOUD_LIT, lit), cover);
        }
    }

    // A thin bright band of haze right at the horizon.
    const double haze = std::exp(-std::fabs(d.z) * 14.0);
    return mix(sky, HORIZON, 0.6 * haze);
}

// ---- From a texel of the cross layout back to a point of the box ----

/// One face of the cross: the rectangle of the image it uses and its four corners in the unit
/// box, indexed by (s at the high side) + 2 * (t at the high side).
struct CrossFace {
    double sLo = 0.0;
    double sHi = 0.0;
    double tLo = 0.0;
    double tHi = 0.0;
    Vector3d corner[4];
};

CrossFace crossFace(int f) {
    CrossFace face;
    face.sLo = face.tLo = 1.0;
    face.sHi = face.tHi = 0.0;
    for (int k = 0; k < 4; ++k) {
        face.sLo = std::min(face.sLo, static_cast<double>(texCoordsSingleBMP[f][k][0]));
        face.sHi = std::max(face.sHi, static_cast<double>(texCoordsSingleBMP[f][k][0]));
        face.tLo = std::min(face.tLo, static_cast<double>(texCoordsSingleBMP[f][k][1]));
        face.tHi = std::max(face.tHi, static_cast<double>(texCoordsSingleBMP[f][k][1]));
    }
    for (int k = 0; k < 4; ++k) {
        Vector3d v = SkyBox::vertices[SkyBox::faces[f][k]];
        if (v.z < 0.0) {
            v.z = WALL_BOTTOM;
        }
        const int high = (texCoordsSingleBMP[f][k][0] > face.sLo ? 1 : 0) +
                         (texCoordsSingleBMP[f][k][1] > face.tLo ? 2 : 0);
        face.corner[high] = v;
    }
    return face;
}

/// The point of the face's plane at image position (s, t), also outside the face's rectangle:
/// the face is an affine image of its rectangle, as the quad's interpolation draws it.
Vector3d pointAt(const CrossFace& face, double s, double t) {
    const double a = (s - face.sLo) / (face.sHi - face.sLo);
    const double b = (t - face.tLo) / (face.tHi - face.tLo);
    const Vector3d& c00 = face.corner[0];
    const Vector3d& c10 = face.corner[1];
    const Vector3d& c01 = face.corner[2];
    return Vector3d(c00.x + a * (c10.x - c00.x) + b * (c01.x - c00.x),
                    c00.y + a * (c10.y - c00.y) + b * (c01.y - c00.y),
                    c00.z + a * (c10.z - c00.z) + b * (c01.z - c00.z));
}

/// Distance in the image from (s, t) to the face's rectangle (0 inside it).
double distanceTo(const CrossFace& face, double s, double t) {
    const double ds = std::max({face.sLo - s, 0.0, s - face.sHi});
    const double dt = std::max({face.tLo - t, 0.0, t - face.tHi});
    return std::max(ds, dt);
}

void paint(RGBpixmap& image) {
    CrossFace faces[CROSS_FACES];
    for (int f = 0; f < CROSS_FACES; ++f) {
        faces[f] = crossFace(f);
    }
    // A wall of the unit box spans a quarter of the image and a right angle of view.
    const double texelAngle = (PI / 2.0) / (IMAGE_SIZE / 4.0);

    for (int row = 0; row < IMAGE_SIZE; ++row) {
        // Row 0 is the bottom of the image, texture coordinate t = 0.
        const double t = (row + 0.5) / IMAGE_SIZE;
        for (int col = 0; col < IMAGE_SIZE; ++col) {
            const double s = (col + 0.5) / IMAGE_SIZE;
            // The unused corner squares continue the nearest face, so that texture filtering at
            // a face's edge blends in colours that belong there.
            int nearest = 0;
            for (int f = 1; f < CROSS_FACES; ++f) {
                if (distanceTo(faces[f], s, t) < distanceTo(faces[nearest], s, t)) {
                    nearest = f;
                }
            }
            Vector3d direction = pointAt(faces[nearest], s, t);
            direction.normalize();
            const Color c = skyColor(direction, texelAngle);

            unsigned char* pixel = image.pixels + 3 * (row * IMAGE_SIZE + col);
            pixel[0] = static_cast<unsigned char>(std::lround(255.0 * std::clamp(c.r, 0.0, 1.0)));
            pixel[1] = static_cast<unsigned char>(std::lround(255.0 * std::clamp(c.g, 0.0, 1.0)));
            pixel[2] = static_cast<unsigned char>(std::lround(255.0 * std::clamp(c.b, 0.0, 1.0)));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: " << argv[0] << " <output.bmp>" << std::endl;
        return 1;
    }
    // The pixels stay ours: the pixmap only lends them to its writer and gives them back before
    // it is destroyed, so it never releases memory that it did not allocate.
    std::vector<unsigned char> pixels(3 * IMAGE_SIZE * IMAGE_SIZE);
    RGBpixmap image;
    image.rows = IMAGE_SIZE;
    image.columns = IMAGE_SIZE;
    image.pixels = pixels.data();
    paint(image);
    const bool written = image.writeBMPFile(argv[1]);
    image.pixels = nullptr;
    image.rows = 0;
    image.columns = 0;
    return written ? 0 : 1;
}
