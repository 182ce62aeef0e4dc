// The kart body's effects: drift sparks and wheel smoke at the rear mark
// points, the idle exhaust, and the four wheels' skid marks laid while
// drifting on the ground.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/karts/KartController.h"
#include "game/karts/KartData.h"
#include "game/karts/KartScript.h"
#include "game/karts/Skidmarks.h"

namespace wk::game {

namespace {

// Numbers start at 1, so array slot 0 belongs to "KartSkidmark1_Dummy".
std::string MarkPoint(int n) { return "KartSkidmark" + std::to_string(n) + "_Dummy"; }

Object& MarkDummy(Object& aModel, int n) {
    Object* o = aModel.FindChild(MarkPoint(n));
    if (!o) throw DataError("KartScript: the kart model " + aModel.name + " has no child " + MarkPoint(n));
    return *o;
}

// A failed load is logged and comes back as null, which UpdateEffects tests before cloning.
std::shared_ptr<Material> SharedMaterial(const std::string& aPath) {
    auto m = Loader::Load<Material>(Loader::LoadMaterial("Shared", aPath));
    if (!m) Log::Warning("KartScript: no material " + aPath);
    return m;
}

void SetEmitting(Object* anEffect, bool anOn) {
    if (!anEffect) return;
    for (ParticleSystem* ps : anEffect->GetComponentsInChildren<ParticleSystem>(true)) ps->emitting = anOn;
}

// An effect template under aParent at aPosition, keeping the template's own rotation.
Object* Attach(const char* aPath, Object& aParent, const Vec3& aPosition) {
    Object* effect = Loader::LoadSceneObject("Shared", aPath);
    if (!effect) return nullptr;
    effect->SetParent(&aParent, false);
    effect->transform().localPosition = aPosition;
    return effect;
}

}  // namespace

// Needs `kart` and pWheelRadius set beforehand, as the model is dereferenced at once. A missing
// mark point throws, while a missing effect template only leaves its slot null, which
// UpdateEffects skips.
void KartScript::InitializeEffects() {
    Object& model = *kart;
    auto shared = SharedMaterial("Effects/KartDrift_Material");
    for (int n = 1; n <= 2; ++n) {
        Object& dummy = MarkDummy(model, n);
        const Vec3 at{0, 0, pWheelRadius};
        Object* drift = Attach("Effects/KartDrift_PS", dummy, at);
        Object* smoke = Attach("Effects/KartWheelSmoke_PS", dummy, at);
        for (Object* effect : {drift, smoke}) {
            if (!effect) continue;
            // Sparks and smoke start on one shared material; UpdateEffects later gives the smoke
            // systems clones of their own.
            for (ParticleSystem* ps : effect->GetComponentsInChildren<ParticleSystem>(true)) ps->material = shared;
        }
        pDriftParticle[static_cast<size_t>(n - 1)] = drift;
        pWheelSmoke[static_cast<size_t>(n - 1)] = smoke;
    }
    if (Object* exhaust = Attach("Effects/ExhaustDefault_PS", model, Vec3::Zero())) {
        exhaust->transform().SetLocalEulerAngles(RestEuler());
        pExhaustEffect = exhaust;
    }
    effects = true;
}

void KartScript::InitializeSkidMarks() {
    Engine& e = engine();
    Object* parent = e.Find("KartSkidMarks");
    auto material = SharedMaterial("Effects/Skidmarks_Material");
    for (size_t i = 0; i < pSkidMarkObject.size(); ++i) {
        Object* o = e.CreateObject(object().name + "Skidmark" + std::to_string(i), parent);
        auto* renderer = o->AddComponent<MeshRenderer>();
        renderer->castShadows = false;
        renderer->receiveShadows = false;
        renderer->SetSharedMaterial(material);
        pSkidMarkScript[i] = o->AddComponent<Skidmarks>();
        pSkidMarkObject[i] = o;
        // -1 says that the wheel has no mark yet to continue from.
        pSkidMarkLastIndex[i] = -1;
        pSkidMarkDummy[i] = &MarkDummy(*kart, static_cast<int>(i) + 1);
    }
    skidmarks = true;
}

void KartScript::UpdateSkidMarks() {
    if (Data::pause || !controller || !kart) return;
    // Speed 50 gives 0.5; from 70 upwards the cap holds it at 0.7.
    const float intensity = std::min(0.7f, currentSpeed * 0.01f);
    // pRayPosition is the last ground point found under the kart, so a root 0.1 or more above it
    // lays nothing even while isGrounded is set.
    const bool laying =
        controller->inputDrift > 0 && isGrounded && transform().Position().y - pRayPosition.y < 0.1f;
    if (!laying) {
        // Forgetting the last indices lets the next drift start afresh instead of joining up with
        // the end of this one.
        pSkidMarkLastIndex.fill(-1);
        return;
    }
    // OrientHelper turns the model by -90 degrees about its x axis, so its forward axis points
    // along the ground normal, not the driving direction.
    const Vec3 normal = kart->transform().Forward();
    for (size_t i = 0; i < pSkidMarkScript.size(); ++i) {
        Skidmarks* marks = pSkidMarkScript[i].get();
        Object* dummy = pSkidMarkDummy[i].get();
        if (!marks || !dummy) continue;
        Vec3 p = dummy->transform().Position() + Vec3{0, 0.02f, 0};
        // The returned index goes back in on the next call, which links the marks of one drift.
        pSkidMarkLastIndex[i] = marks->AddSkidMark(p, normal, intensity, pSkidMarkLastIndex[i], "Tarmac");
    }
}

void KartScript::UpdateEffects() {
    if (Data::pause || !controller) return;

    const Dict& table = *SharedEntry({"WheelSmoke"}).d();
    // ReadStreetMaterial sets the texture name; one without an entry of its own uses "Default".
    const std::string key = table.Contains(pCurrentStreetTexture) ? pCurrentStreetTexture : "Default";
    // A ground hit at texture x 0.7 counts as the right half, so one texture can smoke on one side
    // and not on the other.
    const std::string side = pTexturePosition == DirectionEnum::RIGHT ? "Right" : "Left";
    const bool smoking = SharedEntry({"WheelSmoke", key, side + "Enabled"}).b() && isGrounded;
    // Read only while smoking, so a disabled side needs no Material key.
    const std::string value = smoking ? SharedEntry({"WheelSmoke", key, side + "Material"}).s() : std::string();
    for (const Ref<Object>& smoke : pWheelSmoke) {
        if (!smoke) continue;
        if (!smoking) {
            SetEmitting(smoke.get(), false);
            continue;
        }
        for (ParticleSystem* ps : smoke->GetComponentsInChildren<ParticleSystem>(true)) {
            // The material's name records which smoke is loaded: a system that already carries the
            // wanted name is not loaded again.
            if (!ps->material || ps->material->name != value + "_Material (Instance)") {
                Log::Message("Loading new wheel smoke");
                if (auto loaded = SharedMaterial("WheelSmoke/" + value + "_Material")) {
                    // Renaming a clone leaves the material that the loader returned unchanged for
                    // its other users.
                    ps->material = loaded->Clone();
                    ps->material->name = loaded->name + " (Instance)";
                }
            }
            ps->emitting = true;
        }
    }

    const bool drifting = controller->inputDrift > 0 && isGrounded;
    for (const Ref<Object>& sparks : pDriftParticle) SetEmitting(sparks.get(), drifting);

    // The absolute value covers reversing too: the exhaust runs at -1.5 and stops at 2 either way.
    SetEmitting(pExhaustEffect.get(), std::fabs(currentSpeed) < 2);
}

}  // namespace wk::game
