/*
 * Runs small scenes through whole engine frames and compares positions, velocities, ray hits and
 * contact callbacks with values worked out by hand. The fixture gives each test its own engine
 * with a Physics service; a test builds its objects, advances time through Frames, and then reads
 * the bodies and transforms. Ray queries are static calls that name no engine, and several tests
 * make them without running a frame at all. Contacts reach a test through a behaviour that stores
 * the callbacks for reading afterwards. Tolerances are wide where a body settles on a surface and
 * narrow where the result is plain arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace wk;

namespace {

// The tests count on a frame of this length running one physics step: velocities after a single
// frame and the count of "stay" events both rest on it. Half of it runs no step, which the
// interpolation test uses.
constexpr float kStep = 1.0f / 60.0f;

// Keeps copies of what each callback delivers, so a test can read the events after the frames have
// run and even after the other object has been destroyed.
struct ContactLog : Behaviour {
    struct Event {
        std::string kind;
        std::string other;
        std::vector<ContactPoint> contacts;
    };
    std::vector<Event> events;
    // The other object's name is copied during the callback, because the object may be gone by the
    // time a test looks. A collision that carries no object is written as "<gone>".
    void Note(const char* kind, const Collision& c) {
        events.push_back({kind, c.object ? c.object->name : "<gone>", c.contacts});
    }
    void OnCollisionEnter(const Collision& c) override { Note("enter", c); }
    void OnCollisionStay(const Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const Collision& c) override { Note("exit", c); }
    // Joins the kinds in order of arrival, with a space before every one but the first: enter,
    // stay, exit gives "enter stay exit", and no events give an empty string.
    std::string Kinds() const {
        std::string s;
        for (const auto& e : events) s += (s.empty() ? "" : " ") + e.kind;
        return s;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The engine member is already constructed when this body runs, so it can be handed to the
    // service. The pointer is only a shortcut to that service for calls that need the instance.
    PhysicsTest() { physics = &engine.AddService<Physics>(engine); }

    // A flat box whose top face lies at y = 0.
    Object* Ground(int layer = Layers::Ground) {
        Object* g = engine.CreateObject("Ground");
        g->layer = layer;
        // The box is 1 high, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0. A ball of radius
        // 0.5 therefore rests with its centre at 0.5. The sides reach from -20 to 20 in x and z.
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        return g;
    }
    // Returns the body rather than the object, since most tests steer the body; the object is
    // reached through object(). The radius of 0.5 is built into the resting heights and ray
    // distances expected below.
    Rigidbody* Ball(const Vec3& at, int layer = Layers::Default) {
        Object* o = engine.CreateObject("Ball");
        o->layer = layer;
        o->transform().SetPosition(at);
        o->AddComponent<SphereCollider>()->SetRadius(0.5f);
        return o->AddComponent<Rigidbody>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kStep);
    }

    Engine engine;
    Physics* physics = nullptr;
};

TEST_F(PhysicsTest, BodyFallsUnderGravityAndComesToRestOnTheGround) {
    Ground();
    Rigidbody* ball = Ball({0, 5, 0});
    Frames(1);
    // From rest, one step of gravity gives -9.81 / 60 = -0.1635.
    EXPECT_NEAR(ball->velocity().y, -9.81f * kStep, 1e-4f);
    EXPECT_LT(ball->transform().Position().y, 5.0f);
    // Four seconds: the drop of 4.5 units takes a little under one, and the rest is time to
    // settle.
    Frames(240);
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball->velocity().Magnitude(), 0.0f, 0.05f);

    // With gravity left on, ten frames would pull the ball about 0.15 down and hide whether the
    // body took over the new position.
    ball->SetUseGravity(false);
    ball->transform().SetPosition({0, 3, 0});  // moved by code: the body follows
    Frames(10);
    EXPECT_NEAR(ball->transform().Position().y, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, ForcesAddUpActOverTheNextStepAndClear) {
    // The modes differ in whether mass and step length count. Two pushes on a mass of 2 give 120 /
    // 2 / 60 = 1 for Force, 120 / 60 = 2 for Acceleration, 6 / 2 = 3 for Impulse and 6 for
    // VelocityChange.
    struct Case {
        ForceMode mode;
        float amount;  // added twice before the step
        float expected;  // vertical velocity after one step, mass 2
    } cases[] = {
        {ForceMode::Force, 60, 2 * 60 / 2.0f * kStep},
        {ForceMode::Acceleration, 60, 2 * 60 * kStep},
        {ForceMode::Impulse, 3, 2 * 3 / 2.0f},
        {ForceMode::VelocityChange, 3, 2 * 3.0f},
    };
    for (const Case& c : cases) {
        Rigidbody* b = Ball({0, 0, 0});
        b->SetUseGravity(false);
        b->SetMass(2);
        b->AddForce({0, c.amount, 0}, c.mode);
        b->AddForce({0, c.amount, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(b->velocity().y, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // Nothing is added before this second step, so a force that was still owed would raise the
        // velocity again.
        Frames(1);
        EXPECT_NEAR(b->velocity().y, c.expected, 1e-4f) << "owed forces clear after their step";
        // The next case puts its ball at the same point, so this one has to be gone at once or the
        // two would overlap and push each other apart.
        engine.DestroyImmediate(&b->object());
    }
}

TEST_F(PhysicsTest, TorqueAndPointVelocity) {
    Rigidbody* b = Ball({0, 0, 0});
    b->SetUseGravity(false);
    // Drag would take a little off the spin during the step and miss the tolerance of 1e-4.
    b->SetAngularDrag(0);
    b->AddRelativeTorque({0, 2, 0}, ForceMode::VelocityChange);
    Frames(1);
    EXPECT_NEAR(b->angularVelocity().y, 2.0f, 1e-4f);
    // The velocity of a point is the body's own plus spin cross offset: (0, 2, 0) x (1, 0, 0) =
    // (0, 0, -2).
    Vec3 v = b->GetPointVelocity(b->position() + Vec3{1, 0, 0});
    EXPECT_NEAR(v.z, -2.0f, 1e-3f);  // spin about +y carries +x towards -z
}

TEST_F(PhysicsTest, PositionAndRotationLocks) {
    Rigidbody* b = Ball({1, 2, 3});
    b->SetUseGravity(false);
    b->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX |
                      RigidbodyConstraints::FreezePositionZ);
    b->SetVelocity({5, 1, 5});
    // The locked axes are dropped as soon as the velocity is set; no step has run yet.
    EXPECT_EQ(b->velocity(), (Vec3{0, 1, 0}));
    b->AddForce({600, 600, 600});
    b->AddTorque({50, 50, 50});
    Frames(30);
    Vec3 p = b->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.z, 3);
    // The velocity of 1 alone would reach 2 + 30 / 60 = 2.5, so anything above that comes from the
    // force on the one free axis.
    EXPECT_GT(p.y, 2.5f);
    EXPECT_EQ(b->angularVelocity(), Vec3{});
    EXPECT_TRUE(Quat::Angle(b->transform().Rotation(), Quat::Identity()) < 1e-3f);

    // Lifting the position locks keeps the rotation locks.
    b->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // An acceleration of 60 over a step of 1/60 gives 1 along x, the axis that was locked until
    // now.
    b->AddForce({60, 0, 0}, ForceMode::Acceleration);
    Frames(1);
    EXPECT_NEAR(b->velocity().x, 1.0f, 1e-4f);
}

// Both shapes rest at half their height: 2 / 2 = 1 for the box and 3 / 2 = 1.5 for the capsule,
// whose height includes its round ends. Rotation is frozen because a capsule standing on its end
// would otherwise tip over.
TEST_F(PhysicsTest, BoxRestsFlatAndCapsuleStandsOnItsEnd) {
    Ground();
    Object* box = engine.CreateObject("Box");
    box->transform().SetPosition({-3, 2, 0});
    box->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    box->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    Object* cap = engine.CreateObject("Capsule");
    cap->transform().SetPosition({3, 3, 0});
    auto* cc = cap->AddComponent<CapsuleCollider>();
    cc->SetRadius(0.5f);
    cc->SetHeight(3);
    cap->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    Frames(180);
    EXPECT_NEAR(box->transform().Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(cap->transform().Position().y, 1.5f, 0.05f);
}

// Two triangles in the plane y = 0 covering [0,2] x [0,2], u along x and
// v along z, in two named submeshes.
std::shared_ptr<CollisionMesh> Quad() {
    auto m = std::make_shared<CollisionMesh>();
    m->positions = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The winding decides which side is up. For 0, 2, 1 the edges (2, 0, 2) and (2, 0, 0) have the
    // cross product (0, 4, 0), so the normal points along +y; 0, 3, 2 gives the same.
    m->indices = {0, 2, 1, 0, 3, 2};
    // The submeshes take the triangles in index order, one each, so triangle 0 reports "Asphalt"
    // and triangle 1 "Grass".
    m->submeshes = {{1, "Asphalt"}, {1, "Grass"}};
    return m;
}

TEST_F(PhysicsTest, RaycastReportsPointNormalDistanceColliderTriangleAndUv) {
    Object* road = engine.CreateObject("Road");
    road->layer = Layers::Ground;
    road->transform().SetPosition({10, 0, 0});
    auto* mc = road->AddComponent<MeshCollider>();
    mc->SetMesh(Quad());

    // (1.5, 0.5) lies in triangle 0 (below the diagonal), (0.5, 1.5) in triangle 1.
    auto hit = Physics::Raycast({11.5f, 3, 0.5f}, Vec3::Down(), 10, Layers::Mask(Layers::Ground));
    // The checks below read through the hit, so the test has to stop here when there is none.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mc);
    EXPECT_EQ(hit->object, road);
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-4f);
    EXPECT_NEAR(Distance(hit->point, {11.5f, 0, 0.5f}), 0.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit->triangleIndex, 0);
    // Coordinates are blended over the triangle: local x 1.5 of 2 gives 0.75 and local z 0.5 of 2
    // gives 0.25.
    EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit->textureCoord.y, 0.25f, 1e-4f);
    EXPECT_EQ(hit->materialName(), "Asphalt");

    // A mask of -1 has all bits set and so lets every layer through.
    hit = Physics::Raycast({10.5f, 3, 1.5f}, Vec3::Down(), 10, -1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->triangleIndex, 1);
    EXPECT_NEAR(hit->textureCoord.x, 0.25f, 1e-4f);
    EXPECT_NEAR(hit->textureCoord.y, 0.75f, 1e-4f);
    EXPECT_EQ(hit->materialName(), "Grass");

    // A scaled and moved mesh follows its object; from below the normal faces the ray.
    road->transform().localScale = {2, 1, 2};
    physics->world().SyncTransforms();  // moved by code between two queries of one frame
    // The object stands at x = 10 with scale 2, so world (13, 3) is local (1.5, 1.5) and both
    // coordinates are 1.5 / 2 = 0.75. That point lies on the shared diagonal, where either
    // triangle could answer, so no index is checked.
    hit = Physics::Raycast({13, -3, 3}, Vec3::Up(), 10, -1);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(hit->textureCoord.x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit->textureCoord.y, 0.75f, 1e-4f);

    // Too short, or pointing away: no hit.
    EXPECT_FALSE(Physics::Raycast({11.5f, 3, 0.5f}, Vec3::Down(), 2.9f, -1));
    // The scaled mesh now covers 10 to 14 in x and 0 to 4 in z, so the origin is still above it
    // and these rays miss through their length or direction alone. The surface is 3 below, just
    // beyond 2.9.
    EXPECT_FALSE(Physics::Raycast({11.5f, 3, 0.5f}, Vec3::Up(), 10, -1));
    // A direction of zero length is answered with no hit.
    EXPECT_FALSE(Physics::Raycast({11.5f, 3, 0.5f}, Vec3::Zero(), 10, -1));
}

TEST_F(PhysicsTest, RaycastOnPrimitivesAndBodies) {
    Ground();
    Rigidbody* ball = Ball({0, 5, 0}, Layers::Items);
    // No frame runs in this test: colliders can be hit as soon as they have been added.
    ball->SetUseGravity(false);
    auto hit = Physics::Raycast({0, 10, 0}, Vec3::Down(), 20, -1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &ball->object());
    EXPECT_EQ(hit->rigidbody, ball);
    // Shapes without triangles report -1.
    EXPECT_EQ(hit->triangleIndex, -1);
    // The ball's top is at 5 + 0.5, so the ray from 10 travels 4.5.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);

    // The mask skips the ball's layer and finds the ground under it.
    hit = Physics::Raycast({0, 10, 0}, Vec3::Down(), 20, ~Layers::Mask(Layers::Items));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "Ground");
    EXPECT_NEAR(hit->distance, 10.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::Down(), 20, Layers::Mask(Layers::Puddles)));

    // Without a Physics service there is nothing to hit, and the caller is told.
    Engine bare;
    // The query names no engine and is expected to answer for the one just made. The fixture's own
    // engine has the service and a ball in the path of this same ray, so a hit here would mean
    // that the wrong engine was asked.
    LogCapture log;
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::Down(), 20, -1));
    EXPECT_TRUE(log.Contains("no Physics service"));
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheBodyAndReportThemselves) {
    Ground();
    Rigidbody* body = Ball({0, 3, 0});
    // The arm sticks out to one side, and without this the contact under it could tip the body and
    // lift one of the two shapes off the ground.
    body->SetFreezeRotation(true);
    Object* arm = engine.CreateObject("Arm", &body->object());
    arm->transform().localPosition = {2, 0, 0};
    auto* armBox = arm->AddComponent<BoxCollider>();
    auto* armLog = arm->AddComponent<ContactLog>();
    auto* bodyLog = body->object().AddComponent<ContactLog>();
    Frames(120);
    EXPECT_NEAR(arm->transform().Position().y, 0.5f, 0.05f) << "the child rests on the ground with the body";
    // At x = 2 the ray passes the ball and meets the arm. The hit names the arm's own collider and
    // object, but the body is the parent's, since the arm has none.
    auto hit = Physics::Raycast({2, 5, 0}, Vec3::Down(), 10, -1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, armBox);
    EXPECT_EQ(hit->object, arm);
    EXPECT_EQ(hit->rigidbody, body);
    ASSERT_FALSE(armLog->events.empty());
    EXPECT_EQ(armLog->events[0].kind, "enter");
    // The body's object hears of its own collider's and its child's contacts.
    EXPECT_EQ(bodyLog->events[0].kind, "enter");
    // Ball and arm both reach 0.5 below the body's centre, so they land in the same step and the
    // two beginnings arrive before any "stay".
    EXPECT_EQ(bodyLog->events[1].kind, "enter");
}

TEST_F(PhysicsTest, RaysMeetPrimitiveSurfacesExactly) {
    Object* cap = engine.CreateObject("Capsule");
    auto* cc = cap->AddComponent<CapsuleCollider>();
    cc->SetRadius(0.5f);
    cc->SetHeight(3);  // caps centred at y = ±1
    Object* box = engine.CreateObject("Box");
    box->transform().SetPosition({20, 0, 0});
    box->transform().SetEulerAngles({0, 45, 0});
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    // Half the diagonal of the box's 2 by 2 outline. Turned by 45 degrees, the box points an edge
    // at the ray, at x = 20 - diag. A ray 0.3 beside that edge meets the slanted face 0.3 later,
    // at distance 10 - diag + 0.3.
    const float diag = std::sqrt(2.0f);
    // The shoulder ray runs at height 1.3, which is 0.3 above the cap's centre. The surface there
    // is sqrt(0.5² - 0.3²) = 0.4 from the axis, so the distance is 5 - 0.4, and the normal is
    // (0.4, 0.3) / 0.5 = (0.8, 0.6). The ray at z = 0.6 misses because the radius is 0.5.
    struct {
        Vec3 origin, direction;
        bool hits;
        float distance;
        Vec3 normal;
    } cases[] = {
        {{5, 0, 0}, {-1, 0, 0}, true, 4.5f, {1, 0, 0}},                      // the capsule's side
        {{0, 5, 0}, {0, -1, 0}, true, 3.5f, {0, 1, 0}},                      // its top cap
        {{5, 1.3f, 0}, {-1, 0, 0}, true, 5 - 0.4f, {0.8f, 0.6f, 0}},         // the cap's shoulder
        {{0, 0.5f, 0}, {0, 0, 1}, false, 0, {}},                             // from inside: no hit
        {{5, 0, 0.6f}, {-1, 0, 0}, false, 0, {}},                            // passes beside it
        {{10, 0, 0.3f}, {1, 0, 0}, true, 10.3f - diag, {-1 / diag, 0, 1 / diag}},  // a turned box
    };
    for (const auto& c : cases) {
        auto hit = Physics::Raycast(c.origin, c.direction, 100, -1);
        ASSERT_EQ(hit.has_value(), c.hits) << c.origin.x << " " << c.origin.y;
        // An expected miss is done at this point; its distance and normal in the table are
        // fillers.
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_LT(Distance(hit->normal, c.normal), 1e-3f) << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
    }
}

TEST_F(PhysicsTest, CollisionMatrixLetsIgnoredLayersPass) {
    Ground(Layers::Ground);
    Rigidbody* kart = Ball({0, 1, 0}, Layers::Player);
    Rigidbody* item = Ball({3, 1, 0}, Layers::Items);
    physics->world().IgnoreLayerCollision(Layers::Items, Layers::Ground);
    // The pair was given as Items, Ground and is asked for the other way round: the order of the
    // two layers does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Ground, Layers::Items));
    EXPECT_EQ(physics->world().CollisionMask(Layers::Items) & Layers::Mask(Layers::Ground), 0);
    Frames(60);
    EXPECT_NEAR(kart->transform().Position().y, 0.5f, 0.05f);
    // A free fall of one second covers about 5 units, from 1 to roughly -4, while the ball on the
    // Player layer is held by the same ground.
    EXPECT_LT(item->transform().Position().y, -2.0f);
    // Rays are not filtered by the matrix.
    EXPECT_TRUE(Physics::Raycast({3, 5, 0}, Vec3::Down(), 10, Layers::Mask(Layers::Ground)));
}

TEST_F(PhysicsTest, CollisionMatrixReadsFromText) {
    PhysicsWorld& w = physics->world();
    // A good text returns an empty message. Lines starting with # are skipped, layers go by name
    // or by number, and a layer may be paired with itself.
    EXPECT_EQ(w.LoadIgnoredPairs("# items fly over puddles\nItems, Puddles\n13, 13\n", "Physics.txt"), "");
    EXPECT_TRUE(w.GetIgnoreLayerCollision(Layers::Puddles, Layers::Items));
    EXPECT_TRUE(w.GetIgnoreLayerCollision(13, 13));
    EXPECT_FALSE(w.GetIgnoreLayerCollision(Layers::Player, Layers::Ground));
    // The first line is valid and only the second lacks its comma, yet the first must not take
    // effect either: the text is applied as a whole or not at all.
    EXPECT_EQ(w.LoadIgnoredPairs("Player, Ground\nItems Puddles\n", "Physics.txt"),
              "Physics.txt line 2: expected \"LayerA, LayerB\" with known layers");
    EXPECT_FALSE(w.GetIgnoreLayerCollision(Layers::Player, Layers::Ground)) << "a bad text changes nothing";
    EXPECT_NE(w.LoadIgnoredPairs("Player, Lava\n", "Physics.txt"), "");
}

TEST_F(PhysicsTest, ContactsBeginStayEveryStepAndEnd) {
    Object* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    // Starts with its underside at y = 0, already touching the ground, so the contact begins
    // without a fall.
    Rigidbody* ball = Ball({0, 0.5f, 0});
    auto* log = ball->object().AddComponent<ContactLog>();
    Frames(5);
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events[0].kind, "enter");
    EXPECT_EQ(log->events[0].other, "Ground");
    for (size_t i = 1; i < log->events.size(); ++i) EXPECT_EQ(log->events[i].kind, "stay");
    // All events but the first, which is the "enter".
    int stays = static_cast<int>(log->events.size()) - 1;
    Frames(3);
    EXPECT_EQ(static_cast<int>(log->events.size()) - 1, stays + 3) << "one stay per physics step";
    const ContactPoint& cp = log->events.back().contacts.at(0);
    EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
    EXPECT_EQ(cp.otherCollider, ground->GetComponent<BoxCollider>());
    ASSERT_FALSE(groundLog->events.empty());
    EXPECT_EQ(groundLog->events[0].other, "Ball");
    // Each side gets the normal pointing towards itself: up for the ball, down for the ground.
    EXPECT_NEAR(groundLog->events.back().contacts.at(0).normal.y, -1.0f, 1e-3f);

    // The jump ends the contact without any motion in between. The exit arrives with the next
    // frame and has no contact points, as nothing touches any more.
    ball->transform().SetPosition({0, 5, 0});
    Frames(1);
    EXPECT_EQ(log->events.back().kind, "exit");
    EXPECT_TRUE(log->events.back().contacts.empty());
    EXPECT_EQ(groundLog->events.back().kind, "exit");

    // Landing again begins a new contact; destroying the ground ends it.
    log->events.clear();
    // Falling 4.5 units takes just under a second, about 58 of these 90 frames, so the ball is
    // lying on the ground again when the frames end.
    Frames(90);
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events[0].kind, "enter");
    // The ground's log goes with its object, so only the ball's log may be read after the next
    // frames. The exit it gets has no object left to name.
    engine.Destroy(ground);
    Frames(2);
    EXPECT_EQ(log->events.back().kind, "exit");
    EXPECT_EQ(log->events.back().other, "<gone>");
    // The first and the last place of "exit" are the same only when the word occurs once, so the
    // destroyed ground was not reported twice.
    EXPECT_EQ(log->Kinds().find("exit"), log->Kinds().rfind("exit")) << log->Kinds();
}

TEST_F(PhysicsTest, DisabledColliderTakesNoPartUntilEnabled) {
    Object* ground = Ground();
    auto* box = ground->GetComponent<BoxCollider>();
    box->SetEnabled(false);
    // Switching a collider off or on shows in the very next query, without a frame in between.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vec3::Down(), 10, -1));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vec3::Down(), 10, -1));

    Rigidbody* ball = Ball({0, 2, 0});
    // The ground is enabled again here, so the fall comes from the ball having no working
    // collider.
    ball->object().GetComponent<SphereCollider>()->SetEnabled(false);
    Frames(60);
    EXPECT_LT(ball->transform().Position().y, -1.0f) << "a body without colliders falls through";

    ground->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vec3::Down(), 10, -1));
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
    Object* wall = engine.CreateObject("Wall");
    wall->AddComponent<BoxCollider>()->SetSize({1, 4, 4});
    auto* wb = wall->AddComponent<Rigidbody>();
    wb->SetIsKinematic(true);
    wall->transform().SetPosition({-2, 0, 0});
    Rigidbody* ball = Ball({0, 0, 0});
    ball->SetUseGravity(false);
    for (int i = 0; i < 60; ++i) {
        // Moves 0.05 per frame, 3 units per second, and ends at -2 + 60 x 0.05 = 1. The wall's
        // face is then at 1.5, and the ball, which began at 0, must have been pushed ahead of it.
        wb->MovePosition({-2 + 0.05f * static_cast<float>(i + 1), 0, 0});
        Frames(1);
    }
    EXPECT_NEAR(wb->position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(wall->transform().Position().x, -2.0f, 1e-4f) << "MovePosition leaves the transform to the caller";
    EXPECT_GT(ball->transform().Position().x, 1.0f);
}

TEST_F(PhysicsTest, ContinuousDetectionStopsFastBodiesAtThinWalls) {
    Object* wall = engine.CreateObject("Wall");
    wall->transform().SetPosition({5, 0, 0});
    // The wall reaches from 4.9 to 5.1, far thinner than the 5 units a bullet covers in one step.
    // Unhindered, three steps would carry it to 15.
    wall->AddComponent<BoxCollider>()->SetSize({0.2f, 4, 4});
    auto shoot = [&](CollisionDetectionMode mode) {
        Object* o = engine.CreateObject("Bullet");
        o->AddComponent<SphereCollider>()->SetRadius(0.1f);
        auto* b = o->AddComponent<Rigidbody>();
        b->SetUseGravity(false);
        b->SetCollisionDetectionMode(mode);
        b->SetVelocity({300, 0, 0});  // 5 units per step
        Frames(3);
        float x = o->transform().Position().x;
        // The second shot starts from the same point, so the first bullet is removed. Its position
        // has to be read before that.
        engine.DestroyImmediate(o);
        return x;
    };
    EXPECT_LT(shoot(CollisionDetectionMode::Continuous), 5.0f);
    EXPECT_GT(shoot(CollisionDetectionMode::Discrete), 5.0f) << "the case continuous detection is for";
}

TEST_F(PhysicsTest, InterpolatedBodyShowsAPoseBetweenSteps) {
    Rigidbody* b = Ball({0, 0, 0});
    b->SetUseGravity(false);
    b->SetInterpolation(RigidbodyInterpolation::Interpolate);
    b->SetVelocity({6, 0, 0});
    engine.RunFrame(kStep);  // one step: from 0 to 0.1
    float afterStep = b->position().x;
    EXPECT_NEAR(afterStep, 0.1f, 1e-4f);
    engine.RunFrame(kStep / 2);  // no step; half-way from the last pose to the new one
    EXPECT_NEAR(b->position().x, afterStep, 1e-6f);
    // Half a step has passed since the last one, so the transform shows 0 + 0.5 x (0.1 - 0) =
    // 0.05, while the body keeps the pose it was stepped to. What is shown trails the simulation
    // by up to a step.
    EXPECT_NEAR(b->transform().Position().x, 0.05f, 1e-3f);
}

}  // namespace

namespace {

// A road strip 60 long and 4 wide along x, one unit per cell, gently
// rising and falling, so that neighbouring triangles meet at slight angles.
std::shared_ptr<CollisionMesh> RollingStrip() {
    auto m = std::make_shared<CollisionMesh>();
    const int cells = 60;
    for (int i = 0; i <= cells; ++i) {
        float x = static_cast<float>(i);
        float y = 0.4f * std::sin(x * 0.15f);
        // Three vertices per row along z, so the vertex in row i and column j has index 3 * i + j.
        for (float z : {-2.0f, 0.0f, 2.0f}) m->positions.push_back({x, y, z});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i)
        for (uint32_t j = 0; j < 2; ++j) {
            // The corners of one cell: b is the next one along z, c the next along x, d is across
            // from a. The first cell has 0, 1, 3, 4 and gives the triangles 0, 1, 3 and 1, 4, 3,
            // both wound to face up.
            uint32_t a = i * 3 + j, b = a + 1, c = a + 3, d = a + 4;
            m->indices.insert(m->indices.end(), {a, b, c, b, d, c});
        }
    return m;
}

}  // namespace

TEST_F(PhysicsTest, ABodySlidingOverAMeshIsNotKickedUpAtInnerEdges) {
    Object* road = engine.CreateObject("Road");
    road->layer = Layers::Ground;
    road->AddComponent<MeshCollider>()->SetMesh(RollingStrip());
    Object* o = engine.CreateObject("Slider");
    o->transform().SetPosition({2, 0.5f, 0.3f});
    o->AddComponent<CapsuleCollider>()->SetRadius(0.3f);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    Frames(5);
    float worstRise = 0;
    // At 30 units per second 90 frames cover about 45 units, from 2 to 47. The bound of 56 keeps
    // the body clear of the strip's end at 60.
    for (int frame = 0; frame < 90 && o->transform().Position().x < 56; ++frame) {
        // Driven along the strip and pressed down, as a kart is.
        const float x = o->transform().Position().x;
        // Only the forward speed is imposed. The vertical part is passed back unchanged, since
        // overwriting it would wipe out the kick this test looks for.
        body->SetVelocity({30, body->velocity().y, 0});
        body->AddForce(Vec3::Down() * (60 * body->mass()));
        Frames(1);
        // Rise beyond what the slope under the body asks for.
        float slope = 0.4f * 0.15f * std::cos(x * 0.15f) * 30;
        // The surface climbs by at most 0.4 x 0.15 = 0.06 per unit, or 1.8 per second at this
        // speed. Downhill the allowance is 0 rather than negative, so following the slope down is
        // not counted as a rise.
        worstRise = std::max(worstRise, body->velocity().y - std::max(0.0f, slope));
    }
    EXPECT_GT(o->transform().Position().x, 40) << "the body slid along the strip";
    EXPECT_LT(worstRise, 1.0f) << "kicked up at a triangle edge";
}

TEST_F(PhysicsTest, ABodyAllowedToSleepRestsUntilGivenSomethingNewOrReached) {
    Ground();
    // The control: it rests through the whole test without being allowed to sleep, far enough away
    // not to touch the boxes.
    Rigidbody* neverSleeps = Ball({-10, 0.5f, 0});
    // A fresh resting box, pressed down every frame as a dropped block is.
    auto restingBox = [&](const Vec3& at) {
        Object* o = engine.CreateObject("Box");
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>();
        auto* b = o->AddComponent<Rigidbody>();
        b->SetCanSleep(true);
        b->SetFreezeRotation(true);
        // Gives up after a second and returns the box either way, so callers check that it is
        // asleep before relying on it.
        for (int i = 0; i < 60 && !b->IsSleeping(); ++i) {
            b->AddForce({0, -50, 0});
            Frames(1);
        }
        return b;
    };
    // Each entry is tried on a box of its own and must have woken it one frame later. The push
    // differs from the usual (0, -50, 0) only by its 3 along z, because repeating the usual one
    // leaves the box asleep.
    struct Case {
        const char* given;
        std::function<void(Rigidbody&)> give;
    } wakers[] = {
        {"a velocity", [](Rigidbody& b) { b.SetVelocity({0, 0, 2}); }},
        {"a kick", [](Rigidbody& b) { b.AddForce({0, 0, 1}, ForceMode::Impulse); }},
        {"another push", [](Rigidbody& b) { b.AddForce({0, -50, 3}); }},
        {"a move of its transform", [](Rigidbody& b) { b.transform().SetPosition({0, 1.5f, 0}); }},
        {"MovePosition", [](Rigidbody& b) { b.MovePosition({0, 1.5f, 0}); }},
        {"WakeUp", [](Rigidbody& b) { b.WakeUp(); }},
    };
    for (const Case& c : wakers) {
        Rigidbody* box = restingBox({0, 0.5f, 0});
        ASSERT_TRUE(box->IsSleeping()) << "a box at rest sleeps within a second";
        const Vec3 at = box->transform().Position();
        EXPECT_NEAR(at.y, 0.5f, 0.02f);
        for (int i = 0; i < 30; ++i) {
            box->SetVelocity(box->velocity() * 0.8f);  // what it is given anyway changes nothing
            box->AddForce({0, -50, 0});
            Frames(1);
        }
        EXPECT_TRUE(box->IsSleeping());
        // Compared without tolerance: a sleeping body must not creep at all.
        EXPECT_EQ(box->transform().Position(), at);
        EXPECT_EQ(box->velocity(), Vec3{});
        c.give(*box);
        Frames(1);
        EXPECT_FALSE(box->IsSleeping()) << c.given;
        // The next box settles in the same place.
        engine.DestroyImmediate(&box->object());
    }
    EXPECT_FALSE(neverSleeps->IsSleeping()) << "only bodies allowed to";

    // An awake body reaching a sleeper wakes it and pushes it away.
    Rigidbody* box = restingBox({0, 0.5f, 0});
    ASSERT_TRUE(box->IsSleeping());
    Rigidbody* ball = Ball({-3, 0.5f, 0});
    // The gap between the surfaces is 2 units, from -2.5 to -0.5, crossed at speed 8 in about 15
    // frames. The remaining 45 let the box be pushed along.
    ball->SetVelocity({8, 0, 0});
    Frames(60);
    EXPECT_FALSE(box->IsSleeping());
    EXPECT_GT(box->transform().Position().x, 0.3f);
}

// A static collider moved by code is found where it now is from the next
// frame on, however it was moved: its own fields, a parent's or a
// grandparent's, a new parent, its centre; and where it was left, once
// nothing moves it.
TEST_F(PhysicsTest, AStaticColliderMovedByCodeIsFoundWhereItIsNow) {
    Object* top = engine.CreateObject("Top");
    Object* mid = engine.CreateObject("Mid", top);
    Object* other = engine.CreateObject("Other");
    other->transform().localPosition = {0, 0, 30};
    Object* post = engine.CreateObject("Post", mid);
    auto* box = post->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 1});
    auto xAt = [&](float z) {
        // A ray along x at height 0 and depth z: where its face starts.
        auto hit = Physics::Raycast({-50, 0, z}, {1, 0, 0}, 100, -1);
        // A miss gives a value no step expects, so it shows up as a failed comparison.
        return hit ? hit->point.x : -1000.0f;
    };
    Frames(1);
    EXPECT_NEAR(xAt(0), -0.5f, 1e-4f);
    struct Step {
        const char* name;
        std::function<void()> move;
        float z, x;
    };
    // The steps build on one another, so their order matters. The post's centre goes to 3, then 3
    // + 2 = 5, turns to -5 and is stretched to -10, where the face lies a doubled half width of 1
    // further out, at -11. Undoing turn and scale brings back 4.5. The new parent keeps the local
    // pose and only shifts it to z = 30, and the moved centre adds 1.
    const std::vector<Step> steps = {
        {"its own position", [&] { post->transform().localPosition = {3, 0, 0}; }, 0, 2.5f},
        {"nothing moved", [] {}, 0, 2.5f},
        {"its parent", [&] { mid->transform().localPosition = {2, 0, 0}; }, 0, 4.5f},
        {"its grandparent's turn", [&] { top->transform().localRotation = Quat::Euler(0, 180, 0); }, 0, -5.5f},
        {"its grandparent's scale", [&] { top->transform().localScale = {2, 1, 1}; }, 0, -11.0f},
        {"its grandparent back", [&] {
             top->transform().localRotation = Quat::Identity();
             top->transform().localScale = Vec3::One();
         }, 0, 4.5f},
        {"a new parent", [&] { mid->transform().SetParent(&other->transform(), false); }, 30, 4.5f},
        {"its centre", [&] { box->SetCenter({1, 0, 0}); }, 30, 5.5f},
        {"nothing moved again", [] {}, 30, 5.5f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.move();
        // The move is picked up by this frame; the ray afterwards must find the new place.
        Frames(1);
        EXPECT_NEAR(xAt(s.z), s.x, 1e-4f);
    }
}
