/*
 * Owns the GL side of rendering: it compiles shader programs on first use, uploads meshes and
 * textures when their version differs from the one last sent, and keeps framebuffers, the shadow
 * map and interface buffers. Initialize must succeed before anything is drawn. A draw then binds a
 * material and a mesh, and GL state left by one call carries over to the next. GL objects
 * belonging to assets hang on the asset's slot and share the device's alive flag, so they can tell
 * whether their context still exists.
 */
#include "engine/render/gl/GlDevice.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace wk {
namespace {

// One interleaved vertex of 36 bytes: 12 for position, 12 for normal, 8 for uv and 4 for colour.
// BindMesh describes these fields to GL as attributes 0 to 3 by their offsets, so a change of
// layout needs a matching change there.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};

// Clamps before scaling, so values outside 0 to 1 cannot wrap around, and adds a half to round to
// nearest: 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// GL objects die with their asset, unless the context is already gone.
struct GlMesh : GpuResource {
    std::shared_ptr<bool> alive;
    unsigned vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<size_t, int>> ranges;  // per submesh: first byte, index count
    ~GlMesh() override {
        if (!alive || !*alive) return;
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GlTexture : GpuResource {
    std::shared_ptr<bool> alive;
    unsigned id = 0, fbo = 0, depth = 0;
    ~GlTexture() override {
        if (!alive || !*alive) return;
        glDeleteTextures(1, &id);
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

// Returns the slot's resource if it has the right type and was made by this device, which is known
// by the shared flag being the same object. Otherwise it puts an empty one in its place,
// destroying the old. Setting uploadedVersion to 0 makes the caller upload again, since the new
// object holds no data.
template <class T>
T* Resource(GpuSlot& slot, const std::shared_ptr<bool>& alive) {
    auto* r = dynamic_cast<T*>(slot.resource.get());
    if (r && r->alive == alive) return r;
    auto fresh = std::make_unique<T>();
    fresh->alive = alive;
    r = fresh.get();
    slot.resource = std::move(fresh);
    slot.uploadedVersion = 0;
    return r;
}

unsigned SolidTexture(uint8_t r, uint8_t g, uint8_t b) {
    unsigned id = 0;
    uint8_t px[4] = {r, g, b, 255};
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // Only level 0 exists, and GL's default minifying filter expects mip levels; without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

// Returns 0 on failure, with the compiler's log in error if the caller passed one. The caller owns
// the shader it gets.
unsigned Compile(GLenum kind, const std::string& text, const std::string& name, std::string* error) {
    unsigned s = glCreateShader(kind);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        if (error)
            *error = "Shader '" + name + "' (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     ") does not compile: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Levels 1 and on of the bound 2D texture, made here from its pixels (top
// row first; GL's bottom row first is the same picture flipped, and so is
// each halved level). A software rasterizer makes them by drawing, with a
// shader compiled for every new pair of level sizes: far dearer than this.
void UploadMipLevels(const uint8_t* pixels, int width, int height) {
    std::vector<uint8_t> level, flipped;
    int w = width, h = height;
    // Runs until both sides are 1, so a 5x3 texture gets level 1 at 2x1 and level 2 at 1x1. GL
    // needs the whole chain for a mipmapping filter to work.
    for (int l = 1; w > 1 || h > 1; ++l) {
        // Takes the size of the level it reads, so it must come before w and h are halved. The
        // unflipped level is kept as the source of the next one.
        level = HalvedRgba(l == 1 ? pixels : level.data(), w, h);
        // The shorter side reaches 1 first and must stay there while the longer one goes on
        // halving.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        const size_t row = static_cast<size_t>(w) * 4;
        flipped.resize(level.size());
        for (int y = 0; y < h; ++y)
            std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row], &level[static_cast<size_t>(y) * row], row);
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    }
}

// Writes to the program in use, so p must be current. A uniform the shader lacks, or that the
// linker dropped, is skipped.
void SetColorUniform(GlProgram& p, const char* name, Color c) {
    int loc = p.Location(name);
    if (loc >= 0) glUniform4f(loc, c.r, c.g, c.b, c.a);
}

}  // namespace

// Remembers a location of -1 as well, so an absent uniform costs one query to the driver and not
// one for each draw.
int GlProgram::Location(const std::string& uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    int loc = glGetUniformLocation(id, uniform.c_str());
    locations[uniform] = loc;
    return loc;
}

// The context must still be current here. Names that are 0 are ignored by GL's delete calls. The
// flag is cleared at the end so that meshes and textures outliving the device leave GL alone in
// their own destructors.
GlDevice::~GlDevice() {
    if (!*alive_) return;
    for (auto& [name, p] : programs_) glDeleteProgram(p.id);
    unsigned textures[] = {white_, magenta_, blackCube_, shadowTexture_, dummyShadow_};
    glDeleteTextures(5, textures);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    *alive_ = false;
}

// Makes the fallback textures, the interface vertex layout and the fixed GL state. The version
// check comes first and applies to desktop contexts only, so a refusal leaves no GL objects
// behind.
bool GlDevice::Initialize(bool gles, std::string* error) {
    gles_ = gles;
    if (!gles && gl::DesktopVersion() < 33) {
        if (error) *error = "OpenGL 3.3 is needed; the context offers " + Version();
        return false;
    }
    // Compiling costs time and driver memory: only the programs drawn with are made.
    for (const auto& s : gl::BuiltInShaders()) uncompiled_[s.name] = s;
    white_ = SolidTexture(255, 255, 255);
    magenta_ = SolidTexture(255, 0, 255);
    // Bound when a material has no cube map. All six faces need an image, or the cube map is
    // incomplete.
    glGenTextures(1, &blackCube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, blackCube_);
    uint8_t black[4] = {0, 0, 0, 255};
    for (int f = 0; f < 6; ++f)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // A 1x1 depth texture keeps the shadow sampler valid when no map exists.
    glGenTextures(1, &dummyShadow_);
    glBindTexture(GL_TEXTURE_2D, dummyShadow_);
    // Depth 1 is the far end of the range, so under GL's default comparison, less or equal, a
    // reference depth of up to 1 passes.
    float one = 1.0f;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &one);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // An interface vertex is 20 bytes: two floats of position at 0, two floats of uv at 8 and four
    // colour bytes at 16. DrawInterfaceVertices relies on the same size. Attribute 1, the normal
    // of mesh vertices, stays off.
    const GLsizei stride = 20;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    // Clockwise triangles are the front ones throughout; SetCull swaps this for mirrored objects.
    glFrontFace(GL_CW);
    // Equal depth passes, so a surface drawn exactly at the far plane still shows over a depth
    // buffer cleared to 1.
    glDepthFunc(GL_LEQUAL);
    return true;
}

// Builds a program and stores it under the source's name, replacing one that is already there.
// Every failure returns before the maps are touched, so a bad replacement leaves the earlier
// program in use.
bool GlDevice::AddProgram(const gl::ShaderSource& source, std::string* error) {
    std::string head = gl::ShaderHeader(gles_) + source.defines;
    unsigned vs = Compile(GL_VERTEX_SHADER, head + source.vertex, source.name, error);
    if (!vs) return false;
    unsigned fs = Compile(GL_FRAGMENT_SHADER, head + source.fragment, source.name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    unsigned prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // The linked program keeps what it needs; attached shaders are only marked here and go when
    // the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(prog, sizeof log - 1, nullptr, log);
        if (error) *error = "Shader '" + source.name + "' does not link: " + log;
        glDeleteProgram(prog);
        return false;
    }
    uncompiled_.erase(source.name);
    auto old = programs_.find(source.name);
    if (old != programs_.end()) glDeleteProgram(old->second.id);
    GlProgram& p = programs_[source.name];
    // The location cache starts empty, because locations belong to one linked program and those of
    // the old one may differ.
    p = GlProgram{source.name, prog, {}};
    // Fixed texture units and property defaults, kept by the program.
    glUseProgram(prog);
    // Sampler uniforms are set through the current program, hence the glUseProgram above. The
    // units must match those ApplyMaterial binds: 0 for the main texture, 1 for the cube map, 2
    // for the shadow map.
    auto unit = [&](const char* name, int u) {
        int loc = p.Location(name);
        if (loc >= 0) glUniform1i(loc, u);
    };
    unit("_MainTex", 0);
    unit("_Cube", 1);
    unit("uShadowMap", 2);
    SetColorUniform(p, "_Color", Color::White());
    SetColorUniform(p, "_SkyTop", Color::Bytes(74, 144, 226));
    SetColorUniform(p, "_SkyHorizon", Color::Bytes(200, 222, 240));
    SetColorUniform(p, "_SkyBottom", Color::Bytes(150, 170, 190));
    if (int loc = p.Location("_Reflectivity"); loc >= 0) glUniform1f(loc, 0.35f);
    if (int loc = p.Location("_BlurStrength"); loc >= 0) glUniform1f(loc, 2.2f);
    if (int loc = p.Location("_BlurWidth"); loc >= 0) glUniform1f(loc, 1.0f);
    glUseProgram(0);
    return true;
}

// Finds a compiled program or compiles the waiting source of that name. Null means the name is
// unknown or its source failed, which ApplyMaterial takes as a cue to try a less specific one.
GlProgram* GlDevice::Program(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return &it->second;
    auto source = uncompiled_.find(name);
    if (source == uncompiled_.end()) return nullptr;
    // Copied because the next line destroys the map entry. Erasing before compiling means a source
    // that fails is tried and logged once, and later calls get null at once.
    const gl::ShaderSource s = source->second;
    uncompiled_.erase(source);
    std::string error;
    if (!AddProgram(s, &error)) {
        Log::Error(error);
        return nullptr;
    }
    return &programs_.at(name);
}

// Clears the name from both maps; if only the compiled program went, a waiting source could bring
// it back on the next use.
void GlDevice::RemoveProgram(const std::string& name) {
    uncompiled_.erase(name);
    auto it = programs_.find(name);
    if (it == programs_.end()) return;
    glDeleteProgram(it->second.id);
    programs_.erase(it);
}

// Removes the variants that ApplyMaterial prefers to the base program, which itself stays. While
// they exist, a new base program under this name would be passed over for them.
void GlDevice::RemoveTwins(const std::string& name) {
    for (const char* twin : {"+Shadows", "+Plain", "+Shadows+Plain", "+Vertex", "+Vertex+Plain"}) RemoveProgram(name + twin);
}

std::string GlDevice::Version() const {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null when there is no current context, and a std::string cannot be built
    // from null.
    std::string out = v ? v : "unknown";
    // GL_VERSION reads "4.5 (Core Profile) Mesa ..." on desktop and
    // "OpenGL ES 3.0 ..." on GLES; name the API in front of desktop versions.
    if (out.rfind("OpenGL", 0) != 0) out = "OpenGL " + out;
    if (r) out += std::string(" (") + r + ")";
    return out;
}

// Leaves the mesh's vertex array bound, uploading first if the mesh has changed, and gives the
// byte offset and index count for an indexed draw. False means there is nothing to draw: a bad
// submesh number, no indices, or a mesh that could not be uploaded.
bool GlDevice::BindMesh(const Mesh& mesh, int submesh, size_t* firstByte, int* count) {
    GlMesh* m = Resource<GlMesh>(mesh.gpu, alive_);
    if (!m->vao) {
        glGenVertexArrays(1, &m->vao);
        glGenBuffers(1, &m->vbo);
        glGenBuffers(1, &m->ebo);
        glBindVertexArray(m->vao);
        glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
        // The vertex array object remembers this element buffer binding. It does not remember the
        // GL_ARRAY_BUFFER one, which is why a later upload binds vbo again but not ebo.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ebo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    } else {
        glBindVertexArray(m->vao);
    }
    if (mesh.gpu.uploadedVersion != mesh.Version()) {
        std::string problem = mesh.arraysFreed() ? "Mesh '" + mesh.name + "': its arrays were freed once uploaded; it cannot be uploaded again"
                                                 : mesh.Validate();
        if (!problem.empty()) {
            Log::Error(problem);
            // Counting the failed version as uploaded keeps the error from being logged on every
            // draw. With no ranges the mesh is not drawn until its version changes.
            mesh.gpu.uploadedVersion = mesh.Version();
            m->ranges.clear();
        } else {
            std::vector<Vec3> smooth;
            const std::vector<Vec3>* normals = &mesh.normals;
            // The mesh is const and keeps its normals empty, so they are worked out on a scratch
            // copy. This repeats on each upload, which matters for dynamic meshes.
            if (mesh.normals.empty()) {
                Mesh copy;
                copy.vertices = mesh.vertices;
                copy.SetSubMeshCount(mesh.SubMeshCount());
                for (int s = 0; s < mesh.SubMeshCount(); ++s) copy.SetTriangles(mesh.Triangles(s), s);
                copy.RecalculateNormals();
                smooth = copy.normals;
                normals = &smooth;
            }
            std::vector<Vertex> verts(mesh.vertices.size());
            for (size_t i = 0; i < verts.size(); ++i) {
                Vertex& v = verts[i];
                const Vec3& p = mesh.vertices[i];
                const Vec3& n = (*normals)[i];
                // Stands in for arrays the mesh may lack: uv at 0,0 and opaque white.
                v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {0, 0}, {255, 255, 255, 255}};
                if (!mesh.uv.empty()) v.uv[0] = mesh.uv[i].x, v.uv[1] = mesh.uv[i].y;
                if (!mesh.colors.empty()) {
                    const Color& c = mesh.colors[i];
                    v.color[0] = Byte(c.r), v.color[1] = Byte(c.g), v.color[2] = Byte(c.b), v.color[3] = Byte(c.a);
                }
            }
            std::vector<uint32_t> indices;
            m->ranges.clear();
            // All submeshes share one index buffer, end to end. With 6 and then 3 indices the
            // ranges are byte 0 with count 6 and byte 24 with count 3. Indices are not shifted, as
            // the submeshes share the vertices too.
            for (int s = 0; s < mesh.SubMeshCount(); ++s) {
                const auto& t = mesh.Triangles(s);
                m->ranges.push_back({indices.size() * sizeof(uint32_t), static_cast<int>(t.size())});
                indices.insert(indices.end(), t.begin(), t.end());
            }
            GLenum usage = mesh.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
            glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), usage);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                         indices.data(), usage);
            mesh.gpu.uploadedVersion = mesh.Version();
            // The buffers hold all that is drawn now (a mesh asset is never const itself).
            const_cast<Mesh&>(mesh).FreeArraysIfUploadedOnly();
        }
    }
    if (submesh < 0 || submesh >= static_cast<int>(m->ranges.size())) return false;
    *firstByte = m->ranges[static_cast<size_t>(submesh)].first;
    *count = m->ranges[static_cast<size_t>(submesh)].second;
    return *count > 0;
}

