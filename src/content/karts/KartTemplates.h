#pragma once
namespace wk {
class Engine;
}

namespace wk::content {

// The kart template (a capsule and the model, wheels and shadow; the track
// constructor adds the rigid body) "BundleAssets/Shared/Prefabs/Karts/Kart_Prefab" and the
// nine drivers' body materials "BundleAssets/Shared/Materials/Karts/Kart<Driver>_Material".
void RegisterKartTemplates(Engine& anEngine);

}  // namespace wk::content
