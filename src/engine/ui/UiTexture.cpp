/*
 * Draws one rectangle whose corners take the texture coordinates of `uvRect`; no texture, no
 * drawing.
 */
#include "engine/ui/UiTexture.h"

namespace wk {

void UiTexture::Fill(UiDrawContext& ctx) {
    if (!mainTexture) return;
    ctx.Rect(mainTexture, LocalMin(), LocalMax(), {uvRect.x, uvRect.y}, {uvRect.xMax(), uvRect.yMax()}, DrawColor());
}

}  // namespace wk
