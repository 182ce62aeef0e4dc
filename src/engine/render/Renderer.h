#pragma once
// The renderer service: draws every enabled camera by depth into its
// viewport (screen, offscreen framebuffer or target texture), with its
// clear flags, culling mask and image effects; opaque parts first, then the
// sky, then transparent parts sorted by sortingOrder, queue and distance.
// Needs a current GL 3.3 core (or GLES 3.0) context from Initialize() on.
// Headless engines simply do not add it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/InterfaceDrawList.h"
#include "engine/render/Rect.h"
#include "engine/render/ShadowPass.h"

namespace wk {

class Camera;
struct ImageEffect;
class Light;
class RenderSettings;
class RenderTexture;
class GlDevice;
struct GlTarget;
class GlWarmUp;
class Texture;
struct QualityLevel;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    long long triangles = 0;
    int shadowPasses = 0;
    int effectPasses = 0;
    // Processor time of the calling thread: the whole Render() (the driver's
    // own work included: a software rasterizer shades vertices and bins
    // triangles there) and the part spent finding, culling and sorting.
    double cpuMs = 0;
    double gatherMs = 0;
};

class Renderer : public Service {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    // Loads GL, compiles the shaders. `gles` picks the GLSL ES header.
    // False with a message naming the failing shader and the GL log.
    bool Initialize(std::string* error, bool gles = false);
    bool initialized() const { return device_ != nullptr; }
    // Releases every GL object while the context is still current; data
    // assets keep their data and upload again to a later device.
    void Shutdown();
    // Size of the default framebuffer in pixels (the window's drawable).
    void SetScreenSize(int width, int height);
    // Draws into an offscreen framebuffer of this size instead of the screen.
    bool SetOffscreen(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // All cameras, by depth (the engine calls this when it renders).
    void Render() override;
    // One camera now; into its target texture or the screen.
    void RenderCamera(Camera& camera);
    bool RenderCameraToCubemap(Camera& camera, RenderTexture& cube, int faceMask);
    // Waits until the GPU has finished every command (benchmarks).
    void Finish();
    // The screen or offscreen picture, top row first.
    Image ReadPixels();
    // "OpenGL 3.3 (Core Profile) Mesa ..." and the like.
    std::string DeviceVersion() const;
    // Counts of the last Render() (cameras, draw calls, triangles, passes).
    const RenderStats& stats() const { return stats_; }

    // Adds or replaces a shader by name, from sources written against the
    // dialect header (see gl/Shaders.h). False with the compiler's message.
    bool AddShader(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
                   std::string* error);
    bool HasShader(const std::string& name) const;
    // Links or draws one more of the programs `quality` draws the scene with,
    // or of the interface's with each kind of texture it will draw from,
    // ahead of their first draw (see gl/GlWarmUp.h); false once all are.
    // The screen's picture is left as it is.
    bool WarmUpStep(const QualityLevel& quality, const std::vector<std::shared_ptr<Texture>>& interfaceTextures = {});

    // The interface drawn after every camera (see InterfaceDrawList.h). The
    // callback runs at each Render() just before the list is drawn, with the
    // screen size in pixels; the list is cleared after drawing.
    InterfaceDrawList& interfaceList() { return interface_; }
    void SetInterfaceCallback(std::function<void(InterfaceDrawList&, int width, int height)> callback) {
        interfaceCallback_ = std::move(callback);
    }

    // Renderables join when attached and leave when detached.
    void Register(Renderable& renderable);
    void Unregister(Renderable& renderable);

private:
    struct View;
    // The lights and fog of the scene being drawn.
    struct SceneLight {
        Vec3 sunDir, sunColor, ambient, fogColor;
        float fogDensity = 0;
        RenderSettings* settings = nullptr;
    };
    // The drawn renderables of this frame with their matrices and bounds.
    void CollectFrame();
    bool MakeView(Camera& camera, View* view);
    void DrawView(Camera& camera, const View& view);
    std::vector<ImageEffect*> ActiveEffects(Camera& camera, const View& view);
    // The view's shadow volume, when the quality level, the sun and the
    // receivers the camera sees call for a map.
    bool ShadowFor(Camera& camera, const View& view, ShadowVolume* volume) const;
    bool WantsShadow(Camera& camera, const View& view) const;
    // Which views of the frame share a shadow map.
    void PlanShadows(const std::vector<Camera*>& cameras);
    void PrepareShadow(Camera& camera, View& view);
    // Whether `back`'s picture may be drawn behind `front`'s in one pass.
    bool DrawsBehind(Camera& back, const View& b, Camera& front, const View& f);
    void DrawPair(Camera& back, View b, Camera& front, View f);
    void Gather(Camera& camera, const View& view, DrawList& list);
    void DrawScene(Camera& camera, const View& view, unsigned fbo, const PixelRect& viewport);
    void BeginScene(Camera& camera, const View& view, unsigned fbo, const PixelRect& viewport);
    void DrawItems(Camera& camera, const View& view, const std::vector<DrawItem>& items);
    void DrawSky(Camera& camera, const View& view);
    void EndScene();
    void DrawInterface();
    // Stretches the smaller picture of a render scale over the screen.
    void StretchScaled();
    void BindScreen();

    Engine& engine_;
    std::unique_ptr<GlDevice> device_;
    std::unique_ptr<GlWarmUp> warmUp_;
    std::unique_ptr<GlTarget> offscreen_;
    std::unique_ptr<GlTarget> effectBuffers_[2];
    std::unique_ptr<GlTarget> scaled_;  // the smaller picture of a render scale below 1
    static constexpr unsigned kScreen = ~0u;
    unsigned frameFbo_ = kScreen;  // where screen cameras draw during Render()
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    int width_ = 1280;
    int height_ = 720;
    RenderStats stats_;
    InterfaceDrawList interface_;
    std::function<void(InterfaceDrawList&, int, int)> interfaceCallback_;
    std::vector<Renderable*> renderables_;
    std::vector<FrameRenderable> frame_;
    Light* sun_ = nullptr;
    bool inRender_ = false;
    DrawList lists_[2];
    SceneLight light_;
    ShadowPlan shadowPlan_;
    int shadowHeld_ = -1;  // the planned map the shadow texture holds now
};

}  // namespace wk
