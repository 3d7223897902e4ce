// The fill-rate floor of a frame: a GLUT window of the program's kind (double-buffered RGBA with
// depth and stencil) that clears all three buffers and fills a given number of full-window,
// textured (2048 x 2048, linear, decal), depth-tested layers per frame, and prints the rate.
//
// Usage: nimbrel_fill_probe [--size WxH] [--layers N] [--textured K] [--seconds S] [--hold]
// N may have a fraction: the last layer then covers that fraction of the window's height. Only
// the first K layers are textured (all by default); the others are smooth-shaded colour, the kind
// of fragment that the lit board and spheres produce.
// With --hold it shows one grey frame and waits to be ended (the start-up floor).

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

/// Side of the probe's texture, texels: the size the sky image is rounded to.
constexpr int TEXTURE_SIDE = 2048;
/// Seconds drawn before the count starts.
constexpr double WARMUP_SECONDS = 0.3;

int width = 800;
int height = 600;
double layers = 3.0;
int textured = -1;
double seconds = 3.0;
bool hold = false;

double startTime = 0.0;
double countStart = -1.0;
long frames = 0;

double now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void makeTexture() {
    std::vector<unsigned char> texels(3ul * TEXTURE_SIDE * TEXTURE_SIDE);
    unsigned state = 12345;
    for (unsigned char& t : texels) {
        state = state * 1664525u + 1013904223u;
        t = static_cast<unsigned char>(state >> 24);
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, TEXTURE_SIDE, TEXTURE_SIDE, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 texels.data());
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
}

void displayFn() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (hold) {
        glutSwapBuffers();
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Each layer shows a quarter of the texture across the window, about as magnified as a face
    // of the sky box, shifted a little so that the layers sample different texels.
    for (int l = 0; l < layers; ++l) {
        if (textured < 0 || l < textured)
            glEnable(GL_TEXTURE_2D);
        else
            glDisable(GL_TEXTURE_2D);
        const float s = 0.1f * l;
        const float cover = layers - l < 1.0 ? static_cast<float>(layers - l) : 1.0f;
        const float top = -1.0f + 2.0f * cover;
        glBegin(GL_QUADS);
        glColor3f(0.3f, 0.3f, 0.3f);
        glTexCoord2f(s, 0.0f);
        glVertex3f(-1.0f, -1.0f, 0.0f);
        glColor3f(0.5f, 0.4f, 0.3f);
        glTexCoord2f(s + 0.25f, 0.0f);
        glVertex3f(1.0f, -1.0f, 0.0f);
        glColor3f(0.6f, 0.6f, 0.6f);
        glTexCoord2f(s + 0.25f, 0.25f * cover);
        glVertex3f(1.0f, top, 0.0f);
        glColor3f(0.4f, 0.5f, 0.6f);
        glTexCoord2f(s, 0.25f * cover);
        glVertex3f(-1.0f, top, 0.0f);
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    glutSwapBuffers();

    const double t = now();
    if (countStart < 0) {
        if (t - startTime >= WARMUP_SECONDS)
            countStart = t;
        return;
    }
    ++frames;
    if (t - countStart >= seconds) {
        const double fps = frames / (t - countStart);
        std::printf("fps %.3f frame_ms %.3f size %dx%d layers %.2f\n", fps, 1000.0 / fps, width, height,
                    layers);
        std::fflush(stdout);
        std::exit(0);
    }
}

void idleFn() {
    if (!hold)
        glutPostRedisplay();
}

void keyboardFn(unsigned char key, int, int) {
    if (key == 'q' || key == 27)
        std::exit(0);
}

bool parseArgs(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
                return false;
        } else if (std::strcmp(argv[i], "--layers") == 0 && hasValue) {
            layers = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--textured") == 0 && hasValue) {
            textured = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--hold") == 0) {
            hold = true;
        } else {
            return false;
        }
    }
    return layers >= 0 && seconds > 0;
}

} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    if (!parseArgs(argc, argv)) {
        std::fprintf(stderr, "Usage: %s [--size WxH] [--layers N] [--textured K] [--seconds S] [--hold]\n",
                     argv[0]);
        return 1;
    }
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    glutCreateWindow("Nimbrel fill probe");
    glClearColor(hold ? 0.5f : 0.0f, hold ? 0.5f : 0.0f, hold ? 0.5f : 0.0f, 1.0f);
    if (!hold)
        makeTexture();
    glutDisplayFunc(displayFn);
    glutIdleFunc(idleFn);
    glutKeyboardFunc(keyboardFn);
    startTime = now();
    glutMainLoop();
    return 0;
}
