/*
 * Draws a fading ribbon behind a followed object. AddTrail creates and configures the component,
 * Start builds the ring and the renderer, and each unpaused Update appends a section and raises
 * updated, upon which LateUpdate fades and redraws the strip. Section indices count up without
 * wrapping and are taken modulo the ring size to reach a slot. A section's lastIndex links it to
 * its predecessor; -1 means that no quad is drawn for it.
 */
#include "game/karts/TrailScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/karts/Skidmarks.h"

namespace wk::game {

TrailScript* TrailScript::AddTrail(Object* aGO) { return AddTrail(aGO, Normal::Y); }

TrailScript* TrailScript::AddTrail(Object* aGO, Normal aNormal) {
    if (!aGO) return nullptr;
    Object* o = Engine::Active().CreateObject(aGO->name + "Trail");
    auto* trail = o->AddComponent<TrailScript>();
    trail->followGO = aGO;
    if (auto m = Loader::Load<Material>(Loader::LoadMaterial("Shared", "Misc/TrailMaterial"))) {
        // Cloned so that changes to this trail's material leave the loaded one as it is.
        trail->material = m->Clone();
        trail->material->name = m->name + " (Instance)";
    }
    trail->normal = aNormal;
    return trail;
}

void TrailScript::SetGeneratingTrail(bool anOn) {
    // Only the change from off to on raises the flag, so passing true repeatedly does not break up
    // the strip.
    if (anOn && !pGeneratingTrail) pFirstSectionInTrail = true;
    pGeneratingTrail = anOn;
}

Vec3 TrailScript::Axis() const {
    const Transform* t = followGO ? &followGO->transform() : nullptr;
    switch (normal) {
    case Normal::X: return t ? t->Right() : Vec3::Right();
    case Normal::Z: return t ? t->Forward() : Vec3::Forward();
    case Normal::Y: break;
    }
    return t ? t->Up() : Vec3::Up();
}

void TrailScript::Start() {
    trailSections.assign(static_cast<size_t>(std::max(maxSections, 1)), TrailSection{});
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = object().AddComponent<MeshRenderer>();
    if (!renderer->mesh) {
        renderer->mesh = std::make_shared<Mesh>(object().name);
        renderer->mesh->dynamic = true;
    }
    renderer->castShadows = false;
    renderer->SetSharedMaterial(material);
    if (followGO) AddSection(followGO->transform().Position(), 1);
}

void TrailScript::Update() {
    if (Data::pause) return;
    if (followGO && pGeneratingTrail) AddSection(followGO->transform().Position(), 1);
    // Raised even when no section was added, so a trail that is switched off or has lost its
    // object goes on fading.
    updated = true;
}

void TrailScript::AddSection(const Vec3& pos, float intensity) {
    intensity = std::min(intensity, 1.0f);
    // The ring is empty until Start has sized it, and sections offered before that are dropped.
    if (intensity < 0 || trailSections.empty()) return;
    const int ring = static_cast<int>(trailSections.size());
    Vec3 n = Axis();
    TrailSection& c = trailSections[static_cast<size_t>(curNextNumSection % ring)];
    c.pos = pos;
    c.normal = n;
    c.intensity = intensity;
    c.colorMod = 0;
    if (curNextNumSection > 0) {
        TrailSection& p = trailSections[static_cast<size_t>((curNextNumSection - 1) % ring)];
        Vec3 x = Cross(c.pos - p.pos, n).Normalized();
        SetRibbonEdges(c, c.pos, x, markWidth);
        // Without a link, no quad spans the gap between the place where the trail was switched off
        // and the place where it resumes.
        if (pFirstSectionInTrail) {
            c.lastIndex = -1;
            pFirstSectionInTrail = false;
        } else {
            c.lastIndex = curNextNumSection - 1;
        }
        if (curNextNumSection == 1) SetRibbonEdges(p, c.pos, x, markWidth);
    }
    ++curNextNumSection;
    updated = true;
}

void TrailScript::LateUpdate() {
    if (!updated) return;
    updated = false;
    RebuildMesh();
}

void TrailScript::RebuildMesh() {
    auto* renderer = GetComponent<MeshRenderer>();
    Mesh* mesh = renderer ? renderer->mesh.get() : nullptr;
    if (!mesh) return;
    mesh->Clear();
    std::vector<uint32_t> triangles;
    const int ring = static_cast<int>(trailSections.size());
    const int count = std::min(curNextNumSection, ring);
    // The fade counts rebuilds, not elapsed time: with the default decay a section loses 0.1 per
    // rebuild at time scale 1 and 0.05 at 0.5.
    const float decay = trailDecay * Time::timeScale();
    for (int i = 0; i < count; ++i) {
        TrailSection& c = trailSections[static_cast<size_t>(i)];
        if (c.lastIndex == -1 || c.lastIndex <= curNextNumSection - maxSections) continue;
        c.intensity = math::Clamp01(c.intensity - decay);
        c.colorMod += 0.025f;
        if (c.colorMod > 1) c.colorMod = 0;
        // Cutting the link takes the section out of this and later rebuilds until its slot is
        // filled again.
        if (c.intensity < 0.01f) {
            c.lastIndex = -1;
            continue;
        }
        const TrailSection& l = trailSections[static_cast<size_t>(c.lastIndex % ring)];
        // Doubling holds the alpha at 1 or more down to an intensity of 0.5, so it drops below 1
        // only in the second half of the fade.
        Color cl(trailColor.r, trailColor.g, trailColor.b, 2 * l.intensity);
        Color cc(trailColor.r, trailColor.g, trailColor.b, 2 * c.intensity);
        AppendRibbonQuad(*mesh, triangles, l, c, cl, cc, 0, 1);
    }
    mesh->SetTriangles(std::move(triangles));
    mesh->MarkChanged();
}

}  // namespace wk::game
