#pragma once
// A view into the scene: perspective or orthographic projection, a viewport
// rectangle in screen fractions (clipped to the screen), a depth order among
// cameras, clear flags, a culling mask of layer bits, an optional target
// texture and image effects. The camera looks along its transform's forward.
// The renderer draws enabled cameras on active objects; with no renderer
// service (headless) a camera keeps its data and draws nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace wk {

enum class ClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

// A full-screen pass after the camera's image: source drawn through the
// material into the destination. `prepare` may set the material's
// properties from the source size just before each use.
struct ImageEffect {
    std::shared_ptr<Material> material;
    std::function<void(Material&, int sourceWidth, int sourceHeight)> prepare;
    bool enabled = true;
};

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect;        // viewport in 0..1 of the target
    float depth = 0;  // lower draws first
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor = Color::Bytes(49, 77, 121);
    uint32_t cullingMask = 0xFFFFFFFFu;
    std::shared_ptr<RenderTexture> targetTexture;

    // Image effects in order; returns an id for RemoveImageEffect.
    int AddImageEffect(ImageEffect effect);
    void RemoveImageEffect(int id);
    ImageEffect* FindImageEffect(int id);
    std::vector<ImageEffect*> ImageEffects();

    // Whether objects on `layer` are drawn by this camera.
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0; }

    // --- projection maths for a target of the given pixel size
    PixelRect PixelRectFor(int targetWidth, int targetHeight) const;
    float AspectFor(int targetWidth, int targetHeight) const;
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewMatrix() const;  // world to camera
    // Viewport point: x, y in 0..1 of the viewport, z = distance along forward.
    Vec3 WorldToViewportPoint(const Vec3& world, float aspect) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport, float aspect) const;
    Ray ViewportPointToRay(Vec2 viewport, float aspect) const;
    // Screen points in pixels from the lower left of a target.
    Vec3 WorldToScreenPoint(const Vec3& world, int targetWidth, int targetHeight) const;
    Ray ScreenPointToRay(Vec2 screen, int targetWidth, int targetHeight) const;

    // Draws this camera now (also when disabled), into its target texture or
    // the screen. False when no renderer service exists.
    bool Render();
    // Draws the faces in `faceMask` (bit i: face +X, -X, +Y, -Y, +Z, -Z)
    // from the camera's position into a cube render texture.
    bool RenderToCubemap(RenderTexture& cube, int faceMask = 63);

private:
    struct Effect {
        int id;
        ImageEffect effect;
    };
    std::vector<Effect> effects_;
    int nextEffectId_ = 1;
};

}  // namespace wk
