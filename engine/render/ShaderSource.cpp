/*
 * Supplies the GLSL text for four vertex and fragment pairs: lit meshes, dynamic geometry, the sky
 * and the UI. Header gives the version line, which must come before a body. The outputs of a
 * vertex body must match its partner's inputs in name and type, and the attribute locations must
 * match the vertex layout set up for drawing.
 */
#include "engine/render/ShaderSource.h"

namespace engine {

std::string ShaderSource::Header(bool es) {
    // GLSL ES has no default float precision in fragment shaders, so the ES header sets one;
    // without it the fragment bodies would not compile.
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

const char* ShaderSource::LitVertex() {
    // The model and normal matrices come in as column attributes, not uniforms, so they can differ
    // per instance within one draw call.
    return R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec3 a_normal0;
layout(location = 8) in vec3 a_normal1;
layout(location = 9) in vec3 a_normal2;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
    v_uv = a_uv;
    gl_Position = u_viewProjection * (model * vec4(a_position, 1.0));
}
)";
}

const char* ShaderSource::LitFragment() {
    // Ambient follows the normal's height: n.y of 1 gives the sky colour, -1 the ground colour and
    // 0 an even mix. Emission is added after the light, so it shows in the dark.
    return R"(
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
uniform int u_lit;
uniform int u_textured;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 base = u_color;
    if (u_textured == 1) base *= texture(u_texture, v_uv);
    vec3 light = vec3(1.0);
    if (u_lit == 1) {
        vec3 n = normalize(v_normal);
        vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
        light = ambient + u_lightColor * max(dot(n, u_toLight), 0.0);
    }
    o_color = vec4(base.rgb * light + u_emission, base.a);
}
)";
}

const char* ShaderSource::DynamicVertex() {
    return R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_viewProjection;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";
}

const char* ShaderSource::DynamicFragment() {
    // Shading 2 draws a soft disc from the uv: full alpha up to radius 0.55, fading to none at 1,
    // so the quad's corners vanish.
    return R"(
in vec4 v_color;
in vec2 v_uv;
uniform int u_shading;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = v_color;
    if (u_shading == 1) {
        c *= texture(u_texture, v_uv);
    } else if (u_shading == 2) {
        float r = length(v_uv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, r);
    }
    if (c.a <= 0.002) discard;
    o_color = c;
}
)";
}

const char* ShaderSource::SkyVertex() {
    // Needs no vertex attributes: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), one triangle
    // that covers the screen. With z equal to w it lies at the far plane; v_height runs from 0 at
    // the bottom edge to 1 at the top.
    return R"(
out float v_height;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_height = corner.y;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";
}

const char* ShaderSource::SkyFragment() {
    return R"(
in float v_height;
uniform vec3 u_top;
uniform vec3 u_bottom;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = vec4(mix(u_bottom, u_top, clamp(v_height, 0.0, 1.0)), 1.0);
}
)";
}

const char* ShaderSource::UiVertex() {
    return R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_transform;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_transform * vec4(a_position, 1.0);
}
)";
}

// Alpha-only textures arrive swizzled to (1, 1, 1, coverage), and no texture is plain white.
const char* ShaderSource::UiFragment() {
    return R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = v_color * texture(u_texture, v_uv);
}
)";
}

} // namespace engine
