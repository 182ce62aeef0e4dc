// Render logic that needs no GL: camera maths, particles, materials, meshes,
// quality levels, the interface list and the headless application loop.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/InterfaceDrawList.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace wk;

namespace {

// Sixty of these make one second, from which the particle counts below are worked out.
constexpr float kFrame = 1.0f / 60.0f;

// Each test starts with an empty engine that has been made the active one. No renderer is added to
// it, so components run their logic while nothing is drawn.
class RenderData : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        engine->MakeActive();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(RenderData, SplitScreenViewportsCoverTheScreenWithoutOverlap) {
    Camera* top = engine->CreateObject("Top")->AddComponent<Camera>();
    Camera* bottom = engine->CreateObject("Bottom")->AddComponent<Camera>();
    top->rect = {0, 0.5f, 1, 0.5f};
    bottom->rect = {0, 0, 1, 0.5f};
    // The odd height puts the shared edge at 360.5, rounded to 361 for both cameras. The heights
    // 361 and 360 add up to 721, so no row is left out or drawn twice; rounding each height by
    // itself could not promise that.
    EXPECT_EQ(top->PixelRectFor(1280, 721), (PixelRect{0, 361, 1280, 360}));
    EXPECT_EQ(bottom->PixelRectFor(1280, 721), (PixelRect{0, 0, 1280, 361}));
    // A rectangle reaching past the screen is clipped to it.
    top->rect = {0.75f, 0.5f, 0.5f, 1};
    // Across, the rectangle runs from 75 to 125 and is cut at 100; upwards it runs from 50 to 150
    // and is cut there too.
    EXPECT_EQ(top->PixelRectFor(100, 100), (PixelRect{75, 50, 25, 50}));
    // The shape is that of the camera's own part of the screen: half of 720 is 360 rows.
    EXPECT_FLOAT_EQ(bottom->AspectFor(1280, 720), 1280.0f / 360.0f);
}

TEST_F(RenderData, ProjectionMapsPointsAndRaysBothWays) {
    Object* o = engine->CreateObject("Cam");
    Camera* cam = o->AddComponent<Camera>();
    o->transform().SetPosition({3, 2, -10});
    o->transform().SetRotation(Quat::Euler(10, 30, 0));
    float aspect = 16.0f / 9.0f;
    Vec3 ahead = o->transform().Position() + o->transform().Forward() * 25;
    Vec3 vp = cam->WorldToViewportPoint(ahead, aspect);
    EXPECT_NEAR(vp.x, 0.5f, 1e-4);
    EXPECT_NEAR(vp.y, 0.5f, 1e-4);
    // The third value is the distance in front of the camera, not a depth between 0 and 1.
    EXPECT_NEAR(vp.z, 25, 1e-3);
    // Right of the camera lands right of centre; above lands above.
    Vec3 right = cam->WorldToViewportPoint(ahead + o->transform().Right() * 3, aspect);
    Vec3 up = cam->WorldToViewportPoint(ahead + o->transform().Up() * 3, aspect);
    EXPECT_GT(right.x, 0.5f);
    EXPECT_GT(up.y, 0.5f);
    for (Vec2 p : {Vec2{0.1f, 0.2f}, Vec2{0.9f, 0.7f}}) {
        Ray ray = cam->ViewportPointToRay(p, aspect);
        // Every point along the ray projects to the same place on the screen, so the distance of
        // 40 is free to choose.
        Vec3 back = cam->WorldToViewportPoint(ray.origin + ray.direction * 40, aspect);
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    cam->orthographic = true;
    // The right edge at mid height. In this mode the view reaches orthographicSize upwards and
    // that times the aspect sideways, whatever the depth, so this is the expected offset from the
    // point 5 units straight ahead.
    Vec3 w = cam->ViewportToWorldPoint({1, 0.5f, 5}, aspect);
    EXPECT_NEAR(Distance(w, o->transform().Position() + o->transform().Forward() * 5), cam->orthographicSize * aspect, 1e-3);
}

TEST_F(RenderData, CullingMaskSelectsLayersByBit) {
    Camera* cam = engine->CreateObject("Cam")->AddComponent<Camera>();
    // In two's complement -5 ends in the bits 11111011, in which only bit 2 is clear.
    cam->cullingMask = static_cast<uint32_t>(-5);  // all but layer 2
    EXPECT_TRUE(cam->DrawsLayer(0));
    EXPECT_FALSE(cam->DrawsLayer(2));
    EXPECT_TRUE(cam->DrawsLayer(31));
    // Numbers outside 0 to 31 have no bit in the mask and are refused; shifting a 32-bit value by
    // them would be undefined.
    EXPECT_FALSE(cam->DrawsLayer(32));
    EXPECT_FALSE(cam->DrawsLayer(-1));
}

TEST_F(RenderData, ImageEffectsKeepTheirOrderAndGoById) {
    Camera* cam = engine->CreateObject("Cam")->AddComponent<Camera>();
    auto a = std::make_shared<Material>("ImageEffect/Copy"), b = std::make_shared<Material>("ImageEffect/RadialBlur");
    int ia = cam->AddImageEffect({a, nullptr, true});
    int ib = cam->AddImageEffect({b, nullptr, true});
    ASSERT_EQ(cam->ImageEffects().size(), 2u);
    EXPECT_EQ(cam->ImageEffects()[0]->material, a);
    // The ids are not positions in the list: with the first effect gone, the second moves to the
    // front but still answers to its old id, and the removed id finds nothing.
    cam->RemoveImageEffect(ia);
    ASSERT_EQ(cam->ImageEffects().size(), 1u);
    EXPECT_EQ(cam->FindImageEffect(ib)->material, b);
    EXPECT_EQ(cam->FindImageEffect(ia), nullptr);
    // Headless: no renderer, nothing drawn, no crash.
    EXPECT_FALSE(cam->Render());
}

TEST_F(RenderData, ParticlesEmitByRateAgeOutAndStopEmitting) {
    Object* o = engine->CreateObject("Smoke");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->emissionRate = 30;
    ps->startLifetime = 0.5f;
    // With equal lifetimes the counts follow from rate and age alone: 0.25 s x 30 = 7.5 at first,
    // then 0.5 s x 30 = 15 once as many die as are born.
    ps->lifetimeRandomness = 0;
    Frames(15);  // 0.25 s: about 7 particles, none old enough to die
    EXPECT_NEAR(ps->particleCount(), 7, 1);
    Frames(45);  // steady state: rate x lifetime
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    // Ends the emission only. Particles already out live on, so the system counts as alive until
    // the last has aged away; 31 frames are just over the lifetime of 0.5 s.
    ps->Stop();
    EXPECT_TRUE(ps->IsAlive());
    Frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->maxParticles = 5;
    // A burst is held to maxParticles as well: of the 20 asked for, 5 are made.
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(RenderData, AParticleFractionDrawsTheSameSubsetAllTheirLivesAndSmallSystemsWhole) {
    auto* ps = engine->CreateObject("Smoke")->AddComponent<ParticleSystem>();
    // Only the bursts asked for below may add particles, or the counts would not hold.
    ps->emitting = false;
    ps->lifetimeRandomness = 0;
    ps->maxParticles = 400;
    ps->Emit(400);
    ps->BuildMesh({1, 0, 0}, {0, 1, 0}, 0.5f);
    // Each particle is a quad of four vertices. The wide tolerance allows for a choice made
    // particle by particle, which comes near a half without hitting it.
    size_t half = ps->mesh().vertices.size() / 4;
    EXPECT_NEAR(static_cast<double>(half), 200.0, 40.0);
    // A copy, because building again refills the same mesh. Equal vertices afterwards mean the
    // same particles were chosen, so a reduced system does not flicker from one build to the next.
    std::vector<Vec3> first(ps->mesh().vertices.begin(), ps->mesh().vertices.end());
    ps->BuildMesh({1, 0, 0}, {0, 1, 0}, 0.5f);
    EXPECT_EQ(std::vector<Vec3>(ps->mesh().vertices.begin(), ps->mesh().vertices.end()), first);
    ps->BuildMesh({1, 0, 0}, {0, 1, 0});
    // Without a fraction all 400 are drawn, four vertices each.
    EXPECT_EQ(ps->mesh().vertices.size(), 1600u);
    ps->Clear();
    ps->Emit(5);
    ps->BuildMesh({1, 0, 0}, {0, 1, 0}, 0.1f);
    // A tenth of five would leave next to nothing, so a system this small is drawn whole: 5 x 4 =
    // 20.
    EXPECT_EQ(ps->mesh().vertices.size(), 20u);
}

TEST(MeshLevels, QualityBiasPicksTheSimplerMeshSoonerAndCullScaleDrawsLess) {
    MeshRenderer r;
    r.mesh = std::make_shared<Mesh>("Near");
    r.lodMesh = std::make_shared<Mesh>("Far");
    r.lodDistance = 40;
    r.cullDistance = 160;
    // The bias brings the switch nearer: 40 / 1.6 = 25, so 30 draws the far mesh and 24 the near
    // one. The cull scale shortens the reach: 160 x 0.75 = 120, so 125 draws nothing and 115 the
    // far mesh.
    struct Case {
        float distance, bias, cull;
        std::string drawn;
    } cases[] = {{39, 1, 1, "Near"},  {41, 1, 1, "Far"},    {30, 1.6f, 1, "Far"},     {24, 1.6f, 1, "Near"},
                 {159, 1, 1, "Far"}, {161, 1, 1, "none"}, {125, 1, 0.75f, "none"}, {115, 1, 0.75f, "Far"}};
    for (const Case& c : cases) {
        const Mesh* m = r.MeshAt(c.distance, c.bias, c.cull);
        // No mesh at all means that the object is beyond its reach and is not drawn.
        EXPECT_EQ(m ? m->name : "none", c.drawn) << c.distance << " " << c.bias << " " << c.cull;
    }
}

TEST_F(RenderData, LocalParticlesMoveWithTheirObjectWorldOnesStayBehind) {
    Object* a = engine->CreateObject("World");
    Object* b = engine->CreateObject("Local");
    auto* world = a->AddComponent<ParticleSystem>();
    auto* local = b->AddComponent<ParticleSystem>();
    local->worldSpace = false;
    for (auto* ps : {world, local}) {
        ps->emitting = false;
        // The particle must stay where it was born, so that the bounds show nothing but the effect
        // of moving the object.
        ps->startSpeed = 0;
        ps->speedRandomness = 0;
        ps->Emit(1);
    }
    // Moved after the burst: the world particle keeps its birthplace at 0, while the local one is
    // carried along to 10.
    a->transform().SetPosition({10, 0, 0});
    b->transform().SetPosition({10, 0, 0});
    EXPECT_NEAR(world->WorldBounds().center.x, 0, 1e-4);
    EXPECT_NEAR(local->WorldBounds().center.x, 10, 1e-4);
}

TEST_F(RenderData, ParticleQuadsCarryColourAndSizeOverLife) {
    auto* ps = engine->CreateObject("Sparks")->AddComponent<ParticleSystem>();
    ps->emitting = false;
    ps->startLifetime = 1;
    ps->lifetimeRandomness = 0;
    ps->startSpeed = 0;
    ps->startSize = 1;
    ps->endSize = 3;
    ps->startColor = Color(1, 0, 0, 1);
    ps->endColor = Color(0, 0, 1, 0);
    ps->Emit(1);
    // Half of the lifetime of 1, so colours and size are midway between start and end: red and
    // blue 0.5 each, alpha 0.5, size 2. The lifetime must not vary for this to hold.
    ps->Simulate(0.5f);
    ps->BuildMesh({1, 0, 0}, {0, 1, 0});
    const Mesh& m = ps->mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.TriangleCount(), 2);
    EXPECT_NEAR(m.colors[0].r, 0.5f, 1e-4);
    EXPECT_NEAR(m.colors[0].b, 0.5f, 1e-4);
    EXPECT_NEAR(m.colors[0].a, 0.5f, 1e-4);
    // Half size 0.5 x 2 x the per-particle scale (0.8 ... 1.2): diagonal of the quad.
    float diag = Distance(m.vertices[0], m.vertices[2]);
    // A square of side 2 has a diagonal of about 2.83, which the random scale spreads from 2.26 to
    // 3.39.
    EXPECT_GT(diag, 2 * std::sqrt(2.0f) * 0.8f - 1e-3);
    EXPECT_LT(diag, 2 * std::sqrt(2.0f) * 1.2f + 1e-3);
}

TEST(Materials, ShaderNamesBringTheirBlendQueueAndDepthDefaults) {
    struct Case {
        // The three settings are checked apart from one another because none follows from the
        // rest: the sky is opaque like "Lit" and yet leaves depth writing off.
        const char* shader;
        BlendMode blend;
        bool transparent;
        bool zWrite;
    };
    const Case cases[] = {{"Lit", BlendMode::Opaque, false, true},
                          {"Particle/Alpha", BlendMode::Alpha, true, false},
                          {"Particle/Additive", BlendMode::Additive, true, false},
                          {"Ribbon", BlendMode::Alpha, true, false},
                          {"Sky", BlendMode::Opaque, false, false}};
    for (const auto& c : cases) {
        Material m(c.shader);
        EXPECT_EQ(m.blend, c.blend) << c.shader;
        EXPECT_EQ(m.IsTransparent(), c.transparent) << c.shader;
        EXPECT_EQ(m.zWrite, c.zWrite) << c.shader;
    }
}

TEST(Materials, RenderersShareUntilTheyAskForTheirOwnCopy) {
    Engine engine;
    engine.MakeActive();
    auto shared = std::make_shared<Material>("Lit");
    auto* a = engine.CreateObject("A")->AddComponent<MeshRenderer>(nullptr, shared);
    auto* b = engine.CreateObject("B")->AddComponent<MeshRenderer>(nullptr, shared);
    // Writes to the material both renderers hold, so the other one sees the change.
    a->sharedMaterial()->SetMainTextureOffset({0, 0.5f});
    EXPECT_EQ(b->sharedMaterial()->mainTextureOffset().y, 0.5f);
    // The first call gives this renderer a copy of its own, and later calls return the same one.
    // Changes to it no longer reach the shared material, which stays at 0.5.
    auto own = b->material();
    own->SetMainTextureOffset({0, 0.75f});
    EXPECT_EQ(shared->mainTextureOffset().y, 0.5f);
    EXPECT_EQ(b->material(), own);  // made once
    // A value that was never set comes back as the fallback passed in; an unset texture scale is
    // 1.
    EXPECT_EQ(own->GetFloat("_Missing", 7), 7);
    EXPECT_EQ(shared->GetTextureScale("_MainTex").x, 1);
}

TEST(Meshes, BuilderFacesPointOutwardAndValidationNamesTheMesh) {
    MeshBuilder b;
    b.Box({0, 0, 0}, {2, 2, 2}, Color::White());
    // What is added from here on goes to the second submesh, so box and sphere can be counted
    // apart: six sides of two triangles make 12, and the sphere has 80.
    b.SetSubmesh(1);
    b.Sphere({5, 0, 0}, 1, 1, Color::White());
    auto mesh = b.Build("Probe");
    EXPECT_EQ(mesh->SubMeshCount(), 2);
    EXPECT_EQ(mesh->Triangles(0).size() / 3, 12u);
    EXPECT_EQ(mesh->Triangles(1).size() / 3, 80u);
    for (int s = 0; s < 2; ++s) {
        Vec3 centre = s == 0 ? Vec3{0, 0, 0} : Vec3{5, 0, 0};
        const auto& t = mesh->Triangles(s);
        for (size_t i = 0; i < t.size(); i += 3) {
            Vec3 a = mesh->vertices[t[i]], bb = mesh->vertices[t[i + 1]], c = mesh->vertices[t[i + 2]];
            // The cross product gives the side the winding faces, and it must point away from the
            // shape's centre. That test is enough because both shapes are convex around their
            // centres.
            EXPECT_GT(Dot(Cross(bb - a, c - a), (a + bb + c) / 3 - centre), 0) << "submesh " << s << " face " << i / 3;
        }
    }
    EXPECT_EQ(mesh->Validate(), "");
    // One colour too few for the vertices; the message has to say which mesh is at fault.
    mesh->colors.pop_back();
    EXPECT_NE(mesh->Validate().find("Mesh 'Probe'"), std::string::npos);
    // Takes the mismatch away first, so that the next message is about the bad index and not about
    // the colours.
    mesh->colors.clear();
    mesh->SetTriangles({0, 1, 99999}, 0);
    EXPECT_NE(mesh->Validate().find("index 99999"), std::string::npos);
}

// Flat faces: each face ends at a vertex of its own that holds its normal
// and colour; its other corners are shared, so far fewer vertices than
// three a face are shaded. Kept texture coordinates keep corners apart.
TEST(Meshes, FlatFacesEndAtTheirOwnVertexAndShareTheirOtherCorners) {
    const Color red = Color::Bytes(200, 20, 20), blue = Color::Bytes(20, 20, 200);
    auto side = [&](float x) { return x < 0 ? red : blue; };
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> build;
        MeshBuilder::Uv uv;
        // An upper limit on sharing: without any, each face would need three vertices. The
        // textured box is allowed more because corners with different coordinates cannot be
        // merged.
        float mostVerticesPerFace;
    };
    const Case cases[] = {
        {"box", [&](MeshBuilder& b) { b.Box({0, 0, 0}, {2, 1, 3}, red); }, MeshBuilder::Uv::Drop, 1.5f},
        {"hills", [&](MeshBuilder& b) {
             b.Grid({0, 0, 0}, 8, 8, 8, 8, [](float x, float z) { return std::sin(x) * std::cos(z); },
                    [&](float x, float, float) { return side(x); });
         }, MeshBuilder::Uv::Drop, 1.2f},
        {"rock", [&](MeshBuilder& b) { b.Sphere({1, 2, 3}, 1, 2, blue, 0.3f); }, MeshBuilder::Uv::Drop, 1.2f},
        {"two submeshes", [&](MeshBuilder& b) {
             b.Cylinder({0, 0, 0}, 1, 2, 8, red);
             b.SetSubmesh(1);
             b.Cone({-3, 0, 0}, 1, 2, 8, red);
         }, MeshBuilder::Uv::Drop, 1.5f},
        {"textured box", [&](MeshBuilder& b) { b.Box({0, 0, 0}, {2, 1, 3}, red); }, MeshBuilder::Uv::Keep, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        c.build(b);
        auto mesh = b.Build(c.name, c.uv);
        ASSERT_TRUE(mesh->flatFaces);
        ASSERT_EQ(mesh->Validate(), "");
        EXPECT_EQ(mesh->uv.size(), c.uv == MeshBuilder::Uv::Keep ? mesh->vertices.size() : 0u);
        // Declared outside the loop over submeshes, so a vertex may end only one face in the whole
        // mesh, not merely one within its submesh.
        std::set<uint32_t> ends;
        for (int s = 0; s < mesh->SubMeshCount(); ++s) {
            const auto& t = mesh->Triangles(s);
            for (size_t i = 0; i < t.size(); i += 3) {
                // The third index is the corner that carries the face's normal and colour. The
                // values at the other two may belong to other faces and are not checked.
                const uint32_t last = t[i + 2];
                EXPECT_TRUE(ends.insert(last).second) << "two faces end at vertex " << last;
                Vec3 a = mesh->vertices[t[i]], bb = mesh->vertices[t[i + 1]], cc = mesh->vertices[last];
                Vec3 n = Cross(bb - a, cc - a).Normalized();
                EXPECT_NEAR(Dot(n, mesh->normals[last]), 1, 1e-4) << "face " << i / 3;
                // The hills are coloured by the middle of each face, so the expected colour is
                // taken from the average x of its corners. The other shapes have a single colour.
                Color want = c.name == std::string("hills") ? side((a.x + bb.x + cc.x) / 3) : c.name == std::string("rock") ? blue : red;
                EXPECT_EQ(mesh->colors[last], want) << "face " << i / 3;
            }
        }
        const float faces = static_cast<float>(mesh->TriangleCount());
        // For the plain box this allows 12 x 1.5 = 18 vertices where separate corners would take
        // 36, and for the textured one 24.
        EXPECT_LE(static_cast<float>(mesh->vertices.size()), faces * c.mostVerticesPerFace);
    }
}

// With nothing to draw them, marked meshes let go of their arrays when
// their renderer starts, keeping what is read of them afterwards: the
// submeshes' triangle counts (the parts drawn, the ground check) and bounds.
TEST_F(RenderData, UploadOnlyMeshesLetGoOfTheirArraysWhenNothingDrawsThem) {
    MeshBuilder b;
    b.Box({0, 0, 0}, {2, 2, 2}, Color::White());
    b.SetSubmesh(2);  // submesh 1 stays empty
    b.Sphere({5, 0, 0}, 1, 1, Color::White());
    struct Case {
        const char* name;
        // Both flags matter: arrays go only when the mesh is marked for it and is not dynamic.
        bool marked, dynamic;
        bool freed;
    } cases[] = {{"marked", true, false, true}, {"unmarked", false, false, false}, {"dynamic", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* r = engine->CreateObject(c.name)->AddComponent<MeshRenderer>(b.Build(c.name), std::make_shared<Material>());
        r->lodMesh = b.Build(std::string(c.name) + "Far");
        // Has to happen before the first frame, since that is when the renderer starts and the
        // arrays are let go. The far mesh follows the same rule as the near one.
        for (Mesh* m : {r->mesh.get(), r->lodMesh.get()}) m->freeArraysWhenUploaded = c.marked, m->dynamic = c.dynamic;
        // Bounds and version are noted while the arrays still exist, to compare with what the mesh
        // reports after they are gone.
        const Bounds bounds = r->mesh->bounds();
        const auto version = r->mesh->Version();
        Frames(1);
        for (Mesh* m : {r->mesh.get(), r->lodMesh.get()}) {
            EXPECT_EQ(m->arraysFreed(), c.freed);
            EXPECT_EQ(m->vertices.empty(), c.freed);
            EXPECT_EQ(m->Triangles(0).empty(), c.freed);
            EXPECT_EQ(m->SubMeshCount(), 3);
            EXPECT_EQ(m->TriangleCount(0), 12);
            // The empty submesh keeps its number and counts 0, so the total is 12 + 0 + 80 = 92.
            EXPECT_EQ(m->TriangleCount(1), 0);
            EXPECT_EQ(m->TriangleCount(2), 80);
            EXPECT_EQ(m->TriangleCount(), 92);
        }
        EXPECT_EQ(r->mesh->bounds().center, bounds.center);
        EXPECT_EQ(r->mesh->bounds().extents, bounds.extents);
        EXPECT_EQ(r->mesh->Version(), version);  // an uploaded copy would stay
        std::vector<Renderable::Part> parts;
        r->CollectParts({1, 0, 0}, {0, 1, 0}, parts);
        // The empty submesh yields no part, so the second part is submesh 2 and not 1. A part's
        // place in the list is therefore not its submesh number.
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[1].submesh, 2);
    }
    // New triangles make a freed mesh a mesh of its own again.
    Mesh& m = *engine->Find("marked")->GetComponent<MeshRenderer>()->mesh;
    // Only submesh 1 is given triangles. The count kept for submesh 0 must not survive next to
    // them, so it drops from 12 to 0.
    m.SetTriangles({0, 1, 2}, 1);
    EXPECT_FALSE(m.arraysFreed());
    EXPECT_EQ(m.TriangleCount(1), 1);
    EXPECT_EQ(m.TriangleCount(0), 0);
}

TEST(Textures, UndecodableBytesGiveAMissingTextureAndANamedError) {
    LogCapture log;
    // Loading that fails still returns a texture object, marked as missing, so callers need no
    // null check; the log names the source.
    auto t = Texture::FromEncoded("Crowd.png", {1, 2, 3, 4});
    EXPECT_TRUE(t->Missing());
    EXPECT_TRUE(log.Contains("Crowd.png"));
    auto f = Texture::FromFile("/nonexistent/Road.png");
    EXPECT_TRUE(f->Missing());
    EXPECT_TRUE(log.Contains("/nonexistent/Road.png"));
}

TEST(Quality, TwoLevelsByNameAndOnlyFantasticAddsShadowsAndEffects) {
    // The level is shared by the whole process, so it is reset here against what ran earlier and
    // again at the end for what runs later.
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Very Low", "Fantastic"}));
    EXPECT_FALSE(QualitySettings::Current().shadows);
    EXPECT_FALSE(QualitySettings::Current().imageEffects);
    QualitySettings::SetQualityLevel(QualitySettings::IndexOf("Fantastic"));
    EXPECT_TRUE(QualitySettings::Current().shadows);
    EXPECT_TRUE(QualitySettings::Current().imageEffects);
    // There is no level 7; the setting ends at 1, the higher of the two.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::IndexOf("Ultra"), -1);
    QualitySettings::Reset();
}

TEST(InterfaceList, BatchesRunsOfOneTextureAndClip) {
    InterfaceDrawList list;
    auto atlas = std::make_shared<Texture>(4, 4), font = std::make_shared<Texture>(4, 4);
    list.Quad(atlas, {0, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    list.Quad(atlas, {20, 0, 10, 10}, {0, 0, 1, 1}, Color::White());
    list.Quad(font, {0, 0, 5, 5}, {0, 0, 1, 1}, Color::White());
    list.Quad(atlas, {0, 0, 5, 5}, {0, 0, 1, 1}, Color::White(), {0, 0, 50, 50});
    // The first two quads share texture and clip and form one batch of 2 x 6 = 12 vertices. The
    // last uses the first texture again but does not join them: the font quad lies between, and
    // its clip differs.
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].vertices.size(), 12u);
    EXPECT_EQ(list.batches()[2].clip, (PixelRect{0, 0, 50, 50}));
    // A quad's corners: lower left first, upper right in both triangles.
    const auto& v = list.batches()[1].vertices;
    EXPECT_EQ(v[0].position, (Vec2{0, 0}));
    EXPECT_EQ(v[2].position, (Vec2{5, 5}));
    EXPECT_EQ(v[2].uv, (Vec2{1, 1}));
    InterfaceVertex loose[4] = {};
    // Four loose vertices make one triangle and a remainder of one, so three are kept, in a new
    // batch as the texture is a different one.
    list.Add(nullptr, loose, 4);  // a partial triangle is dropped
    EXPECT_EQ(list.batches().back().vertices.size(), 3u);
    list.Clear();
    EXPECT_TRUE(list.Empty());
}

TEST(HeadlessApplication, RunsFixedFramesWithoutWindowOrRenderer) {
    Engine engine;
    engine.MakeActive();
    AppConfig config;
    config.mode = AppMode::Headless;
    // Time advances by this much per frame whatever the clock says, so 25 frames end at 25 x 0.02
    // = 0.5.
    config.fixedFrameTime = 0.02f;
    Application app(engine, config);
    std::string error;
    ASSERT_TRUE(app.Open(&error)) << error;
    EXPECT_EQ(app.renderer(), nullptr);
    // The engine has no renderer service either, so components that look for one find nothing.
    EXPECT_EQ(engine.Get<Renderer>(), nullptr);
    EXPECT_FALSE(engine.rendering);
    app.Run(25);
    EXPECT_EQ(engine.time().frameCount, 25);
    EXPECT_NEAR(engine.time().time, 0.5, 1e-5);
    // With no renderer there is no picture to read back, and the capture comes back empty instead
    // of failing.
    EXPECT_TRUE(app.Capture().Empty());
}

}  // namespace
