// wildkart-sim ui-sheet --out F.png [--size WxH] [--atlas A.png] [--layout L.txt]:
// draws the interface sample sheet (every painted sprite, buttons, Latin and
// Chinese labels) on the CPU and writes it as a PNG; --atlas also writes the
// atlas; --layout draws that layout file instead of the sheet, with the
// objects of --hide P,Q hidden and those of --show R,S shown (paths below
// the layout's root).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "content/ui/AtlasPainter.h"
#include "content/ui/UiSheet.h"
#include "sim/Command.h"

namespace wk::sim {
namespace {

bool ParseSize(const std::string& text, int& w, int& h) {
    int n = 0;
    if (std::sscanf(text.c_str(), "%dx%d%n", &w, &h, &n) != 2 || n != static_cast<int>(text.size())) return false;
    return w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        if (comma > start) out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

int RunUiSheet(const Args& args) {
    std::string out = Option(args, "--out");
    std::string atlasOut = Option(args, "--atlas");
    if (out.empty() && atlasOut.empty()) {
        std::fprintf(stderr, "usage: wildkart-sim ui-sheet --out F.png [--size WxH] [--atlas A.png]\n");
        return 2;
    }
    int w = 1280, h = 720;
    std::string size = Option(args, "--size", "1280x720");
    if (!ParseSize(size, w, h)) {
        std::fprintf(stderr, "--size needs WIDTHxHEIGHT between 16 and 8192, not \"%s\"\n", size.c_str());
        return 2;
    }
    if (!atlasOut.empty()) {
        const auto atlas = content::InterfaceAtlas();
        if (!atlas->EnsurePixels() || !atlas->image.SavePng(atlasOut)) return 1;
        std::printf("ui-sheet: atlas written to %s\n", atlasOut.c_str());
    }
    std::string layout = Option(args, "--layout");
    if (!out.empty()) {
        UiBitmap picture;
        try {
            picture = layout.empty() ? content::RenderUiSheet(w, h)
                                     : content::RenderUiLayout(layout, w, h, Split(Option(args, "--hide")),
                                                               Split(Option(args, "--show")));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        if (!picture.SavePng(out)) return 1;
        std::printf("ui-sheet: %dx%d written to %s\n", w, h, out.c_str());
    }
    return 0;
}

Registration reg("ui-sheet", "draw the interface sample sheet (or --layout L.txt) to a PNG: --out F.png [--size WxH] [--atlas A.png]",
                 RunUiSheet);

}  // namespace
}  // namespace wk::sim
