// Prints the width in pixels of a line set in one of GLUT's bitmap fonts, as the overlay measures
// it, for the whole-program tests that check where a line of the overlay ends.
// Usage: text_width FONT TEXT, FONT one of 9x15, helvetica10, helvetica12, helvetica18.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Usage: %s FONT TEXT\n", argv[0]);
        return 1;
    }
    const struct {
        const char* name;
        void* font;
    } fonts[] = {{"9x15", GLUT_BITMAP_9_BY_15},
                 {"helvetica10", GLUT_BITMAP_HELVETICA_10},
                 {"helvetica12", GLUT_BITMAP_HELVETICA_12},
                 {"helvetica18", GLUT_BITMAP_HELVETICA_18}};
    for (const auto& f : fonts) {
        if (std::strcmp(argv[1], f.name) == 0) {
            std::printf("%d\n", glutBitmapLength(f.font, reinterpret_cast<const unsigned char*>(argv[2])));
            return 0;
        }
    }
    std::fprintf(stderr, "Unknown font %s\n", argv[1]);
    return 1;
}
