/*
 * Keeps the textures behind the interface in step with the atlas and font pixels, and tracks the
 * live roots through weak references. Atlas, font and white textures are made on first request and
 * cached; a version number stored beside the atlas and font textures tells when the pixels have
 * moved on. At the end of a frame the roots rebuild first and the font textures are refreshed
 * after them, because layout can add glyphs to a page.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiRoot.h"

namespace wk {

namespace {
// Glyph pages are drawn near their raster size; the atlas is painted at a
// higher density than the canvas and is minified, so it gets mipmaps.
std::shared_ptr<Texture> MakeUiTexture(const std::string& name, const UiBitmap& b, bool mipmaps = false,
                                       std::vector<uint8_t>* given = nullptr) {
    // `given` may be the pixel vector of `b` itself: only the vector is moved out, so width and
    // height stay readable. Without it the pixels are copied and `b` is left whole.
    auto t = Texture::FromPixels(name, b.width, b.height, given ? std::move(*given) : b.pixels);
    t->filterMode = mipmaps ? FilterMode::Trilinear : FilterMode::Bilinear;
    t->wrapMode = TextureWrap::Clamp;
    t->mipmaps = mipmaps;
    t->releaseAfterUpload = true;  // the atlas or glyph page keeps (or can make) them
    return t;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Engine& engine) {
    if (auto* s = engine.Get<UiSystem>()) return *s;
    return engine.AddService<UiSystem>(engine);
}

// Sources are tried in order and the first usable one wins. A renderer that exists but is not
// initialized is passed over, and the canvas size is the last resort, so the result is usable
// before a window exists.
Vec2 UiSystem::ScreenPixels() const {
    if (screenWidth_ > 0 && screenHeight_ > 0) return {float(screenWidth_), float(screenHeight_)};
    if (const auto* r = engine_.Get<Renderer>(); r && r->initialized())
        return {float(r->screenWidth()), float(r->screenHeight())};
    if (const auto* in = engine_.Get<Input>()) return {float(in->ScreenWidth()), float(in->ScreenHeight())};
    return {CanvasMapping::kWidth, CanvasMapping::kHeight};
}

void UiSystem::Register(UiRoot& root) {
    // Entries whose root is gone are dropped here, so the list does not grow as roots come and go.
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](const Ref<UiRoot>& r) { return !r; }), roots_.end());
    roots_.push_back(&root);
}

void UiSystem::Unregister(UiRoot& root) {
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(),
                                [&](const Ref<UiRoot>& r) { return !r || r.get() == &root; }),
                 roots_.end());
}

// Returns a copy, so a root registering while a caller loops over the result does not upset the
// iteration.
std::vector<UiRoot*> UiSystem::Roots() const {
    std::vector<UiRoot*> out;
    for (const auto& r : roots_)
        if (r) out.push_back(r.get());
    return out;
}

bool UiSystem::PointerOverUi() const {
    for (UiRoot* r : Roots())
        if (r->isActiveAndEnabled() && r->PointerOver()) return true;
    return false;
}

void UiSystem::EndFrame() {
    // Without drawing, a draw list is built only when someone asks for it.
    for (UiRoot* r : Roots())
        if (r->isActiveAndEnabled()) {
            if (engine_.rendering) r->Rebuild();
            else r->MarkStale();
        }
    SyncTextures();
}

void UiSystem::SetAtlas(std::shared_ptr<UiAtlas> atlas) {
    atlas_ = std::move(atlas);
    // Forces a rebuild on the next request, even when the new atlas carries the same version
    // number as the old one. Missing names are forgotten as well, since they have to be reported
    // afresh for this atlas.
    atlasVersion_ = -1;
    missingSprites_.clear();
}

const std::shared_ptr<Texture>& UiSystem::AtlasTexture() {
    if (!atlas_ || atlas_->image.Empty()) return WhiteTexture();
    // Drawn by the GPU, an atlas painted denser than the screen shows it is
    // kept at half size (what trilinear filtering samples from its first
    // smaller level anyway); the CPU rasterizer samples the full one.
    const Vec2 px = ScreenPixels();
    // Screen pixels per canvas unit on the denser axis. With a canvas of 1280 x 720 and an atlas
    // of 2 pixels per unit, a 1280 x 720 screen gives 1 and takes the half size; 1920 x 1080 gives
    // 1.5, above 2 / 2, and takes the full one.
    const float shown = std::max(px.x / CanvasMapping::kWidth, px.y / CanvasMapping::kHeight);
    const bool half = engine_.rendering && atlas_->pixelsPerUnit >= 2 && shown <= atlas_->pixelsPerUnit / 2;
    // Crossing the half-size threshold rebuilds the texture too, so resizing the screen can
    // replace it. The returned reference then shows the new texture; copy the pointer to hold on
    // to the old one.
    if (!atlasTexture_ || atlasVersion_ != atlas_->version || atlasHalf_ != half) {
        if (half) {
            UiBitmap small = atlas_->makeHalf ? atlas_->makeHalf() : UiBitmap();
            // The ready-made half is used only if its size and its four bytes per pixel match
            // exactly; otherwise the full pixels are brought back and halved here.
            if (small.width != std::max(1, atlas_->image.width / 2) || small.height != std::max(1, atlas_->image.height / 2) ||
                small.pixels.size() != static_cast<size_t>(small.width) * static_cast<size_t>(small.height) * 4) {
                atlas_->EnsurePixels();
                small = UiAtlas::Halved(atlas_->image);
            }
            atlasTexture_ = MakeUiTexture("UiAtlas", small, true, &small.pixels);
        } else {
            atlas_->EnsurePixels();
            // An atlas that can make its pixels again gives them away.
            std::vector<uint8_t>* given = atlas_->remakePixels ? &atlas_->image.pixels : nullptr;
            atlasTexture_ = MakeUiTexture("UiAtlas", atlas_->image, atlas_->pixelsPerUnit > 1, given);
        }
        atlasVersion_ = atlas_->version;
        atlasHalf_ = half;
        // Runs after the texture has its own pixels; released any earlier, there would be nothing
        // to copy or halve.
        atlas_->ReleasePixels();
    }
    return atlasTexture_;
}

UiFont& UiSystem::Font(const std::string& name) {
    auto& e = fonts_[name];
    if (!e.font) e.font = std::make_unique<UiFont>(name);
    return *e.font;
}

const std::shared_ptr<Texture>& UiSystem::FontTexture(UiFont& font) {
    FontEntry& e = fonts_[font.name()];
    if (!e.texture) {
        // The page image is a local copy, so its pixels can be moved into the texture. The version
        // recorded with it lets SyncTextures notice glyphs added later.
        UiBitmap page = font.atlas().Image();
        e.texture = MakeUiTexture("UiFont " + font.name(), page, false, &page.pixels);
        e.version = font.atlas().version();
    }
    return e.texture;
}

const std::shared_ptr<Texture>& UiSystem::WhiteTexture() {
    if (!white_) white_ = MakeUiTexture("UiWhite", [] {
        UiBitmap b(2, 2);
        b.Clear(Color::White());
        return b;
    }());
    return white_;
}

bool UiSystem::ReportMissingSprite(const std::string& name, const std::string& where) {
    // The insert doubles as the test: it fails for a name already in the set, so only the first
    // `where` gets logged.
    if (!missingSprites_.insert(name).second) return false;
    Log::Warning("Interface atlas has no sprite \"" + name + "\" (" + where + ")");
    return true;
}

void UiSystem::SyncTextures() {
    for (auto& [name, e] : fonts_) {
        // Fonts that were never drawn have no texture and are skipped. For the others the pixels
        // are assigned anew before Apply, as the texture releases its copy after upload.
        if (!e.texture || e.version == e.font->atlas().version()) continue;
        e.texture->Pixels() = e.font->atlas().Image().pixels;
        e.texture->Apply();
        e.version = e.font->atlas().version();
    }
}

}  // namespace wk
