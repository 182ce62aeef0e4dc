/*
 * Holds the GLSL bodies of the built-in programs and builds the table that names them. A body
 * carries no version line; ShaderHeader supplies it, and each table entry adds the defines that
 * select a variant of a shared body. Twins are separate entries whose names end in +Shadows or
 * +Vertex, then +Plain, and GlDevice finds them by that exact name, so a suffix and its define
 * have to change together. A vertex body's outputs must match the inputs of the fragment bodies it
 * is paired with, including the flat qualifier that FLAT switches on in both.
 */
#include "engine/render/gl/Shaders.h"

namespace wk::gl {
namespace {

// FLAT programs draw meshes with flat faces (see Mesh::flatFaces): each
// face takes its colour, and its light where the vertices light it, from
// its last vertex.
const char* kMeshVertex = R"(
#ifdef FLAT
#define FACE flat
#else
#define FACE
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
uniform vec4 _MainTex_ST;
uniform vec3 uCameraPos;
uniform float uFogDensity;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
FACE out vec4 vColor;
out vec4 vShadow;
out float vFog;
#ifdef VERTEX_LIGHT
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec4 _Color;
#ifdef PLAIN
// The lit colour of either side, before the fog.
FACE out vec4 vFront;
FACE out vec3 vBack;
#else
FACE out vec3 vLight;
FACE out vec3 vLightBack;
#endif
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Fog changes slowly across a face: per vertex is enough.
    vFog = exp(-uFogDensity * length(world.xyz - uCameraPos));
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * _MainTex_ST.zw + _MainTex_ST.xy;
    vColor = aColor;
#ifdef VERTEX_LIGHT
    // Both sides: faces drawn double-sided light the side that is seen.
    float diffuse = dot(normalize(uNormalMatrix * aNormal), -uSunDir);
    vec3 front = uAmbient + uSunColor * max(diffuse, 0.0);
    vec3 back = uAmbient + uSunColor * max(-diffuse, 0.0);
#ifdef PLAIN
    vec4 albedo = _Color * aColor;
    vFront = vec4(albedo.rgb * front, albedo.a);
    vBack = albedo.rgb * back;
#else
    vLight = front;
    vLightBack = back;
#endif
#endif
#ifdef SHADOWS
    vShadow = uShadowMatrix * world;
#else
    vShadow = vec4(0.0);
#endif
    gl_Position = uViewProj * world;
}
)";

