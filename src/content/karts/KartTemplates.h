#pragma once
namespace wk {
class Engine;
}

namespace wk::content {

// The kart template "BundleAssets/Shared/Prefabs/Karts/Kart_Prefab" and the
// nine drivers' body materials "BundleAssets/Shared/Materials/Karts/Kart<Driver>_Material".
void RegisterKartTemplates(Engine& anEngine);

}  // namespace wk::content
