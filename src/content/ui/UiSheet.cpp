/*
 * Builds a demonstration interface object by object and turns either it or a layout file into a
 * bitmap on the CPU. The small helpers create one child object each, with its sprite or label, and
 * the catalogue and dialog are assembled from them under a root that carries a UiRoot. Both render
 * functions make an engine of their own, set its screen size, build the objects, then share Draw,
 * which runs one frame and rasterizes the root's draw list. Fonts and atlas have to be in place
 * before the objects that use them are built.
 */
#include "content/ui/UiSheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "content/ui/AtlasPainter.h"
#include "content/ui/InterfaceFonts.h"
#include "content/ui/InterfaceSetup.h"
#include "content/ui/PaintStyle.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCollider.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRasterizer.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UiLayout.h"

namespace wk::content {

namespace {

Object* Make(Engine& e, const std::string& name, Object* parent, Vec2 at) {
    Object* o = e.CreateObject(name, parent);
    o->layer = 8;
    o->transform().localPosition = {at.x, at.y, 0};
    return o;
}

UiSprite* Sprite(Engine& e, Object* parent, const std::string& sprite, Vec2 at, Vec2 size, int depth = 1) {
    auto* s = Make(e, sprite, parent, at)->AddComponent<UiSprite>();
    s->SetSprite(sprite);
    s->size = size;
    s->depth = depth;
    return s;
}

UiLabel* Label(Engine& e, Object* parent, const std::string& text, Vec2 at, Vec2 size, float fontSize, Color color,
               int depth = 5) {
    auto* l = Make(e, "Label", parent, at)->AddComponent<UiLabel>();
    l->SetText(text);
    l->size = size;
    l->fontSize = fontSize;
    l->color = color;
    l->depth = depth;
    return l;
}

// Fits a sprite's own proportions into a cell.
Vec2 Fit(Vec2 sprite, Vec2 cell) {
    // A sprite without a usable size takes the whole cell, which also avoids dividing by zero. The
    // 1.0 in the minimum means small sprites are not enlarged: 108 by 54 in a cell of 54 by 58 is
    // halved to 54 by 27, while 20 by 20 stays as it is.
    if (sprite.x <= 0 || sprite.y <= 0) return cell;
    float k = std::min({cell.x / sprite.x, cell.y / sprite.y, 1.0f});
    return sprite * k;
}

void BuildCatalogue(Engine& e, Object* root, const UiAtlas& atlas) {
    Object* panel = Make(e, "Catalogue", root, {-215, -18});
    auto* back = panel->AddComponent<UiSprite>();
    back->SetSprite("Panel");
    back->size = {820, 640};
    auto* title = Label(e, panel, "Sprites", {0, 292}, {760, 40}, 30, palette::kInk);
    title->alignment = TextAlign::Left;

    std::vector<std::string> names = atlas.Names();
    const int columns = 13;
    // Rounds up so a partly filled last row counts: 40 names give (40 + 12) / 13 = 4 rows.
    const int rows = static_cast<int>((names.size() + columns - 1) / columns);
    // Rows are 62 high until they no longer fit in 540, then they shrink: 10 rows get 54 each. An
    // empty atlas has 0 rows, hence the lower bound of 1 in the division.
    const Vec2 cell{58, std::min(62.0f, 540.0f / static_cast<float>(std::max(rows, 1)))};
    for (size_t i = 0; i < names.size(); ++i) {
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Fills left to right, then downwards, since y grows upwards here: with 62 high rows,
        // index 14 is column 1, row 1, at (-302, 178).
        Vec2 at{-360 + cell.x * static_cast<float>(col), 240 - cell.y * static_cast<float>(row)};
        Vec2 own = atlas.SizeOf(names[i]);
        Vec2 size = Fit(own, cell - Vec2{4, 4});
        // Sliced frames are shown at a size of their own.
        const UiSpriteRect* r = atlas.Find(names[i]);
        // Replaces the fitted size, so a sliced sprite fills its cell whatever its own
        // proportions.
        if (r && r->Sliced()) size = cell - Vec2{4, 8};
        Sprite(e, panel, names[i], at, size);
    }
}

void BuildDialog(Engine& e, Object* root) {
    Object* dialog = Make(e, "Dialog", root, {430, 0});
    auto* back = dialog->AddComponent<UiSprite>();
    back->SetSprite("Panel");
    back->size = {380, 640};

    Object* banner = Make(e, "Banner", dialog, {0, 290});
    auto* b = banner->AddComponent<UiSprite>();
    b->SetSprite("PanelTitle");
    b->size = {300, 70};
    b->depth = 2;
    auto* header = Label(e, banner, "成就解锁！", {0, 2}, {280, 56}, 34, palette::kWhite);
    header->effect = UiLabel::Effect::Outline;
    header->effectColor = palette::kInk;

    Sprite(e, dialog, "AchievementWinRaces", {-110, 180}, {96, 96});
    auto* medal = Label(e, dialog, "卡丁车冠军", {50, 200}, {200, 40}, 28, palette::kInk);
    medal->alignment = TextAlign::Left;
    auto* text = Label(e, dialog, "赢得100场比赛，第三名或更高", {50, 160}, {200, 50}, 18, Hex(0x4A4E7A));
    text->alignment = TextAlign::Left;
    text->wrap = true;

    Sprite(e, dialog, "Bar", {0, 100}, {300, 30});
    auto* fill = Sprite(e, dialog, "BarFill", {0, 100}, {300, 30}, 2);
    // The fill covers the same rectangle as the bar and is cut by amount, not by width. The 0.65
    // and the percentage in the label below are separate constants, so change them together.
    fill->type = UiSprite::Type::Filled;
    fill->fillAmount = 0.65f;
    Label(e, dialog, "进度 65%", {0, 70}, {300, 30}, 20, palette::kInk);

    struct {
        const char* sprite;
        const char* text;
        float y;
    } buttons[] = {{"ButtonGreen", "Play  开始", 10}, {"ButtonBlue", "Options", -65}, {"ButtonOrange", "Retry", -140},
                   {"ButtonRed", "Quit", -215}};
    for (const auto& bt : buttons) {
        // Sprite, collider and button sit on one object, and the caption is its child, so the
        // caption's position is relative to the button. The y values are 75 apart for buttons 64
        // high, leaving gaps of 11.
        Object* o = Make(e, std::string(bt.text) + "Button", dialog, {0, bt.y});
        auto* s = o->AddComponent<UiSprite>();
        s->SetSprite(bt.sprite);
        s->size = {260, 64};
        s->depth = 2;
        o->AddComponent<UiCollider>();
        o->AddComponent<UiButton>();
        auto* l = Label(e, o, bt.text, {0, 3}, {240, 50}, 28, palette::kWhite, 6);
        l->effect = UiLabel::Effect::Shadow;
        l->effectColor = Hex(0x23264A, 0.6f);
    }
    auto* track = Label(e, dialog, "老车站 · 墨西哥村 · 火地群岛", {0, -280}, {340, 34}, 22, palette::kInk);
    track->shrinkToFit = true;
}

}  // namespace

Object* BuildUiSheet(Engine& engine) {
    UiSystem& system = UiSystem::Of(engine);
    AddInterfaceFonts(system);
    // Has to come before BuildCatalogue, which receives the atlas by dereferencing system.atlas().
    system.SetAtlas(InterfaceAtlas());
    Object* root = engine.CreateObject("UiSheet");
    root->AddComponent<UiRoot>();
    BuildCatalogue(engine, root, *system.atlas());
    BuildDialog(engine, root);
    auto* heading = Label(engine, root, "Wildkart  赛车", {0, 340}, {1200, 40}, 30, palette::kWhite);
    heading->effect = UiLabel::Effect::Outline;
    heading->effectColor = palette::kInk;
    heading->alignment = TextAlign::Center;
    return root;
}

namespace {
UiBitmap Draw(Engine& engine, Object* root, int width, int height) {
    // The objects have only been built so far; this frame lets the engine process them before the
    // draw list is read below.
    engine.RunFrame(1.0f / 60.0f);
    UiBitmap out(width, height);
    // A sky backdrop behind the interface.
    for (int y = 0; y < height; ++y) {
        // Runs from the first color in the top row to the second in the bottom row. The lower
        // bound of 1 keeps a bitmap one pixel high from dividing 0 by 0.
        Color c = Lerp(Hex(0x5AB8F0), Hex(0xB8E8FF), static_cast<float>(y) / static_cast<float>(std::max(1, height - 1)));
        for (int x = 0; x < width; ++x) out.Set(x, y, c);
    }
    // The root must carry a UiRoot, as the result is used without a null check; both render
    // functions see to that.
    const UiRoot* r = root->GetComponent<UiRoot>();
    RasterizeDrawList(r->drawList(), r->mapping(), out);
    return out;
}
}  // namespace

UiBitmap RenderUiSheet(int width, int height) {
    Engine engine;
    engine.MakeActive();
    // The same width and height go to the screen and to the bitmap, so the root's mapping and the
    // pixels agree.
    UiSystem::Of(engine).SetScreenSize(width, height);
    return Draw(engine, BuildUiSheet(engine), width, height);
}

UiBitmap RenderUiLayout(const std::string& path, int width, int height, const std::vector<std::string>& hide,
                        const std::vector<std::string>& show) {
    Engine engine;
    engine.MakeActive();
    UiSystem::Of(engine).SetScreenSize(width, height);
    SetUpInterface(engine);
    Object* root = engine.CreateObject("Interface");
    root->AddComponent<UiRoot>();
    Object* layout = game::UiLayout::BuildFile(engine, path, root);
    auto toggle = [&](const std::vector<std::string>& paths, bool on) {
        for (const std::string& p : paths) {
            // Paths start below the layout's own root object, not at "Interface". An unknown path
            // throws, so a misspelt name cannot pass as a picture without the change.
            Object* o = layout->FindChild(p);
            if (!o) throw std::runtime_error(path + " has no object " + p);
            o->SetActive(on);
        }
    };
    // Hiding goes first, so an object named in both lists ends up shown. Both run before Draw,
    // whose frame then sees the final states.
    toggle(hide, false);
    toggle(show, true);
    return Draw(engine, root, width, height);
}

}  // namespace wk::content