// Ambient plus one sun, an optional shadow map, exponential fog by distance.
// Faces light flat unless SMOOTH, which reads the vertex normals. PLAIN
// twins serve materials without a main texture and sample none; VERTEX_LIGHT
// twins take the light from the vertices (with FLAT, each face's from its
// last vertex, which holds the face's normal: exactly the flat light).
const char* kLitFragment = R"(
#ifdef FLAT
#define FACE flat
#else
#define FACE
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
FACE in vec4 vColor;
in vec4 vShadow;
in float vFog;
#ifdef VERTEX_LIGHT
#ifdef PLAIN
FACE in vec4 vFront;
FACE in vec3 vBack;
#else
FACE in vec3 vLight;
FACE in vec3 vLightBack;
#endif
#endif
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
uniform float uShadowStrength;
uniform highp sampler2DShadow uShadowMap;
uniform vec4 uShadowTexels;
#ifdef REFLECTIVE
uniform samplerCube _Cube;
uniform float _Reflectivity;
#endif
// 3 x 3 filtered compares one texel apart weigh the 4 x 4 texels around
// the point (1 - f, 1, 1, f) along each axis; four filtered compares, each
// placed between a pair of those texels at the pair's share and weighted
// by its sum, give the same value for less than half the fetches.
float SunVisibility() {
#ifndef SHADOWS
    return 1.0;
#else
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w;
    // The view's own square of a map that may hold more (x0, y0, x1, y1 in
    // texels): outside it the sun is not hidden.
    vec2 size = vec2(textureSize(uShadowMap, 0));
    vec2 t = p.xy * size;
    if (t.x <= uShadowTexels.x || t.x >= uShadowTexels.z || t.y <= uShadowTexels.y || t.y >= uShadowTexels.w ||
        p.z >= 1.0)
        return 1.0;
    t -= 0.5;
    vec2 f = fract(t);
    vec2 i = t - f;
    vec2 wLow = 2.0 - f, wHigh = 1.0 + f;
    // Taps kept to the square's outer texel centres read its edge repeated.
    vec2 first = (uShadowTexels.xy + 0.5) / size, last = (uShadowTexels.zw - 0.5) / size;
    vec2 low = clamp((i - 0.5 + 1.0 / wLow) / size, first, last);
    vec2 high = clamp((i + 1.5 + f / wHigh) / size, first, last);
    float lit = wLow.x * wLow.y * textureLod(uShadowMap, vec3(low, p.z), 0.0) +
                wHigh.x * wLow.y * textureLod(uShadowMap, vec3(high.x, low.y, p.z), 0.0) +
                wLow.x * wHigh.y * textureLod(uShadowMap, vec3(low.x, high.y, p.z), 0.0) +
                wHigh.x * wHigh.y * textureLod(uShadowMap, vec3(high, p.z), 0.0);
    return mix(1.0 - uShadowStrength, 1.0, lit / 9.0);
#endif
}
void main() {
#if defined(VERTEX_LIGHT) && defined(PLAIN)
    fragColor = vec4(mix(uFogColor, gl_FrontFacing ? vFront.rgb : vBack, vFog), vFront.a);
    return;
#endif
    vec4 albedo = _Color * vColor;
#ifndef PLAIN
    albedo *= texture(_MainTex, vUv);
#endif
#if defined(VERTEX_LIGHT) && !defined(PLAIN)
    fragColor = vec4(mix(uFogColor, albedo.rgb * (gl_FrontFacing ? vLight : vLightBack), vFog), albedo.a);
    return;
#endif
#ifdef SMOOTH
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#else
    // The face's own normal, turned to the viewer: meshes may share
    // vertices between faces and still light flat.
    vec3 n = -normalize(cross(dFdx(vWorld), dFdy(vWorld)));
#endif
    float diffuse = max(dot(n, -uSunDir), 0.0);
    // Faces turned from the sun need no shadow lookup.
    if (diffuse > 0.0) diffuse *= SunVisibility();
    vec3 c = albedo.rgb * (uAmbient + uSunColor * diffuse);
#ifdef REFLECTIVE
    vec3 r = reflect(normalize(vWorld - uCameraPos), n);
    c = mix(c, texture(_Cube, r).rgb, _Reflectivity);
#endif
    fragColor = vec4(mix(uFogColor, c, vFog), albedo.a);
}
)";

// Unlit, ribbons and particles: tint x texture x vertex colour. Particles
// without a texture draw a soft disc; PLAIN twins sample no texture.
const char* kUnlitFragment = R"(
#ifdef FLAT
#define FACE flat
#else
#define FACE
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
FACE in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float uUseTexture;
void main() {
    vec4 c = _Color * vColor;
#ifdef PARTICLE
    if (uUseTexture > 0.5) c *= texture(_MainTex, vUv);
    else c.a *= smoothstep(1.0, 0.55, length(vUv * 2.0 - 1.0));
#elif !defined(PLAIN)
    c *= texture(_MainTex, vUv);
#endif
#ifdef ADDITIVE
    c.rgb *= c.a;
#endif
    fragColor = c;
}
)";

