#pragma once
// The WebGL2 backend's one shader program: GL's fixed-function vertex lighting (up to eight
// lights, directional or positional with attenuation and spot cones, the specular highlight
// with a viewer at infinity, normals renormalised on request), the texture environment's
// modulate, decal and replace, and the current colour where lighting is off.

#include <GLES3/gl3.h>

/// Where the program's attributes are bound.
enum ShadingAttribute : GLuint { ATTR_POSITION = 0, ATTR_NORMAL = 1, ATTR_TEXCOORD = 2, ATTR_COLOR = 3 };

/// Vectors a light takes in the light table (u_lights): ambient, diffuse, specular, eye
/// position, eye spot direction with the spot exponent, (cutoff cosine, constant, linear,
/// quadratic attenuation).
constexpr int LIGHT_VECTORS = 6;
/// Lights the program lights with.
constexpr int MAX_LIGHTS = 8;
/// Vectors of the material table (u_material): ambient, diffuse, specular, emission,
/// (shininess, 0, 0, 0).
constexpr int MATERIAL_VECTORS = 5;

/// The program and its uniforms' places.
struct Shading {
    GLuint program = 0;
    GLint modelView = -1;     ///< mat4
    GLint projection = -1;    ///< mat4
    GLint normals = -1;       ///< mat3, the normal matrix
    GLint textureMatrix = -1; ///< mat4
    GLint lights = -1;        ///< vec4[MAX_LIGHTS * LIGHT_VECTORS]
    GLint material = -1;      ///< vec4[MATERIAL_VECTORS]
    GLint sceneAmbient = -1;  ///< vec4
    GLint switches = -1;      ///< ivec4: lighting, lights on (bits), normalise, texture mode (0 none)
    GLint sampler = -1;       ///< sampler2D
};

/// Compiles and links the program; false (and why on standard error) when the context refuses it.
bool buildShading(Shading& shading);
