#include "engine/render/Image.h"

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace wk {

Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return Color::Bytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

bool Image::WritePng(const std::string& path) const {
    if (Empty() || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Cannot write " + path + ": the picture is empty");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace wk
