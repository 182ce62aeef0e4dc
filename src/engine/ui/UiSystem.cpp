#include "engine/ui/UiSystem.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace wk {

namespace {
std::shared_ptr<Texture> MakeUiTexture(const std::string& name, const UiBitmap& b) {
    auto t = Texture::FromPixels(name, b.width, b.height, b.pixels);
    t->filterMode = FilterMode::Bilinear;
    t->wrapMode = WrapMode::Clamp;
    t->mipmaps = false;
    return t;
}
}  // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Engine& engine) {
    if (auto* s = engine.Get<UiSystem>()) return *s;
    return engine.AddService<UiSystem>();
}

void UiSystem::SetAtlas(std::shared_ptr<UiAtlas> atlas) {
    atlas_ = std::move(atlas);
    atlasVersion_ = -1;
    missingSprites_.clear();
}

const std::shared_ptr<Texture>& UiSystem::AtlasTexture() {
    if (!atlas_ || atlas_->image.Empty()) return WhiteTexture();
    if (!atlasTexture_ || atlasVersion_ != atlas_->version) {
        atlasTexture_ = MakeUiTexture("UiAtlas", atlas_->image);
        atlasVersion_ = atlas_->version;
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
        e.texture = MakeUiTexture("UiFont " + font.name(), font.atlas().page());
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
    if (!missingSprites_.insert(name).second) return false;
    Log::Warning("Interface atlas has no sprite \"" + name + "\" (" + where + ")");
    return true;
}

void UiSystem::SyncTextures() {
    for (auto& [name, e] : fonts_) {
        if (!e.texture || e.version == e.font->atlas().version()) continue;
        e.texture->Pixels() = e.font->atlas().page().pixels;
        e.texture->Apply();
        e.version = e.font->atlas().version();
    }
}

}  // namespace wk
