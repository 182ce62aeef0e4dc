#pragma once
// Shared resources of every interface root: the sprite atlas, the fonts by
// name and the textures made from them (kept in step with their pixels),
// and the live roots, whose draw lists it rebuilds at the end of each frame.
// An engine service: UiSystem::Of(engine) adds it on first use.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiFont.h"

namespace wk {

class Texture;
class UiRoot;

class UiSystem : public Service {
public:
    static constexpr int kInterfaceLayer = 8;
    static constexpr const char* kDefaultFont = "Display";

    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    static UiSystem& Of(Engine& engine);

    // The drawing surface in pixels: the size set here (> 0), else the
    // renderer's screen, else input's window, else 1280 x 720.
    void SetScreenSize(int width, int height) { screenWidth_ = width, screenHeight_ = height; }
    Vec2 ScreenPixels() const;

    void Register(UiRoot& root);
    void Unregister(UiRoot& root);
    std::vector<UiRoot*> Roots() const;
    // Whether the pointer is over an enabled collider of any root.
    bool PointerOverUi() const;
    // After the frame's updates: every active root's draw list, then the textures.
    void EndFrame() override;

    void SetAtlas(std::shared_ptr<UiAtlas> atlas);
    const UiAtlas* atlas() const { return atlas_.get(); }
    // The atlas texture (an empty white texture before an atlas is set); at
    // half size when the screen shows the atlas at half its density or less.
    const std::shared_ptr<Texture>& AtlasTexture();

    // The font of that name, made (with no faces) on first use.
    UiFont& Font(const std::string& name);
    bool HasFont(const std::string& name) const { return fonts_.count(name) > 0; }
    // The font's glyph page as a texture, updated when glyphs were added.
    const std::shared_ptr<Texture>& FontTexture(UiFont& font);
    // A 1 x 1 white texture for flat colour.
    const std::shared_ptr<Texture>& WhiteTexture();

    // Logs a missing sprite name once (per name) and says whether it was new.
    bool ReportMissingSprite(const std::string& name, const std::string& where);
    // Brings every texture up to date with its pixels (after the frame's layout).
    void SyncTextures();

private:
    Engine& engine_;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::vector<Ref<UiRoot>> roots_;
    struct FontEntry {
        std::unique_ptr<UiFont> font;
        std::shared_ptr<Texture> texture;
        int version = -1;
    };
    std::shared_ptr<UiAtlas> atlas_;
    std::shared_ptr<Texture> atlasTexture_;
    int atlasVersion_ = -1;
    bool atlasHalf_ = false;
    std::map<std::string, FontEntry> fonts_;
    std::shared_ptr<Texture> white_;
    std::set<std::string> missingSprites_;
};

}  // namespace wk