// One triangle that covers the screen, made from gl_VertexID without vertex attributes: ids 0, 1
// and 2 give (-1, -1), (3, -1) and (-1, 3), so vUv runs from 0 to 1 over the visible part. Setting
// z equal to w puts it at depth 1.0, the far plane, where a strict less-than test against a
// cleared buffer would reject it. vDir is a point on the far plane, and serves as a view direction
// only if uInvViewProj leaves out the camera's position. Programs that do not read vDir need not
// set that matrix.
const char* kFullScreenVertex = R"(
out vec2 vUv;
out vec3 vDir;
uniform mat4 uInvViewProj;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = w.xyz / w.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// A vertical gradient (bottom, horizon, top) with a glow around the sun.
const char* kSkyFragment = R"(
in vec2 vUv;
in vec3 vDir;
out vec4 fragColor;
uniform vec4 _SkyTop;
uniform vec4 _SkyHorizon;
uniform vec4 _SkyBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
    vec3 d = normalize(vDir);
    float up = 1.0 - min(abs(d.y) * 2.5, 1.0);
    up = 1.0 - up * up;
    vec3 c = mix(_SkyHorizon.rgb, d.y > 0.0 ? _SkyTop.rgb : _SkyBottom.rgb, up);
    // s^600 and s^12 by squaring: far cheaper than pow on software rasterizers.
    float s = max(dot(d, -uSunDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
    c += uSunColor * (s512 * s64 * s16 * s8 * 2.0 + s8 * s4 * 0.2);
    fragColor = vec4(c, 1.0);
}
)";

// Serves both ImageEffect/Copy and Upscale. Whether it blends neighbouring texels or takes the
// nearest depends on the filters of the bound texture, not on this code. Alpha is copied along.
const char* kCopyFragment = R"(
in vec2 vUv;
in vec3 vDir;
out vec4 fragColor;
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, vUv); }
)";

// Blurs along the line to the centre, more with distance from it. The
// image size arrives swapped on GL hosts (_iHeight holds the width), so the
// centre offsets, in pixels, divide by (_iHeight, _iWidth).
const char* kRadialBlurFragment = R"(
in vec2 vUv;
in vec3 vDir;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _BlurStrength;
uniform float _BlurWidth;
uniform float _iWidth;
uniform float _iHeight;
uniform float _iDeltaCenterX;
uniform float _iDeltaCenterY;
void main() {
    vec2 size = vec2(max(_iHeight, 1.0), max(_iWidth, 1.0));
    vec2 centre = vec2(0.5) + vec2(_iDeltaCenterX, _iDeltaCenterY) / size;
    vec2 dir = centre - vUv;
    float dist = length(dir);
    vec4 base = texture(_MainTex, vUv);
    vec4 sum = base;
    float steps[10] = float[](-0.08, -0.05, -0.03, -0.02, -0.01, 0.01, 0.02, 0.03, 0.05, 0.08);
    for (int i = 0; i < 10; i++) sum += texture(_MainTex, vUv + dir * steps[i] * _BlurWidth);
    sum /= 11.0;
    fragColor = mix(base, sum, clamp(dist * _BlurStrength, 0.0, 1.0));
}
)";

// Attribute locations match kMeshVertex, leaving out the normal at 1, so this program can draw a
// Mesh as well as the packed interface vertices; GlWarmUp relies on that. The z of the position is
// dropped: draw order alone decides what covers what.
const char* kInterfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition.xy, 0.0, 1.0);
}
)";

// Batches without a texture sample the white fallback, which leaves the vertex colour unchanged,
// so no plain twin is needed.
const char* kInterfaceFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, vUv) * vColor; }
)";

// Uses the uniform names of kMeshVertex, with uViewProj holding the light's matrix. The result is
// in clip space, -1 to 1, while kLitFragment reads vShadow as texture coordinates from 0 to 1.
// uShadowMatrix therefore needs the same transform followed by a half scale and offset: clip x = 0
// must arrive as 0.5.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// The rasterizer writes the depth, which is what the lit shaders compare against; the colour
// carries no information. Nothing is discarded, so a see-through texture still casts the shadow of
// its whole face.
const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

}  // namespace

