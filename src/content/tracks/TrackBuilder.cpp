/*
 * Turns a track's data into scene objects. The layout computed from the data goes, with the
 * theme's look and a seeded random generator, into one context that is handed to each building
 * step. The five roots are created before the first step, so that the steps can hang their objects
 * under them.
 */
#include "content/tracks/TrackBuilder.h"

#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackParts.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineShape.h"
#include "game/race/LevelRenderSettings.h"
#include "game/race/TrackRoots.h"

namespace wk::content {

const std::vector<std::string>& TrackNames() {
    // Made on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> names = {"WesternTrack1", "WesternTrack2", "WesternTrack3",
                                                   "CityTrack1",    "CityTrack3",    "FarmTrack3",
                                                   "JurassicTrack1", "JurassicTrack2", "JurassicTrack4"};
    return names;
}

void BuildTrackScene(Engine& e, const TrackSpec& aSpec) {
    TrackLayout layout = TrackLayout::Build(aSpec);
    TrackContext c(e, aSpec, layout, ThemeLook(aSpec.theme));
    // Seeded from the data, so that building the same track again starts from the same random
    // numbers.
    c.rng.seed(static_cast<unsigned>(aSpec.seed));
    // The order of the names matters, as each root is picked by its index.
    auto roots = game::TrackRootNames(aSpec.name);
    c.scenery = e.CreateObject(roots[0]);
    c.dummies = e.CreateObject(roots[1]);
    c.misc = e.CreateObject(roots[2]);
    c.path = e.CreateObject(roots[3]);
    c.skybox = e.CreateObject(roots[4]);

    // The path's curve runs through every other sample, just above the road.
    std::vector<Vec3> knots;
    const auto& samples = layout.Samples();
    for (size_t i = 0; i < samples.size(); i += 2) knots.push_back(samples[i].position + Vec3{0, 0.1f, 0});
    c.path->AddComponent<SplineShape>()->curves.emplace_back(std::move(knots));

    // Has to run before BuildGround, whose land pieces read the heights and near-road marks filled
    // in here.
    ComputeLand(c);
    BuildGround(c);
    BuildWalls(c);
    BuildScenery(c);
    BuildFeatures(c);
    BuildMarkers(c);
    BuildCameraDummies(c);
    BuildSkybox(c);

    // Everything that reads the track's meshes (collision, sight lines) has
    // read them: from here on only the renderer does.
    for (Object* root : {c.scenery, c.dummies, c.misc, c.path, c.skybox})
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
            for (Mesh* m : {r->mesh.get(), r->lodMesh.get()})
                if (m) m->freeArraysWhenUploaded = true;

    auto* look = c.misc->AddComponent<game::LevelRenderSettings>();
    look->sunColor = game::Color32::From(aSpec.sun);
    look->ambientColor = game::Color32::From(aSpec.ambient);
    look->fogColor = game::Color32::From(aSpec.fog);
    look->fogDensity = aSpec.fogDensity;
}

}  // namespace wk::content
