// Which way of sending fixed geometry costs least on this OpenGL: the same lit sphere (25 slices
// and stacks, like every sphere the program draws) sent 24 times a frame, in a 64 x 48 window so
// that filling costs next to nothing, by each method in turn over several interleaved rounds:
//   glut        glutSolidSphere each time (tessellated anew on every call)
//   immediate   precomputed vertices sent with glBegin / glNormal / glVertex / glEnd
//   arrays      precomputed client-side vertex arrays, glDrawElements
//   buffer      the same arrays in buffer objects (GL_STATIC_DRAW), glDrawElements
//   list        glutSolidSphere compiled once into a display list, glCallList
// Prints per method the median over the rounds of the process's CPU time per frame, in ms.
//
// Usage: nimbrel_geometry_probe [--frames N] [--rounds R]

#define GL_GLEXT_PROTOTYPES 1
#include <GL/freeglut.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int DIVISIONS = 25;
constexpr double RADIUS = 100.0;
/// Spheres per frame: about the obstacles, the balloon and their shadows.
constexpr int SPHERES = 24;
constexpr int METHODS = 5;
const char* const NAMES[METHODS] = {"glut", "immediate", "arrays", "buffer", "list"};

std::vector<GLfloat> positions;
std::vector<GLfloat> normals;
std::vector<GLuint> indices;
GLuint buffers[3];
GLuint list;

double processSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// A sphere of stacks and slices as indexed triangles, with as many vertices as GLUT's.
void tessellate() {
    for (int i = 0; i <= DIVISIONS; ++i) {
        const double phi = M_PI * i / DIVISIONS;
        for (int j = 0; j <= DIVISIONS; ++j) {
            const double theta = 2.0 * M_PI * j / DIVISIONS;
            const double n[3] = {std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta),
                                 std::cos(phi)};
            for (double c : n) {
                normals.push_back(static_cast<GLfloat>(c));
                positions.push_back(static_cast<GLfloat>(RADIUS * c));
            }
        }
    }
    for (int i = 0; i < DIVISIONS; ++i) {
        for (int j = 0; j < DIVISIONS; ++j) {
            const GLuint a = i * (DIVISIONS + 1) + j, b = a + DIVISIONS + 1;
            for (GLuint k : {a, b, a + 1, a + 1, b, b + 1}) {
                indices.push_back(k);
            }
        }
    }
}

void setUp() {
    tessellate();
    glGenBuffers(3, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, positions.size() * sizeof(GLfloat), positions.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, normals.size() * sizeof(GLfloat), normals.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glutSolidSphere(RADIUS, DIVISIONS, DIVISIONS);
    glEndList();

    // Lit as the program's spheres are: three lights, two of them fading points, culling on.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    const GLfloat white[4] = {1, 1, 1, 1};
    for (GLenum light : {GL_LIGHT1, GL_LIGHT2, GL_LIGHT3}) {
        glLightfv(light, GL_DIFFUSE, white);
        glLightfv(light, GL_SPECULAR, white);
        glEnable(light);
    }
    glLightf(GL_LIGHT2, GL_QUADRATIC_ATTENUATION, 0.001f);
    glLightf(GL_LIGHT3, GL_QUADRATIC_ATTENUATION, 0.0005f);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-1000, 1000, -750, 750, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
}

void drawElements(bool fromBuffers) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    if (fromBuffers) {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glVertexPointer(3, GL_FLOAT, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glNormalPointer(GL_FLOAT, 0, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        glVertexPointer(3, GL_FLOAT, 0, positions.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void drawSphere(int method) {
    switch (method) {
    case 0: glutSolidSphere(RADIUS, DIVISIONS, DIVISIONS); break;
    case 1:
        glBegin(GL_TRIANGLES);
        for (GLuint k : indices) {
            glNormal3fv(&normals[3 * k]);
            glVertex3fv(&positions[3 * k]);
        }
        glEnd();
        break;
    case 2: drawElements(false); break;
    case 3: drawElements(true); break;
    default: glCallList(list);
    }
}

double frameCost(int method, int frames) {
    const double start = processSeconds();
    for (int f = 0; f < frames; ++f) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int s = 0; s < SPHERES; ++s) {
            glLoadIdentity();
            glTranslatef(-800.0f + 70.0f * s, 40.0f * (s % 5) - 100.0f, 0.0f);
            drawSphere(method);
        }
        glutSwapBuffers();
    }
    glFinish();
    return 1000.0 * (processSeconds() - start) / frames;
}

} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    int frames = 300;
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0) {
            frames = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--rounds") == 0) {
            rounds = std::atoi(argv[i + 1]);
        }
    }
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(64, 48);
    glutCreateWindow("Nimbrel geometry probe");
    setUp();
    std::vector<double> costs[METHODS];
    for (int r = 0; r < rounds; ++r) {
        for (int m = 0; m < METHODS; ++m) {
            costs[m].push_back(frameCost(m, frames));
        }
    }
    for (int m = 0; m < METHODS; ++m) {
        std::sort(costs[m].begin(), costs[m].end());
        std::printf("%-10s process_cpu_ms %.3f\n", NAMES[m], costs[m][costs[m].size() / 2]);
    }
    return 0;
}