// GLSL allows only comments and blanks before the version line, so this text goes ahead of the
// defines and the body.
std::string ShaderHeader(bool gles) {
    // ES fragment shaders have no default float precision and fail to compile without one. Shadow
    // samplers have none either, which is why kLitFragment marks uShadowMap highp itself.
    if (gles) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<ShaderSource>& BuiltInShaders() {
    static const std::vector<ShaderSource> shaders = [] {
        std::vector<ShaderSource> all;
        // Each entry picks FLAT or SMOOTH, not both: SMOOTH needs values interpolated between
        // vertices, which FLAT would turn off.
        const ShaderSource lit[] = {
            {"Lit", "#define FLAT\n", kMeshVertex, kLitFragment},
            {"Lit/Reflective", "#define FLAT\n#define REFLECTIVE\n", kMeshVertex, kLitFragment},
            {"Lit+Shadows", "#define FLAT\n#define SHADOWS\n", kMeshVertex, kLitFragment},
            {"Lit/Smooth", "#define SMOOTH\n", kMeshVertex, kLitFragment},
            {"Lit/Smooth+Shadows", "#define SMOOTH\n#define SHADOWS\n", kMeshVertex, kLitFragment},
            {"Lit/Reflective+Shadows", "#define FLAT\n#define REFLECTIVE\n#define SHADOWS\n", kMeshVertex, kLitFragment},
        };
        for (const ShaderSource& s : lit) {
            all.push_back(s);
            // The suffix goes last: "Lit+Shadows" yields "Lit+Shadows+Plain" with FLAT, SHADOWS
            // and PLAIN defined. Six entries become twelve.
            all.push_back({s.name + "+Plain", s.defines + "#define PLAIN\n", s.vertex, s.fragment});
        }
        for (const ShaderSource& s : lit) {
            // The VERTEX_LIGHT paths in kLitFragment return before the shadow lookup and the
            // reflection, so twins of the other entries would lose what sets them apart. Two names
            // pass, which gives four programs.
            if (s.name != "Lit" && s.name != "Lit/Smooth") continue;
            std::string defines = s.defines + "#define VERTEX_LIGHT\n";
            all.push_back({s.name + "+Vertex", defines, s.vertex, s.fragment});
            all.push_back({s.name + "+Vertex+Plain", defines + "#define PLAIN\n", s.vertex, s.fragment});
        }
        // These take no sunlight on surfaces, so they have no shadow or vertex-light twins. Unlit
        // and Unlit/Transparent compile the same source; only the material's blend and depth state
        // can tell them apart. Ribbons and particles leave out FLAT so that their colours fade
        // between vertices, and particles choose at run time through uUseTexture instead of a
        // plain twin.
        const ShaderSource rest[] = {
        {"Unlit", "#define FLAT\n", kMeshVertex, kUnlitFragment},
        {"Unlit+Plain", "#define FLAT\n#define PLAIN\n", kMeshVertex, kUnlitFragment},
        {"Unlit/Transparent", "#define FLAT\n", kMeshVertex, kUnlitFragment},
        {"Unlit/Transparent+Plain", "#define FLAT\n#define PLAIN\n", kMeshVertex, kUnlitFragment},
        {"Ribbon", "", kMeshVertex, kUnlitFragment},
        {"Particle/Alpha", "#define PARTICLE\n", kMeshVertex, kUnlitFragment},
        {"Particle/Additive", "#define PARTICLE\n#define ADDITIVE\n", kMeshVertex, kUnlitFragment},
        {"Sky", "", kFullScreenVertex, kSkyFragment},
        {"Interface", "", kInterfaceVertex, kInterfaceFragment},
        {"ImageEffect/Copy", "", kFullScreenVertex, kCopyFragment},
        // The render-scale stretch: a plain copy of a texture sampled
        // nearest (interpolated coordinates are far cheaper than texel
        // fetches by fragment position on software rasterizers).
        {"Upscale", "", kFullScreenVertex, kCopyFragment},
        {"ImageEffect/RadialBlur", "", kFullScreenVertex, kRadialBlurFragment},
        {"Shadow", "", kShadowVertex, kShadowFragment},
        };
        // Names have to stay unique across all the groups, since the device keeps its programs in
        // maps keyed by name.
        all.insert(all.end(), std::begin(rest), std::end(rest));
        return all;
    }();
    return shaders;
}

}  // namespace wk::gl
