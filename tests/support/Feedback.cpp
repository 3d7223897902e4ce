/*
 * Captures what a draw callback emits by running it in OpenGL's feedback mode, then reads the
 * resulting stream of floats token by token. feedbackBuffer does the recording and walkFeedback
 * the parsing; the callers pair them with a matching vertex size, 3 floats for counting and 11 for
 * polygons with texture coordinates. The feedback type and that size must agree, or the walk loses
 * its place in the stream. A GL context must be current before a capture starts.
 */
#include "support/Feedback.h"

#include <GL/freeglut.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

/// Floats per vertex of GL_3D_COLOR_TEXTURE in RGBA mode: window x, y, z; colour r, g, b, a;
/// texture s, t, r, q.
constexpr size_t COLOR_TEXTURE_FLOATS = 11;

/// Walks a feedback buffer of vertexFloats floats per vertex, hands each polygon (its first
/// float and its vertex count) to onPolygon and counts every item. With polygonsOnly, any other
/// item fails the test and ends the walk.
FeedbackCounts walkFeedback(const std::vector<GLfloat>& buf, size_t vertexFloats, bool polygonsOnly,
                            const std::function<void(const GLfloat*, size_t)>& onPolygon) {
    FeedbackCounts counts;
    size_t i = 0;
    while (i < buf.size()) {
        const auto token = static_cast<GLint>(buf[i++]);
        if (polygonsOnly && token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            return counts;
        }
        switch (token) {
        case GL_POLYGON_TOKEN: {
            // A polygon is its token, a vertex count stored as a float, then the vertices: a
            // triangle in GL_3D takes 1 + 1 + 3 * 3 = 11 floats, and i ends on the next token.
            const auto n = static_cast<size_t>(buf[i++]);
            ++counts.polygons;
            counts.polygonVertices += static_cast<int>(n);
            onPolygon(&buf[i], n);
            i += n * vertexFloats;
            break;
        }
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            ++counts.lines;
            i += 2 * vertexFloats;
            break;
        // Bitmaps and pixel rectangles carry one vertex, the raster position, so they count as
        // points.
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            ++counts.points;
            i += vertexFloats;
            break;
        case GL_PASS_THROUGH_TOKEN: i += 1; break;
        // An unknown item has no known length, so the next token cannot be found and the walk
        // stops.
        default: ADD_FAILURE() << "unknown feedback token " << token; return counts;
        }
    }
    return counts;
}

void unitQuad() {
    glBegin(GL_QUADS);
    glVertex3f(0, 0, 0);
    glVertex3f(1, 0, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(0, 1, 0);
    glEnd();
}

} // namespace

std::vector<GLfloat> feedbackBuffer(const std::function<void()>& draw, int bufferFloats, GLenum type) {
    std::vector<GLfloat> buffer(static_cast<size_t>(bufferFloats));
    glFeedbackBuffer(bufferFloats, type, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative value on overflow;
    // the buffer is then cut to nothing, so callers see no items beside the failed expectation.
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    buffer.resize(used > 0 ? static_cast<size_t>(used) : 0);
    return buffer;
}

FeedbackCounts countFeedback(const std::function<void()>& draw, int bufferFloats) {
    constexpr size_t VERTEX_FLOATS = 3; // GL_3D: x, y, z per vertex
    return walkFeedback(feedbackBuffer(draw, bufferFloats), VERTEX_FLOATS, false,
                        [](const GLfloat*, size_t) {});
}

std::vector<FeedbackPolygon> feedbackPolygons(const std::function<void()>& draw) {
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
    // Read before draw runs, since draw may change the matrices; its own transforms thus stay part
    // of the world position.
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);

    const std::vector<GLfloat> buf = feedbackBuffer(draw, FEEDBACK_FLOATS, GL_3D_COLOR_TEXTURE);
    std::vector<FeedbackPolygon> polygons;
    walkFeedback(buf, COLOR_TEXTURE_FLOATS, true, [&](const GLfloat* first, size_t n) {
        FeedbackPolygon polygon;
        for (const GLfloat* f = first; f < first + n * COLOR_TEXTURE_FLOATS; f += COLOR_TEXTURE_FLOATS) {
            FeedbackVertex v;
            v.window = Vector3d(f[0], f[1], f[2]);
            gluUnProject(f[0], f[1], f[2], modelView, projection, viewport, &v.world.x, &v.world.y,
                         &v.world.z);
            // Three window and four colour floats come first, so s and t are at 7 and 8.
            v.s = f[7];
            v.t = f[8];
            polygon.push_back(v);
        }
        polygons.push_back(polygon);
    });
    return polygons;
}

size_t polygonsPerQuad() { return feedbackPolygons(unitQuad).size(); }

size_t polygonsPerCube() {
    return feedbackPolygons([] { glutSolidCube(1.0); }).size();
}

} // namespace testsupport
