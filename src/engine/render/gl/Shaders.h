#pragma once
// The built-in shaders in one GLSL dialect: each source is written against
// the header returned by ShaderHeader(), which is "#version 330 core" on
// desktop GL and "#version 300 es" with default precisions on GLES 3.0 /
// WebGL2. Mesh shaders read the attributes at locations 0 position,
// 1 normal, 2 texture coordinate, 3 colour. Material properties reach the
// shaders as uniforms of the same name ("_Color", "_MainTex", "_MainTex_ST"
// = offset xy and scale zw, "_Cube", "_BlurStrength", ...).
#include <string>
#include <vector>

namespace wk::gl {

struct ShaderSource {
    std::string name;
    std::string defines;  // extra lines after the header ("#define REFLECTIVE")
    const char* vertex;
    const char* fragment;
};

std::string ShaderHeader(bool gles);
// Every built-in shader: "Lit" (flat faces), "Lit/Smooth" (vertex normals),
// "Lit/Reflective", "Unlit", "Unlit/Transparent",
// "Sky", "Particle/Alpha", "Particle/Additive", "Ribbon", "Interface",
// "ImageEffect/Copy", "ImageEffect/RadialBlur", and the internal "Shadow"
// and "Upscale" (the render-scale stretch).
// A shader with a "+Shadows" twin (the three lit ones) uses the twin
// while a shadow map is drawn; the other never samples one. Each lit
// program and the two unlit ones also have a "+Plain" twin for materials
// without a main texture; "Lit" and "Lit/Smooth" have "+Vertex" (and
// "+Vertex+Plain") twins that light per vertex.
const std::vector<ShaderSource>& BuiltInShaders();

}  // namespace wk::gl
