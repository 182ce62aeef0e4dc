#include "content/tracks/TrackScenes.h"

#include <algorithm>
#include <optional>

#include "content/GameContent.h"
#include "content/tracks/ShotView.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackImage.h"
#include "content/tracks/TrackLayout.h"
#include "engine/app/ShotScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "game/data/Data.h"
#include "game/data/Loader.h"
#include "game/race/TrackManager.h"

namespace wk::content {

namespace {

// A view of a built track: "high" over the whole circuit, "grid" the eight
// karts of a race from in front, or "path" along the road at a lap fraction (--at F).
bool SetupTrackShot(Engine& e, const ShotArgs& args, std::string* error) {
    std::string track = ShotArg(args, "--track", "WesternTrack1");
    std::string view = ShotArg(args, "--view", "high");
    if (view != "high" && view != "grid" && view != "path") {
        if (error) *error = "--view is high, grid or path, not " + view;
        return false;
    }
    if (std::find(TrackNames().begin(), TrackNames().end(), track) == TrackNames().end()) {
        if (error) *error = "no track " + track;
        return false;
    }
    TrackSpec spec;
    std::optional<TrackLayout> built;
    try {
        spec = LoadTrackSpec(track);
        built = TrackLayout::Build(spec);
    } catch (const TrackError& err) {
        if (error) *error = err.what();
        return false;
    }
    const TrackLayout& layout = *built;
    SetUpGame(e);
    e.scenes().LoadImmediately(track, false);

    Vec3 eye, target;
    if (view == "path") {
        // Behind and above the road at a fraction of the lap, looking along it.
        float at = 0.5f;
        try {
            at = std::stof(ShotArg(args, "--at", "0.5"));
        } catch (const std::exception&) {
            if (error) *error = "--at needs a lap fraction";
            return false;
        }
        PathSample s = layout.At(at);
        eye = s.position - s.forward * 12 + Vec3{0, 4, 0};
        target = layout.AtDistance(s.distance + 25).position + Vec3{0, 1, 0};
    } else if (view == "grid") {
        // The eight karts of a race on their start positions, seen from in
        // front of the grid so that every driver faces the camera.
        game::Data::Init(ReadAsset("Globals.txt"), ReadAsset("SharedData.txt"));
        game::Data::track = track;
        game::TrackManager::SetupTrack(track);
        Vec3 centre = Vec3::Zero();
        for (const Pose& p : layout.StartPositions()) centre = centre + p.position;
        centre = centre * (1.0f / static_cast<float>(layout.StartPositions().size()));
        Vec3 f = layout.StartPositions().front().rotation * Vec3::Forward();
        float ahead = 0;
        for (const Pose& p : layout.StartPositions()) ahead = std::max(ahead, Dot(p.position - centre, f));
        eye = centre + f * (ahead + 19) + Vec3{0, 6.5f, 0};
        target = centre + f * 2.0f;
    } else {
        Vec3 lo = layout.BoundsMin(), hi = layout.BoundsMax();
        target = (lo + hi) * 0.5f;
        float span = std::max(hi.x - lo.x, hi.z - lo.z);
        eye = target + Vec3{0, span * 0.38f, -span * 0.42f};
    }
    Object* cam = e.CreateObject("ShotCamera");
    cam->transform().SetPosition(eye);
    cam->transform().LookAt(target);
    const ShotView shot = AddShotView(e, cam, spec.fog);
    if (view == "grid") shot.view->fieldOfView = 30;
    shot.sky->farClipPlane = 1000;
    return true;
}

ShotSceneRegistration trackShot("track", SetupTrackShot);

}  // namespace

void RegisterTracks(Engine& anEngine, int aFirstIndex) {
    int index = aFirstIndex;
    for (const std::string& name : TrackNames()) {
        anEngine.scenes().Register(
            name,
            [name](Engine& e) {
                // Bad data is reported, not thrown into the race: the loading
                // check then keeps waiting for the root objects.
                try {
                    BuildTrackScene(e, LoadTrackSpec(name));
                } catch (const TrackError& err) {
                    Log::Error(std::string("Track scene not built: ") + err.what());
                }
            },
            index++);
        anEngine.resources().RegisterAsset(
            game::Loader::ResourcePath("Shared", "Textures/", "TrackImages/" + name + "_Texture"), AssetKind::Texture,
            [name]() -> std::shared_ptr<Asset> {
                try {
                    return PaintTrackImage(LoadTrackSpec(name));
                } catch (const TrackError& err) {
                    Log::Error(std::string("Track image not painted: ") + err.what());
                    auto missing = std::make_shared<Texture>();
                    missing->name = name + "_Texture";
                    return missing;
                }
            });
    }
}

}  // namespace wk::content
