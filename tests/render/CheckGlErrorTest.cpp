#include "render/GlErrors.h"

#include "support/GlContext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CheckGlErrorTest : public testsupport::GlTest {};

TEST_F(CheckGlErrorTest, NoPendingErrorWritesNothing) {
    testing::internal::CaptureStderr();
    checkGLerror("After display");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Each real OpenGL error, raised in a live context, is listed under the checkpoint.
TEST_F(CheckGlErrorTest, ListsRealOpenGLErrors) {
    const struct {
        void (*raise)();
        const char* message;
    } cases[] = {
        {[] { glEnable(0x7FFF); }, "Invalid enumerated type as argument."},
        {[] { glLineWidth(-1.0f); }, "Argument out of range."},
        {[] { glEnd(); }, "Invalid operation for current state."},
        {[] {
             glMatrixMode(GL_MODELVIEW);
             // GL promises a model-view stack of only 32 matrices, so a hundred pushes are meant
             // to overrun it. A push past the limit leaves the stack as it is.
             for (int i = 0; i < 100; ++i) {
                 glPushMatrix();
             }
         },
         "Stack overflow."},
        {[] {
             // Popping the last matrix of a stack is an error and leaves it in place. Model-view
             // is selected again because the clean-up pops below act on the current stack.
             glMatrixMode(GL_PROJECTION);
             glPopMatrix();
             glMatrixMode(GL_MODELVIEW);
         },
         "Stack underflow."},
    };
    for (const auto& c : cases) {
        c.raise();
        testing::internal::CaptureStderr();
        checkGLerror("Set up texture");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("OpenGL error detected: At checkpoint Set up texture\n    ") + c.message +
                      "\n");
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the check drains the queue";
    }
    // Undo the pushes of the overflow case.
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    // The depth counts the bottom matrix, which cannot be popped: a depth of 32 takes 31 pops.
    for (int i = 1; i < depth; ++i) {
        glPopMatrix();
    }
    testsupport::clearGlErrors();
}

// Mesa keeps a single error flag, so several pending errors are fed through the error source.
std::vector<unsigned> queue;
unsigned nextFromQueue() {
    if (queue.empty()) {
        return GL_NO_ERROR;
    }
    const unsigned code = queue.front();
    queue.erase(queue.begin());
    return code;
}

// The code without a message is printed in decimal, 0x0506 being 5 * 256 + 6 = 1286, and must not
// stop the error after it from being listed. An empty queue must not even write the checkpoint
// line.
TEST(ReportGlErrorsTest, OneCheckpointLineThenOneIndentedLinePerErrorInOrder) {
    const struct {
        std::vector<unsigned> codes;
        std::string expected;
    } cases[] = {
        {{GL_INVALID_ENUM, GL_INVALID_OPERATION},
         "OpenGL error detected: At checkpoint After display\n"
         "    Invalid enumerated type as argument.\n"
         "    Invalid operation for current state.\n"},
        {{GL_OUT_OF_MEMORY, 0x0506, GL_STACK_OVERFLOW},
         "OpenGL error detected: At checkpoint After display\n"
         "    Out of memory.\n"
         "    Unknown error code: 1286\n"
         "    Stack overflow.\n"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        queue = c.codes;
        testing::internal::CaptureStderr();
        reportGLerrors("After display", nextFromQueue);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
        EXPECT_TRUE(queue.empty());
    }
}

TEST(ReportGlErrorsTest, ADriverThatNeverStopsReportingDoesNotHangTheCheck) {
    testing::internal::CaptureStderr();
    reportGLerrors("After display", [] { return static_cast<unsigned>(GL_INVALID_VALUE); });
    const std::string out = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the very start. How many error lines
    // follow is left open.
    EXPECT_EQ(out.rfind("OpenGL error detected: At checkpoint After display\n", 0), 0u);
}

} // namespace
