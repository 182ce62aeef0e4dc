#pragma once
// The GL backend: programs with their uniform locations, lazy uploads of
// meshes and textures into GpuSlots, render targets (offscreen picture,
// camera textures, cube faces, effect buffers, the shadow map) and the
// state a material asks for. Needs a current GL 3.3 core / GLES 3.0 context.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Shaders.h"

namespace wk {

struct GlProgram {
    std::string name;
    unsigned id = 0;
    std::unordered_map<std::string, int> locations;
    int Location(const std::string& uniform);
};

// A framebuffer to draw into; fbo 0 is the window.
struct GlTarget {
    unsigned fbo = 0;
    unsigned color = 0;  // texture (effect buffers, offscreen picture)
    unsigned depth = 0;  // renderbuffer
    int width = 0;
    int height = 0;
};

class GlDevice {
public:
    ~GlDevice();
    // False with the failing shader's name and the GL info log.
    bool Initialize(bool gles, std::string* error);
    bool AddProgram(const gl::ShaderSource& source, std::string* error);
    // nullptr for an unknown name. Built-in programs are compiled here, on
    // their first use (a program that does not compile is logged once and
    // counts as unknown).
    GlProgram* Program(const std::string& name);
    void RemoveProgram(const std::string& name);
    // Removes the twins that ApplyMaterial may pick for this shader name.
    void RemoveTwins(const std::string& name);
    std::string Version() const;

    // Uploads the mesh when it changed; binds its vertex array. Returns the
    // first index offset (bytes) and count of a submesh through `first`/`count`.
    bool BindMesh(const Mesh& mesh, int submesh, size_t* firstByte, int* count);
    // Texture name for sampling; white (or magenta when missing) fallbacks.
    unsigned TextureId(const Texture* texture);
    unsigned WhiteTexture() const { return white_; }
    // Binds the material's program (its "+Shadows" twin when `shadows` and
    // its "+Plain" twin without a main texture, where they exist), state and
    // properties; nullptr (logged once per shader name) when the shader does
    // not exist.
    GlProgram* ApplyMaterial(const Material& material, bool shadows = false, bool vertexLight = false);
    void SetBlend(BlendMode blend);
    void SetCull(CullMode cull, bool mirrored);

    // Render targets.
    bool ResizeTarget(GlTarget& target, int width, int height, bool withColorTexture);
    void DeleteTarget(GlTarget& target);
    // The framebuffer of a camera's target texture (face 0-5 of a cube).
    bool BindRenderTexture(RenderTexture& texture, int face, int* width, int* height);
    bool EnsureShadowMap(int size);
    unsigned shadowMap() const { return shadowTexture_; }
    unsigned shadowFbo() const { return shadowFbo_; }
    int shadowSize() const { return shadowSize_; }

    // Draws the full-screen triangle with the bound program.
    void DrawFullScreen();
    // Interface vertices: x, y, u, v, rgba8 per vertex; triangles.
    void DrawInterfaceVertices(const void* data, int vertexCount);

    const std::shared_ptr<bool>& alive() const { return alive_; }
    bool gles() const { return gles_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool gles_ = false;
    std::unordered_map<std::string, GlProgram> programs_;
    std::unordered_map<std::string, gl::ShaderSource> uncompiled_;  // built-ins not used yet
    std::unordered_map<std::string, bool> missingShaderLogged_;
    unsigned white_ = 0, magenta_ = 0, blackCube_ = 0, emptyVao_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0;
    unsigned shadowTexture_ = 0, shadowFbo_ = 0;
    int shadowSize_ = 0;
    unsigned dummyShadow_ = 0;
};

}  // namespace wk
