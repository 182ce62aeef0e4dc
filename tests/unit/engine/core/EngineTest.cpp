/*
 * Drives the core engine by hand, one RunFrame at a time, and checks what its objects saw. Small
 * behaviours write their hooks or routine steps into a list, which the tests compare for order and
 * count. Timing matters throughout: Awake waits for a frame, while Destroy and LoadScene take
 * effect at a frame's end and SetActive calls its hooks at once. The lists that note OnDestroy are
 * declared before the engine, because its teardown still writes to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

using namespace wk;

namespace {

// Writes each hook as "object:hook" into a list owned by the test. Hooks that run before the test
// sets the list are dropped without a trace, so it must be set before the first frame.
struct Recorder : Behaviour {
    std::vector<std::string>* events = nullptr;
    void Note(const std::string& e) { if (events) events->push_back(name() + ":" + e); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Thrower : Behaviour {
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the count shows that the engine calls the hook again after
        // a failure.
        ++updates;
        throw std::runtime_error("Key not found: Speed");
    }
};

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

TEST(Engine, HooksRunInFrameOrderAndAwakeWaitsForTheBuilder) {
    std::vector<std::string> ev;  // outlives the engine, whose objects note their OnDestroy
    Engine e;
    Object* a = e.CreateObject("A");
    auto* r = a->AddComponent<Recorder>();
    r->events = &ev;  // set after AddComponent: Awake must not have run yet
    EXPECT_TRUE(ev.empty());
    e.RunFrame(kFrame);
    // One frame takes a new behaviour through its whole start. Comparing the full list also
    // catches hooks that run twice.
    std::vector<std::string> expected{"A:Awake", "A:OnEnable", "A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"};
    EXPECT_EQ(ev, expected);

    ev.clear();
    // Switching calls OnDisable and OnEnable right away. The frame in between adds nothing, and
    // coming back repeats neither Awake nor Start.
    a->SetActive(false);
    e.RunFrame(kFrame);
    a->SetActive(true);
    EXPECT_EQ(ev, (std::vector<std::string>{"A:OnDisable", "A:OnEnable"}));

    ev.clear();
    Ref<Object> ref = a;
    e.Destroy(a);
    EXPECT_TRUE(ref);  // deferred to the end of the frame
    e.RunFrame(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ev.back(), "A:OnDestroy");
    EXPECT_EQ(e.Find("A"), nullptr);
}

TEST(Engine, DestroyingAParentRemovesItsChildrenAndDelayedDestroyWaits) {
    Engine e;
    Object* p = e.CreateObject("P");
    Object* c = e.CreateObject("C", p);
    Ref<Object> child = c;
    // Half a second is 30 frames of 1/60 s: the child is alive after 20 and gone with its parent
    // after 40.
    e.Destroy(p, 0.5f);
    for (int i = 0; i < 20; ++i) e.RunFrame(kFrame);
    EXPECT_TRUE(child);
    for (int i = 0; i < 20; ++i) e.RunFrame(kFrame);
    EXPECT_FALSE(child);
    EXPECT_TRUE(e.Objects().empty());
}

TEST(Engine, ExceptionInAHookIsLoggedAndOnlyStopsThatHook) {
    std::vector<std::string> ev;
    Engine e;
    LogCapture log;
    Object* o = e.CreateObject("Kart");
    auto* t = o->AddComponent<Thrower>();
    // Sits on the same object as the throwing behaviour, to show that its neighbours still get
    // their hooks in that frame.
    o->AddComponent<Recorder>()->events = &ev;
    e.RunFrame(kFrame);
    e.RunFrame(kFrame);
    EXPECT_EQ(t->updates, 2);
    // The message names the object and the hook, and it is logged for each failure, not just the
    // first.
    EXPECT_EQ(log.Count("Kart Update: Key not found: Speed"), 2);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "Kart:LateUpdate"), 2);
}

TEST(Engine, FindByNameAndPathSeesActiveObjectsOnly) {
    Engine e;
    Object* root = e.CreateObject("Interface");
    Object* panel = e.CreateObject("Panel", root);
    e.CreateObject("Button", panel);
    root->tag = "Player";
    // A path goes down from a root object, while a bare name finds an object at any depth.
    EXPECT_EQ(e.Find("Interface/Panel/Button")->name, "Button");
    EXPECT_EQ(e.Find("Panel"), panel);
    EXPECT_EQ(e.FindWithTag("Player"), root);
    panel->SetActive(false);
    // The button itself is still switched on; its hidden parent is enough to keep it from being
    // found.
    EXPECT_EQ(e.Find("Button"), nullptr);
    EXPECT_EQ(root->FindChild("Panel/Button")->name, "Button");  // children lookups see inactive ones
}

TEST(Engine, TransformKeepsWorldPoseWhenReparented) {
    Engine e;
    Object* p = e.CreateObject("P");
    p->transform().localPosition = {10, 0, 0};
    p->transform().localRotation = Quat::Euler(0, 90, 0);
    Object* c = e.CreateObject("C");
    c->transform().localPosition = {10, 0, 5};
    // Reparenting recomputes the local values so that the object stays where it is in the world.
    // The offset from the parent is (0,0,5), and undoing the parent's 90 degree turn makes that
    // (-5,0,0).
    c->transform().SetParent(&p->transform());
    Vec3 w = c->transform().Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.z, 5, 1e-4);
    // 90 degrees about y turns forward (+z) into +x.
    Vec3 f = p->transform().Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(c->transform().localPosition.x, -5, 1e-4);
}

namespace {
// Main passes through each kind of wait in turn, a child routine included, and leaves a step after
// each one, so the last step tells where it is waiting.
struct Sequencer : Behaviour {
    std::vector<std::string> steps;
    bool gate = false;
    Routine Child() {
        steps.push_back("child");
        co_await Wait::Seconds(1.0f);
        steps.push_back("child done");
    }
    Routine Main() {
        steps.push_back("start");
        co_await Wait::NextFrame();
        steps.push_back("next frame");
        // The outer routine goes on only when the child has run to its end.
        co_await Child();
        steps.push_back("after child");
        co_await Wait::Until([this] { return gate; });
        steps.push_back("gate");
        co_await Wait::RealSeconds(0.5f);
        steps.push_back("real");
    }
    void Awake() override {
        // Ties the name to a function, which Invoke and SendMessage then look up. As it happens in
        // Awake, a frame has to run before the name is known.
        RegisterMessage("Ping", [this] { steps.push_back("ping"); });
    }
};
}  // namespace

TEST(Engine, RoutinesWaitFramesSecondsPredicatesAndChildren) {
    Engine e;
    Object* o = e.CreateObject("S");
    auto* s = o->AddComponent<Sequencer>();
    e.RunFrame(kFrame);
    // The routine runs up to its first wait inside this call, so "start" is there before the next
    // frame.
    s->StartCoroutine(s->Main());
    EXPECT_EQ(s->steps, (std::vector<std::string>{"start"}));
    // One resume goes on until the next wait: it notes "next frame", enters the child and stops at
    // the child's one second.
    e.RunFrame(kFrame);
    EXPECT_EQ(s->steps.back(), "child");
    // 50 frames are 0.83 s, short of the child's second. The 15 after them bring it to 1.08 s, and
    // the outer routine goes on in the same frame in which the child ends.
    for (int i = 0; i < 50; ++i) e.RunFrame(kFrame);
    EXPECT_EQ(s->steps.back(), "child");
    for (int i = 0; i < 15; ++i) e.RunFrame(kFrame);
    EXPECT_EQ(s->steps.back(), "after child");
    s->gate = true;
    Time::SetTimeScale(0);  // real seconds still pass
    e.RunFrame(kFrame);
    EXPECT_EQ(s->steps.back(), "gate");
    // 31 frames are 0.517 s, just over the half second, counted in real time because game time
    // stands still.
    for (int i = 0; i < 31; ++i) e.RunFrame(kFrame);
    EXPECT_EQ(s->steps.back(), "real");
    EXPECT_EQ(e.RoutineCount(), 0u);
}

TEST(Engine, RoutineStopsWhenItsObjectIsHiddenAndInvokeCallsByName) {
    Engine e;
    Object* o = e.CreateObject("S");
    auto* s = o->AddComponent<Sequencer>();
    e.RunFrame(kFrame);
    s->StartCoroutine(s->Main());
    // Hiding the object ends its routines at once, and the count stays zero without a frame being
    // run.
    o->SetActive(false);
    EXPECT_EQ(e.RoutineCount(), 0u);
    o->SetActive(true);
    s->Invoke("Ping", 0.5f);
    EXPECT_TRUE(s->IsInvoking("Ping"));
    // 29 frames are 0.483 s, before the call is due. Two more give 0.517 s, which leaves room for
    // rounding right at 0.5.
    for (int i = 0; i < 29; ++i) e.RunFrame(kFrame);
    EXPECT_TRUE(std::find(s->steps.begin(), s->steps.end(), "ping") == s->steps.end());
    e.RunFrame(kFrame);
    e.RunFrame(kFrame);
    EXPECT_EQ(s->steps.back(), "ping");
    // Runs the function during this call, which makes the second "ping".
    o->SendMessage("Ping");
    o->SendMessage("NoSuchMessage");  // does nothing
    EXPECT_EQ(std::count(s->steps.begin(), s->steps.end(), "ping"), 2);
}

TEST(Engine, SceneLoadReplacesAllButPersistentObjects) {
    Engine e;
    e.scenes().Register("Boot", [](Engine& en) { en.CreateObject("StartUp")->MarkPersistent(); en.CreateObject("BootCam"); });
    e.scenes().Register("Game", [](Engine& en) { en.CreateObject("Interface"); });
    e.scenes().Register("CityTrack1", [](Engine& en) { en.CreateObject("CityTrack1_Prefab"); });
    e.scenes().LoadImmediately("Boot", false);
    // Scenes are numbered in the order they were registered, from 0.
    EXPECT_EQ(e.scenes().Index("Game"), 1);
    e.scenes().LoadScene("Game");
    EXPECT_NE(e.Find("BootCam"), nullptr);  // until the end of the frame
    e.RunFrame(kFrame);
    EXPECT_EQ(e.Find("BootCam"), nullptr);
    EXPECT_NE(e.Find("StartUp"), nullptr);
    EXPECT_EQ(e.scenes().ActiveScene(), "Game");
    // Adding a scene keeps the objects already there, where LoadScene removes all but the
    // persistent ones.
    e.scenes().AddScene("CityTrack1");
    e.RunFrame(kFrame);
    EXPECT_NE(e.Find("Interface"), nullptr);
    EXPECT_NE(e.Find("CityTrack1_Prefab"), nullptr);
    EXPECT_FLOAT_EQ(e.scenes().GetStreamProgressForLevel("CityTrack1"), 1.0f);
    // Only three scenes are registered, so 5 is no valid index.
    EXPECT_FALSE(e.scenes().CanStreamedLevelBeLoaded(5));
}

TEST(Engine, TimeScaleStopsGameTimeAndPhysicsSteps) {
    std::vector<std::string> ev;
    Engine e;
    e.CreateObject("A")->AddComponent<Recorder>()->events = &ev;
    // Uses up Awake and Start, so the frames that follow show the per-frame hooks alone.
    e.RunFrame(kFrame);
    Time::SetTimeScale(0);
    ev.clear();
    e.RunFrame(kFrame);
    // Exactly zero, not merely small, so anything multiplied by it stands completely still.
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);
    EXPECT_TRUE(std::find(ev.begin(), ev.end(), "A:FixedUpdate") == ev.end());
    Time::SetTimeScale(1);
    // A frame of twice the usual length has to hold two fixed steps.
    e.RunFrame(1.0f / 30.0f);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "A:FixedUpdate"), 2);
}

// Integers leave out the upper bound, as an index into a list needs, while floats may reach it. An
// empty range such as 4 to 4 gives its lower bound.
TEST(Random, IntegerRangesExcludeTheUpperBound) {
    Random::Seed(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        // Without this, a generator that never reached the lower bound would pass.
        sawLow |= v == 0;
        float f = Random::Range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST(Math, EulerRoundTripAndLookRotation) {
    Quat q = Quat::Euler(30, 45, 10);
    Vec3 e = q.EulerAngles();
    // A pitch of 30 keeps clear of 90, where different Euler angles describe the same rotation and
    // the round trip would have no single answer.
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    // The direction need not have unit length: (1,0,1) gives a forward axis of (0.7071, 0,
    // 0.7071).
    Quat l = Quat::LookRotation({1, 0, 1});
    Vec3 f = l * Vec3::Forward();
    EXPECT_NEAR(f.x, 0.7071f, 1e-4);
    EXPECT_NEAR(f.z, 0.7071f, 1e-4);
    Mat4 m = Mat4::TRS({1, 2, 3}, q, {2, 2, 2});
    // Going through the matrix and back must return the same point, which covers the translation,
    // rotation and scale together.
    Vec3 p = m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6}));
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.z, 6, 1e-4);
}

namespace {
// Both routines end themselves from inside their own step. The flag is set after that, so it turns
// true only if the step may run on to its end before the routine is removed.
struct SelfHider : Behaviour {
    bool after = false;
    Routine Hide() {
        co_await Wait::NextFrame();
        object().SetActive(false);  // stops this very routine
        after = true;
    }
    Routine Stop() {
        co_await Wait::NextFrame();
        StopAllCoroutines();
        after = true;
    }
};
}  // namespace

TEST(Engine, ARoutineThatStopsItselfFinishesItsStepSafely) {
    Engine e;
    e.MakeActive();
    auto* hider = e.CreateObject("Hider")->AddComponent<SelfHider>();
    auto* stopper = e.CreateObject("Stopper")->AddComponent<SelfHider>();
    // No frame has run yet, so pending work is flushed by hand before the routines start.
    e.FlushPending();
    hider->StartCoroutine(hider->Hide());
    stopper->StartCoroutine(stopper->Stop());
    for (int i = 0; i < 3; ++i) e.RunFrame(kFrame);
    EXPECT_TRUE(hider->after);
    EXPECT_TRUE(stopper->after);
    EXPECT_EQ(e.RoutineCount(), 0u);
}

// Behaviours that wait for Awake (inactive object) or Start (disabled) get
// them on the first frame after whatever change lets them run, however many
// idle frames passed before.
TEST(Engine, OwedAwakeAndStartRunOnceTheBehaviourCanRun) {
    using Step = void (*)(Object& child, Object& parent, Object& root, Behaviour& b);
    // Each case holds the behaviour back in one way and lets it go in another. A switched-off
    // behaviour on an active object still gets Awake and only Start waits; under an inactive
    // object both wait.
    struct Case {
        const char* name;
        Step hold, release;
        bool awakeWhileHeld;
    };
    const Case cases[] = {
        {"object activated", [](Object& c, Object&, Object&, Behaviour&) { c.SetActive(false); },
         [](Object& c, Object&, Object&, Behaviour&) { c.SetActive(true); }, false},
        {"parent activated", [](Object&, Object& p, Object&, Behaviour&) { p.SetActive(false); },
         [](Object&, Object& p, Object&, Behaviour&) { p.SetActive(true); }, false},
        {"moved under an active parent", [](Object&, Object& p, Object&, Behaviour&) { p.SetActive(false); },
         [](Object& c, Object&, Object& root, Behaviour&) { c.SetParent(&root); }, false},
        {"behaviour enabled", [](Object&, Object&, Object&, Behaviour& b) { b.SetEnabled(false); },
         [](Object&, Object&, Object&, Behaviour& b) { b.SetEnabled(true); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> ev;  // outlives the engine, whose teardown still notes OnDestroy
        Engine e;
        Object* root = e.CreateObject("Root");
        Object* parent = e.CreateObject("Parent");
        Object* child = e.CreateObject("Child", parent);
        auto* r = child->AddComponent<Recorder>();
        r->events = &ev;
        // Done before the first frame, so that nothing has been called yet.
        k.hold(*child, *parent, *root, *r);
        for (int i = 0; i < 5; ++i) e.RunFrame(kFrame);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "Child:Awake"), k.awakeWhileHeld ? 1 : 0);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "Child:Start"), 0);
        // From here on the list holds only what the release and the one frame after it cause.
        ev.clear();
        k.release(*child, *parent, *root, *r);
        e.RunFrame(kFrame);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "Child:Start"), 1);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "Child:Awake"), k.awakeWhileHeld ? 0 : 1);
        // Ending in LateUpdate shows that the behaviour joined the rest of that frame. The check
        // for an empty list comes first because back() needs an element.
        EXPECT_FALSE(ev.empty() || ev.back() != "Child:LateUpdate");
    }
}

namespace {
struct Silent : Behaviour {};  // every per-frame hook left as Behaviour has it

// On its first Update: spawns a recorded object and destroys another at once.
struct Spawner : Behaviour {
    std::vector<std::string>* events = nullptr;
    // Null means there is nothing left to do. It is cleared right after the destruction, so the
    // spawning happens once and the pointer is not used again.
    Object* doomed = nullptr;
    void Update() override {
        if (events) events->push_back("Spawner:Update");
        if (!doomed) return;
        engine().DestroyImmediate(doomed);
        doomed = nullptr;
        engine().CreateObject("New")->AddComponent<Recorder>()->events = events;
    }
};
}  // namespace

// The passes skip objects whose behaviours do nothing per frame, yet keep
// creation order when such an object gains a behaviour, and stay sound when
// a hook creates and destroys objects.
TEST(Engine, PassesKeepCreationOrderAsObjectsGainBehavioursOrGoMidPass) {
    std::vector<std::string> ev;
    Engine e;
    auto* spawner = e.CreateObject("Spawner")->AddComponent<Spawner>();
    Object* quiet = e.CreateObject("Quiet");
    quiet->AddComponent<Silent>();
    e.CreateObject("Last")->AddComponent<Recorder>()->events = &ev;
    // Gives the engine time to find that Quiet has nothing to run per frame, which is the state
    // the next step has to undo.
    e.RunFrame(kFrame);
    e.RunFrame(kFrame);
    // Quiet gains this behaviour after Last got its own, yet must update before Last, because the
    // order follows the creation of the objects.
    quiet->AddComponent<Recorder>()->events = &ev;  // after its only behaviour was found silent
    Object* doomed = e.CreateObject("Doomed");
    doomed->AddComponent<Recorder>()->events = &ev;
    e.RunFrame(kFrame);
    // Armed only now, so that the destruction and the creation both fall into the one frame that
    // is recorded.
    spawner->events = &ev;
    spawner->doomed = doomed;
    ev.clear();
    e.RunFrame(kFrame);
    auto updates = [&] {
        std::vector<std::string> out;
        // Keeps entries that end in ":Update". The colon shuts out LateUpdate and FixedUpdate, and
        // the size check keeps the subtraction from going below zero.
        for (const std::string& s : ev)
            if (s.size() > 7 && s.compare(s.size() - 7, 7, ":Update") == 0) out.push_back(s);
        return out;
    };
    // "New" was made during the pass: it starts next frame; "Doomed" went before its turn.
    EXPECT_EQ(updates(), (std::vector<std::string>{"Spawner:Update", "Quiet:Update", "Last:Update"}));
    ev.clear();
    // The new object was created last, so it takes its place at the end of the order.
    e.RunFrame(kFrame);
    EXPECT_EQ(updates(), (std::vector<std::string>{"Spawner:Update", "Quiet:Update", "Last:Update", "New:Update"}));
}
