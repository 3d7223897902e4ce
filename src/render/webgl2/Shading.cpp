/*
 * Compiles and links the program that stands in for GL's fixed-function lighting and texturing,
 * and records where its uniforms live. buildShading runs compiled once for each of the two
 * sources, links the results, then fills the Shading it was given and leaves the program in use.
 * The vertex shader does the matrix work and the lighting for each vertex, and the fragment shader
 * mixes the interpolated colour with the texture. Both read u_switches, so one program serves lit,
 * unlit, textured and plain draws. A GL context must be current before buildShading is called.
 */
#include "render/webgl2/Shading.h"

#include <cstdio>

namespace {
const char* const VERTEX_SHADER = R"(#version 300 es
precision highp float;
precision highp int;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_texCoord;
layout(location = 3) in vec4 a_color;
uniform mat4 u_modelView;
uniform mat4 u_projection;
uniform mat3 u_normals;
uniform mat4 u_textureMatrix;
uniform vec4 u_lights[48];
uniform vec4 u_material[5];
uniform vec4 u_sceneAmbient;
uniform ivec4 u_switches;
out vec4 v_color;
out vec2 v_texCoord;

// One light's share of the colour at eye position p with eye normal n, as GL sums it.
vec3 lightShare(int i, vec3 p, vec3 n) {
    vec4 position = u_lights[i * 6 + 3];
    vec4 spot = u_lights[i * 6 + 4];
    vec4 factors = u_lights[i * 6 + 5];
    vec3 toLight;
    float attenuation = 1.0;
    if (position.w != 0.0) {
        vec3 d = position.xyz - p;
        float distance = length(d);
        toLight = d / distance;
        attenuation = 1.0 / (factors.y + factors.z * distance + factors.w * distance * distance);
    } else {
        toLight = normalize(position.xyz);
    }
    if (factors.x > -1.5) {
        float cone = dot(-toLight, normalize(spot.xyz));
        attenuation *= cone < factors.x ? 0.0 : pow(max(cone, 0.0), spot.w);
    }
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 share = u_lights[i * 6].rgb * u_material[0].rgb + diffuse * u_lights[i * 6 + 1].rgb * u_material[1].rgb;
    if (diffuse > 0.0) {
        float facing = max(dot(n, normalize(toLight + vec3(0.0, 0.0, 1.0))), 0.0);
        float highlight = u_material[4].x == 0.0 ? 1.0 : pow(facing, u_material[4].x);
        share += highlight * u_lights[i * 6 + 2].rgb * u_material[2].rgb;
    }
    return attenuation * share;
}

void main() {
    vec4 eye = u_modelView * vec4(a_position, 1.0);
    gl_Position = u_projection * eye;
    gl_PointSize = 1.0;
    vec4 t = u_textureMatrix * vec4(a_texCoord, 0.0, 1.0);
    v_texCoord = t.xy / t.w;
    if (u_switches.x == 0) {
        v_color = a_color;
        return;
    }
    vec3 n = u_normals * a_normal;
    if (u_switches.z != 0) {
        n = normalize(n);
    }
    vec3 p = eye.xyz / eye.w;
    vec3 color = u_material[3].rgb + u_sceneAmbient.rgb * u_material[0].rgb;
    for (int i = 0; i < 8; ++i) {
        if ((u_switches.y & (1 << i)) != 0) {
            color += lightShare(i, p, n);
        }
    }
    v_color = clamp(vec4(color, u_material[1].a), 0.0, 1.0);
}
)";

// With texture mode 0 the shader returns before it samples, so the texture left bound has no
// effect on untextured draws. In every mode the alpha comes from v_color, never from the texture.
const char* const FRAGMENT_SHADER = R"(#version 300 es
precision highp float;
precision highp int;
uniform ivec4 u_switches;
uniform sampler2D u_sampler;
in vec4 v_color;
in vec2 v_texCoord;
out vec4 fragment;
void main() {
    if (u_switches.w == 0) {
        fragment = v_color;
        return;
    }
    vec3 texel = texture(u_sampler, v_texCoord).rgb;
    // 1 modulate, 2 decal, 3 replace; an RGB texture's alpha is 1, so decal and replace agree.
    fragment = u_switches.w == 1 ? vec4(v_color.rgb * texel, v_color.a) : vec4(texel, v_color.a);
}
)";

// Returns 0 on failure, which GL never gives as the name of a shader it created, so the caller can
// test the result alone. The log is cut to fit 1024 bytes with its terminator.
GLuint compiled(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[1024] = "";
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        std::fprintf(stderr, "Error: the WebGL2 %s shader does not compile: %s\n",
                     kind == GL_VERTEX_SHADER ? "vertex" : "fragment", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

// Both shaders are compiled before either result is tested, so one run reports the errors of both.
// The shading argument is written only once the link has succeeded; after a false return it holds
// what it held before.
bool buildShading(Shading& shading) {
    const GLuint vertex = compiled(GL_VERTEX_SHADER, VERTEX_SHADER);
    const GLuint fragment = compiled(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (vertex == 0 || fragment == 0) {
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and lives on until the program lets go
    // of it, so the link status below is unaffected.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[1024] = "";
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        std::fprintf(stderr, "Error: the WebGL2 shader program does not link: %s\n", text);
        return false;
    }
    shading.program = program;
    shading.modelView = glGetUniformLocation(program, "u_modelView");
    shading.projection = glGetUniformLocation(program, "u_projection");
    shading.normals = glGetUniformLocation(program, "u_normals");
    shading.textureMatrix = glGetUniformLocation(program, "u_textureMatrix");
    shading.lights = glGetUniformLocation(program, "u_lights");
    shading.material = glGetUniformLocation(program, "u_material");
    shading.sceneAmbient = glGetUniformLocation(program, "u_sceneAmbient");
    shading.switches = glGetUniformLocation(program, "u_switches");
    shading.sampler = glGetUniformLocation(program, "u_sampler");
    // glUniform calls act on the program in use, so this must come before the sampler is set. The
    // program stays in use afterwards, and the uniform uploads made at each draw depend on that.
    glUseProgram(program);
    // The sampler takes the number of a texture unit, not a texture name: unit 0 is the one GL has
    // active at the start.
    glUniform1i(shading.sampler, 0);
    return true;
}
