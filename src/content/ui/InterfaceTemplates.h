#pragma once
// Object templates of the interface: "Prefabs/Fade", the full-screen fade
// sprite that the fades by preset name put under "FadePanel", and the
// text notice "Prefab/UIPrefab/Tip".
namespace wk {
class Engine;
}

namespace wk::content {

void RegisterInterfaceTemplates(Engine& anEngine);

}  // namespace wk::content