// Gives a GL name that can be bound, uploading if the version has changed: white for null, magenta
// for a texture without pixels. An upload binds the texture to whichever unit is active, so
// callers select their unit first.
unsigned GlDevice::TextureId(const Texture* texture) {
    if (!texture) return white_;
    if (texture->Missing()) {
        if (!texture->missingLogged) {
            const_cast<Texture*>(texture)->missingLogged = true;
            Log::Error("Texture '" + texture->name + "' has no pixels; drawn magenta");
        }
        return magenta_;
    }
    GlTexture* t = Resource<GlTexture>(texture->gpu, alive_);
    GLenum kind = texture->IsCube() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    if (!t->id) glGenTextures(1, &t->id);
    // Filter, wrap and mipmap settings are applied further down, so changing them has no effect
    // until the version changes too.
    if (texture->gpu.uploadedVersion == texture->Version()) return t->id;
    glBindTexture(kind, t->id);
    int w = texture->width(), h = texture->height();
    // A render target has no pixels to send; null data only reserves storage. Cube faces must be
    // square, so the width serves for both sides.
    if (texture->IsRenderTarget()) {
        if (texture->IsCube())
            for (int f = 0; f < 6; ++f)
                glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, w, w, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else if (texture->Pixels().size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        if (!texture->missingLogged) {
            const_cast<Texture*>(texture)->missingLogged = true;
            Log::Error("Texture '" + texture->name + "' has no pixels to upload (released); drawn magenta");
        }
        // uploadedVersion is left as it was, so the next call looks at the pixels again.
        return magenta_;
    } else {
        // Pixels are stored top row first; GL wants the bottom row first:
        // flipped a band of rows at a time, so that a large texture is not
        // copied whole on its way.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const size_t row = static_cast<size_t>(w) * 4;
        // About 1 MiB at a time: a texture 1024 wide has rows of 4096 bytes, so a band is 256
        // rows. A row longer than that still gets a band of one.
        const int band = std::max(1, static_cast<int>((1u << 20) / std::max<size_t>(row, 1)));
        std::vector<uint8_t> flipped(row * static_cast<size_t>(std::min(band, h)));
        for (int top = 0; top < h; top += band) {
            const int rows = std::min(band, h - top);
            for (int i = 0; i < rows; ++i)
                std::memcpy(&flipped[static_cast<size_t>(rows - 1 - i) * row],
                            &texture->Pixels()[static_cast<size_t>(top + i) * row], row);
            // Each band is flipped within itself and placed counting from the bottom. With height
            // 600 and bands of 256, the bands go to y = 344, 88 and 0, the last with 88 rows.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h - top - rows, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        }
    }
    bool mips = texture->mipmaps && !texture->IsRenderTarget() && texture->filterMode != FilterMode::Point;
    if (mips && texture->IsCube()) glGenerateMipmap(kind);
    else if (mips) UploadMipLevels(texture->Pixels().data(), w, h);
    GLint mag = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // A mipmapping filter is chosen only when levels were made; on a texture with level 0 alone it
    // would make the texture incomplete.
    GLint min = mips ? (texture->filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST) : mag;
    GLint wrap = texture->wrapMode == TextureWrap::Repeat && !texture->IsCube() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(kind, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(kind, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(kind, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(kind, GL_TEXTURE_WRAP_T, wrap);
    if (texture->IsCube()) glTexParameteri(kind, GL_TEXTURE_WRAP_R, wrap);
    texture->gpu.uploadedVersion = texture->Version();
    // Comes last because the mip levels are made from these pixels.
    if (texture->releaseAfterUpload && !texture->IsRenderTarget()) const_cast<Texture*>(texture)->ReleasePixels();
    return t->id;
}

// Makes the texture the current drawing target, creating its framebuffer on first use. The
// viewport is not set; the caller gets the size for that. On failure width and height are not
// written.
bool GlDevice::BindRenderTexture(RenderTexture& texture, int face, int* width, int* height) {
    unsigned id = TextureId(&texture);
    auto* t = dynamic_cast<GlTexture*>(texture.gpu.resource.get());
    if (!t) return false;
    if (!t->fbo) {
        glGenFramebuffers(1, &t->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        if (texture.depthBits() > 0) {
            glGenRenderbuffers(1, &t->depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
            glRenderbufferStorage(GL_RENDERBUFFER, texture.depthBits() <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                                  texture.width(), texture.height());
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    // One framebuffer serves all six faces of a cube map, so the wanted face is attached anew on
    // each call. A face number outside 0 to 5 is clamped.
    GLenum target = texture.IsCube() ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(std::clamp(face, 0, 5)) : GL_TEXTURE_2D;
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, id, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render texture '" + texture.name + "' cannot be drawn into");
        return false;
    }
    *width = texture.width();
    *height = texture.height();
    return true;
}

// Makes an offscreen target of the given size, or keeps the one there if the size is the same. A
// new target is left bound but a kept one is not, so callers cannot count on the binding.
bool GlDevice::ResizeTarget(GlTarget& target, int width, int height, bool withColorTexture) {
    if (target.fbo && target.width == width && target.height == height) return true;
    DeleteTarget(target);
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glGenTextures(1, &target.color);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glGenRenderbuffers(1, &target.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    (void)withColorTexture;
    target.width = width;
    target.height = height;
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) Log::Error("An offscreen framebuffer of " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete");
    return ok;
}

void GlDevice::DeleteTarget(GlTarget& target) {
    if (target.fbo && *alive_) {
        glDeleteFramebuffers(1, &target.fbo);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    }
    // The names are cleared even when the context has gone, so the target reads as empty and can
    // be made again.
    target = {};
}

// Keeps one square depth texture and remakes it only when the size changes; the framebuffer is
// reused and gets the new texture attached.
bool GlDevice::EnsureShadowMap(int size) {
    if (shadowTexture_ && shadowSize_ == size) return true;
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler return the result of a depth comparison instead of the stored depth; linear
    // filtering can then blend neighbouring results and soften the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, and desktop GL 3.3 calls a framebuffer incomplete if its draw
    // or read buffer names one that is absent.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) Log::Error("The shadow map of " + std::to_string(size) + " pixels cannot be made");
    return ok;
}

void GlDevice::SetBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over
            // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Weighting it by source alpha, as the colour is,
            // would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Source alpha plays no part here, so a fade must be in the colour itself.
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case BlendMode::Premultiplied:
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

// A mirroring transform reverses the winding on screen. Swapping the front face with it keeps the
// same side of the mesh culled.
void GlDevice::SetCull(CullMode cull, bool mirrored) {
    // The winding also tells shaders which side they see, culled or not.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    if (cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
}

// Selects a program and sets all the state a material controls except culling, which SetCull
// handles. An untextured "X" with shadows tries "X+Shadows+Plain", "X+Shadows", "X+Plain" and then
// "X". Vertex light counts only without shadows. Null means the object must be skipped.
GlProgram* GlDevice::ApplyMaterial(const Material& material, bool shadows, bool vertexLight) {
    // The most specific twin that exists: shadows or vertex light, then
    // plain (untextured).
    auto main = material.mainTexture();
    const std::string& base = material.shader();
    GlProgram* p = nullptr;
    if (vertexLight && !shadows) {
        if (!main) p = Program(base + "+Vertex+Plain");
        if (!p) p = Program(base + "+Vertex");
    }
    if (!p && shadows && !main) p = Program(base + "+Shadows+Plain");
    if (!p && shadows) p = Program(base + "+Shadows");
    if (!p && !main) p = Program(base + "+Plain");
    if (!p) p = Program(base);
    if (!p) {
        if (!missingShaderLogged_[material.shader()]) {
            missingShaderLogged_[material.shader()] = true;
            Log::Error("Shader '" + material.shader() + "' does not exist (material '" + material.name + "'); not drawn");
        }
        return nullptr;
    }
    glUseProgram(p->id);
    SetBlend(material.blend);
    // With the depth test off GL writes no depth either, whatever zWrite says.
    if (material.zTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    // This mask also governs glClear, so a pass that clears depth after a material without zWrite
    // must turn it on first.
    glDepthMask(material.zWrite ? GL_TRUE : GL_FALSE);
    // Uniforms stay with the program, so without this a material that sets no colour would take
    // that of the last one drawn.
    SetColorUniform(*p, "_Color", Color::White());
    for (const auto& [name, c] : material.Colors()) SetColorUniform(*p, name.c_str(), c);
    for (const auto& [name, f] : material.Floats())
        if (int loc = p->Location(name); loc >= 0) glUniform1f(loc, f);
    Vec2 o = material.mainTextureOffset(), s = material.mainTextureScale();
    if (int loc = p->Location("_MainTex_ST"); loc >= 0) glUniform4f(loc, o.x, o.y, s.x, s.y);
    if (int loc = p->Location("uUseTexture"); loc >= 0) glUniform1f(loc, main ? 1.0f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(main.get()));
    auto cube = material.GetTexture("_Cube");
    glActiveTexture(GL_TEXTURE1);
    // A 2D texture cannot be bound to the cube map target, so anything but a cube map gives way to
    // the black one.
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube && cube->IsCube() ? TextureId(cube.get()) : blackCube_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_ ? shadowTexture_ : dummyShadow_);
    // Leaves unit 0 active, so that a later upload does not displace the cube or shadow map.
    glActiveTexture(GL_TEXTURE0);
    return p;
}

// Draws one triangle with no vertex data, so the current program must work out the corners from
// the vertex number. A core profile still needs some vertex array bound.
void GlDevice::DrawFullScreen() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The data must hold vertexCount vertices of 20 bytes in the layout set by Initialize. The whole
// buffer is replaced on each call, so nothing remains from the last one.
void GlDevice::DrawInterfaceVertices(const void* data, int vertexCount) {
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * 20, data, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
}

}  // namespace wk
