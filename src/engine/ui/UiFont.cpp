/*
 * Lays out UTF-8 text as textured rectangles in canvas units, from glyphs rasterised at a
 * quantised pixel size. Layout decodes the text and runs TryLayout, which finds a face for each
 * character, measures, breaks into lines and then places the glyphs, taking their slots from the
 * atlas. All layouts of a font share that atlas, so the generation stored in a result tells which
 * page contents its texture coordinates belong to.
 */
#include "engine/ui/UiFont.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Utf8.h"

namespace wk {

namespace {
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
}  // namespace

UiFont::UiFont(std::string name, int pageSize) : name_(std::move(name)), atlas_(pageSize) {}

bool UiFont::AddFace(const std::string& path, int faceIndex) {
    auto face = std::make_unique<FontFace>();
    if (!face->Load(path, faceIndex)) return false;
    faces_.push_back(std::move(face));
    return true;
}

int UiFont::FaceFor(char32_t c) const {
    for (size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i]->HasGlyph(c)) return static_cast<int>(i);
    return -1;
}

bool UiFont::Covers(char32_t c) const { return FaceFor(c) >= 0; }

// Whole sizes stay as they are up to 28; above that the steps are 4, and beyond 64 they are 8: 35
// gives 37 / 4 * 4 = 36, and 70 gives 74 / 8 * 8 = 72.
int UiFont::QuantizePixels(float px) {
    int p = static_cast<int>(std::lround(std::clamp(px, 6.0f, 160.0f)));
    if (p > 64) return (p + 4) / 8 * 8;
    if (p > 28) return (p + 2) / 4 * 4;
    return p;
}

float UiFont::LineHeight(float size) const {
    if (faces_.empty()) return size * 1.2f;
    const FontFace& f = *faces_.front();
    return f.Ascent(size) - f.Descent(size) + f.LineGap(size);
}

TextLayout UiFont::Layout(const std::string& utf8, const TextStyle& style, float pixelsPerUnit) {
    std::u32string text = DecodeUtf8(utf8);
    TextLayout out;
    // A full page is cleared once and the layout tried again.
    for (int attempt = 0; attempt < 2; ++attempt)
        if (TryLayout(text, style, pixelsPerUnit, out)) break;
    // Read after the attempts, as the page may have been cleared during them.
    out.generation = atlas_.generation();
    return out;
}

bool UiFont::TryLayout(const std::u32string& text, const TextStyle& style, float pixelsPerUnit, TextLayout& out) {
    out = TextLayout{};
    float size = std::max(style.size, 1.0f);
    int px = QuantizePixels(size * std::max(pixelsPerUnit, 0.01f));
    // Undoes the rounding of px, so the text keeps its canvas size: size 32 at 1.1 pixels per unit
    // is 35.2, rasterised at 36, and a raster pixel then counts 32 / 36 units.
    float unitsPerPx = size / px;

    struct Item {
        char32_t c;
        int face;
        float advance;  // canvas units, kerning with the previous character included
    };
    std::vector<Item> items;
    items.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\r') continue;
        if (c == U'\t') c = U' ';
        // A newline stays outside the line ranges below, so its face is not used for drawing and
        // it does not count as missing.
        int face = c == U'\n' ? 0 : FaceFor(c);
        float adv = 0;
        if (c != U'\n') {
            if (face >= 0) {
                adv = faces_[face]->Advance(c, static_cast<float>(px)) * unitsPerPx;
                if (!items.empty() && items.back().face == face)
                    adv += faces_[face]->Kerning(items.back().c, c, static_cast<float>(px)) * unitsPerPx;
            } else {
                adv = (GlyphAtlas::MissingGlyph(px).width + 2 * std::max(1, px / 14)) * unitsPerPx;
            }
        }
        items.push_back({c, face, adv});
    }

    // Break into lines: at newlines, and where the wrap width is passed, after
    // the last space or beside the last CJK character.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    auto lineWidth = [&](size_t b, size_t e) {
        while (e > b && IsSpace(items[e - 1].c)) --e;
        float w = 0;
        for (size_t k = b; k < e; ++k) w += items[k].advance;
        return w;
    };
    size_t start = 0;
    float width = 0;
    size_t lastBreak = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        char32_t c = items[i].c;
        if (c == U'\n') {
            lines.push_back({start, i, lineWidth(start, i)});
            start = i + 1;
            width = 0;
            lastBreak = start;
            continue;
        }
        if (IsCjk(c) && i > start) lastBreak = i;
        // A space does not start a wrap and may hang past the edge. `i > start` gives a line at
        // least one character, even one wider than maxWidth, so each wrap moves forward.
        if (style.maxWidth > 0 && i > start && !IsSpace(c) && width + items[i].advance > style.maxWidth) {
            // With no break since the line's start, a long word is cut before character i.
            size_t cut = lastBreak > start ? lastBreak : i;
            lines.push_back({start, cut, lineWidth(start, cut)});
            start = cut;
            while (start < items.size() && IsSpace(items[start].c)) ++start;
            width = 0;
            lastBreak = start;
            // The cut lies beyond the old start, so start is at least 1 and the subtraction cannot
            // wrap around.
            i = start - 1;  // lay out the rest of the line again from its start
            continue;
        }
        width += items[i].advance;
        if (IsSpace(c) || IsCjk(c)) lastBreak = i + 1;
    }
    // Runs for empty text too, which gets one empty line and its height.
    lines.push_back({start, items.size(), lineWidth(start, items.size())});

    // Wrapped text is aligned within the full maxWidth, even when its lines are shorter; unwrapped
    // text within its widest line.
    float blockWidth = style.maxWidth;
    if (blockWidth <= 0)
        for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
    float ascent = faces_.empty() ? size * 0.8f : faces_.front()->Ascent(size);
    float lineHeight = LineHeight(size) * style.lineSpacing;

    const float pageW = static_cast<float>(atlas_.width()), pageH = static_cast<float>(atlas_.height());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float pen = style.align == TextAlign::Left     ? 0
                    : style.align == TextAlign::Center ? (blockWidth - l.width) * 0.5f
                                                       : blockWidth - l.width;
        float baseline = -ascent - lineHeight * static_cast<float>(li);
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            if (!IsSpace(it.c)) {
                bool ok = true;
                int face = it.face;
                // Characters without a face share the key of face -1 and character 0, so one box
                // per pixel size serves them all.
                const GlyphSlot& s = atlas_.Get(face, face >= 0 ? it.c : 0, px, [&] {
                    return face >= 0 ? faces_[face]->Rasterize(it.c, static_cast<float>(px)) : GlyphAtlas::MissingGlyph(px);
                }, ok);
                if (!ok) return false;
                if (face < 0) ++out.missing;
                if (s.width > 0) {
                    PlacedGlyph g;
                    g.x0 = pen + s.left * unitsPerPx;
                    g.x1 = g.x0 + s.width * unitsPerPx;
                    // s.top counts downwards from the baseline: a glyph reaching 20 pixels above
                    // it has -20, which the subtraction turns into a higher y.
                    g.y1 = baseline - s.top * unitsPerPx;
                    g.y0 = g.y1 - s.height * unitsPerPx;
                    g.u0 = s.x / pageW;
                    g.u1 = (s.x + s.width) / pageW;
                    g.v0 = s.y / pageH;
                    g.v1 = (s.y + s.height) / pageH;
                    out.glyphs.push_back(g);
                }
            }
            pen += it.advance;
        }
    }
    out.lines = static_cast<int>(lines.size());
    out.size = {blockWidth, lineHeight * static_cast<float>(lines.size())};
    return true;
}

}  // namespace wk
