// Asset lookups by bundle and path, object pools, race-time text and tree
// helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "game/data/AssetBundle.h"
#include "game/data/BundleEntry.h"
#include "game/data/BundleLoader.h"
#include "game/data/GenericFunctionsScript.h"
#include "game/data/Loader.h"
#include "game/data/PoolManager.h"
#include "game/data/TextLoader.h"
#include "game/data/LoaderScript.h"
#include "game/data/UtilityBehaviours.h"
#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "support/GameFixture.h"

namespace wk::game {
namespace {

// Covers how the game finds and makes its objects, and the small helpers around that. The fixture
// registers a few assets under full resource paths, and the tests ask for them by bundle name and
// short path, first straight from the resources, then through a bundle listing fetched from disk,
// then through object pools. The later tests cover race-time text, child visibility, timed
// removal, waiting in real time and opening links. Much of what they set, such as the base path,
// the bundle switch and the shared dictionary, is static data and not part of the fixture.
class Loading : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Resources& r = engine->resources();
        r.RegisterTemplate("BundleAssets/Shared/Prefabs/Cameras/DefaultCameraHQ", [](Engine& e) {
            Object* cam = e.CreateObject("DefaultCameraHQ");
            // The child gives LoadChildObject something to pull out of the camera.
            e.CreateObject("Lens", cam);
            return cam;
        });
        r.RegisterAsset("BundleAssets/Shared/Materials/Road", std::make_shared<TextAsset>("a material stand-in"));
        // Registered as a material although its path is in the texture folder, so a texture lookup
        // finds the path but must turn the asset down by its kind.
        r.RegisterAsset("BundleAssets/Shared/Textures/Road", AssetKind::Material, [] { return std::make_shared<TextAsset>(""); });
        r.RegisterAsset("BundleAssets/Shared/Notes", std::make_shared<TextAsset>("hello"));
    }
};

TEST_F(Loading, ResourcePathsFollowBundleAndKindFolder) {
    // The loader puts the kind folder in between: this finds
    // BundleAssets/Shared/Prefabs/Cameras/DefaultCameraHQ.
    Object* a = Loader::LoadSceneObject("Shared", "Cameras/DefaultCameraHQ");
    Object* b = Loader::LoadSceneObject("Shared", "Cameras/DefaultCameraHQ");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b) << "every call makes a new instance";
    Object* lens = Loader::LoadChildObject("Shared", "Cameras/DefaultCameraHQ", "Lens");
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->name, "Lens");
    // The child comes back on its own, detached from the camera it was made with.
    EXPECT_EQ(lens->transform().Parent(), nullptr);
    // Same path but another bundle: without bundles in use, an unknown path gives null and not an
    // exception.
    EXPECT_EQ(Loader::LoadSceneObject("World", "Cameras/DefaultCameraHQ"), nullptr);
    EXPECT_EQ(Loader::LoadTexture("Shared", "Road"), nullptr) << "a material under a texture path is none";
    EXPECT_NE(Loader::LoadObject("Shared", "Notes"), nullptr);
    EXPECT_EQ(Loader::Load<TextAsset>(Loader::LoadTextFile("Shared", "Notes"))->text, "hello");
}

TEST_F(Loading, BundlesAreFetchedOnceAndServeAssetsByLastPathComponent) {
    const std::string folder = storeFolder + "/bundles/";
    std::filesystem::create_directories(folder + "Shared");
    // The stream is a temporary and closes at the end of this statement, so the whole listing is
    // on disk before the loader reads it. Its first line maps a short name to a resource path,
    // while the Texts set holds the text itself.
    std::ofstream(folder + "Shared/Shared.wkb")
        << "DefaultCameraHQ BundleAssets/Shared/Prefabs/Cameras/DefaultCameraHQ\n"
           "Texts_Begin\nReadMe from_the_bundle\nTexts_End\n";
    Data::basePath = "file://" + folder;
    LogCapture log;
    BundleLoader loader;
    loader.AddDownload(std::make_shared<BundleEntry>("Shared", "Shared"));
    // The same bundle is added twice on purpose; only one may end up in the table.
    loader.AddDownload(std::make_shared<BundleEntry>("Shared", "Shared"));
    loader.StartDownloads();
    EXPECT_TRUE(log.Contains("Bundle: Shared\\Shared"));
    bool done = false;
    // Fetching takes real time, so the test polls: 600 tries 5 ms apart give it about three
    // seconds before it fails.
    for (int i = 0; i < 600 && !done; ++i) {
        done = loader.Update();
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(done);
    EXPECT_FLOAT_EQ(loader.GetProgress(), 1.0f);
    ASSERT_EQ(Data::stringToBundle.size(), 1u);
    Data::useAssetBundles = true;
    // Only the last part of the path counts in a bundle, so the made-up folder in front does no
    // harm.
    EXPECT_NE(Loader::LoadSceneObject("Shared", "Anything/Cameras/DefaultCameraHQ"), nullptr);
    EXPECT_EQ(Loader::Load<TextAsset>(Loader::LoadTextFile("Shared", "Docs/ReadMe"))->text, "from_the_bundle");
    // With bundles in use, asking for one that was not loaded is an error and no longer a null.
    EXPECT_THROW(Loader::LoadSceneObject("World", "X"), DataError);
}

TEST_F(Loading, PoolsHoldTheirSizeAndCreateOnlyWhenAllowed) {
    Data::Shared = std::make_shared<Dict>();
    // The camera asks for a pool of 3, while Ghost gives no size and names a path where nothing is
    // registered.
    TextLoader::LoadText(
        "Pooling_Begin\nPoolDefaultSize 1\n"
        "DefaultCameraHQ [#Path:Shared/Prefabs/Cameras, #PoolSize:3]\n"
        "Ghost [#Path:Shared/Prefabs/Nowhere]\nPooling_End\n",
        *Data::Shared);
    // The pools are filled in the constructor, so the log has to be captured before the manager is
    // made.
    LogCapture log;
    PoolManager pool;
    EXPECT_TRUE(log.Contains("Pool error, could not find object: Shared/Nowhere/Ghost"));
    EXPECT_EQ(pool.FreeCount("DefaultCameraHQ"), 3u);
    std::vector<Object*> taken;
    // The second argument says whether a new object may be made once the pool is empty. With
    // false, the fourth request below gets null.
    for (int i = 0; i < 3; ++i) taken.push_back(pool.GetObject("DefaultCameraHQ", false));
    for (Object* o : taken) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->transform().Parent(), nullptr);
    }
    EXPECT_EQ(pool.GetObject("DefaultCameraHQ", false), nullptr);
    Object* extra = pool.GetObject("DefaultCameraHQ", true);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->name, "DefaultCameraHQ");
    // Three pooled objects and the extra one were in use; returning one leaves 3 used and 1 free.
    pool.ReturnToPool(taken[0]);
    EXPECT_EQ(pool.FreeCount("DefaultCameraHQ"), 1u);
    EXPECT_EQ(pool.UsedCount("DefaultCameraHQ"), 3u);
    EXPECT_EQ(pool.GetObject("Unknown", true), nullptr);
    EXPECT_TRUE(log.Contains("anObjectName: Unknown does not exist!"));
    // Cleared so that the search for "should", the word a complaint would contain, sees only what
    // the integrity check writes.
    log.Clear();
    pool.TestIntegrity();
    EXPECT_TRUE(log.Contains("Testing pool integrity"));
    EXPECT_FALSE(log.Contains("should"));
}

TEST(TimeText, MinutesSecondsAndTruncatedHundredths) {
    // Hundredths are cut off, not rounded: 83.456 s is 1 minute and 23.456 s, shown as 1:23.45.
    // From 600 s on the text stays at 9:59 and has no hundredths.
    const std::pair<float, const char*> cases[] = {
        {0, "0:00.00"},     {83.456f, "1:23.45"}, {1.999f, "0:01.99"}, {9.05f, "0:09.05"},
        {599.999f, "9:59.99"}, {600, "9:59"},     {4000, "9:59"},      {61, "1:01.00"},
    };
    for (const auto& [t, text] : cases) EXPECT_EQ(GenericFunctionsScript::ConvertTimeToStringMSS(t), text) << t;
}

TEST_F(Loading, HidingChildrenLeavesGrandchildrensOwnFlags) {
    Object* root = engine->CreateObject("Root");
    Object* child = engine->CreateObject("Child", root);
    Object* grandchild = engine->CreateObject("Grandchild", child);
    SceneObjectExtensions::SetChildrenActiveRecursively(root, false);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FALSE(child->activeSelf());
    EXPECT_TRUE(grandchild->activeSelf());
    // Its own flag is still on, but it is inactive through its parent, so it would show again as
    // soon as the child does.
    EXPECT_FALSE(grandchild->activeInHierarchy());
}

}  // namespace
}  // namespace wk::game

namespace wk::game {
namespace {

class Utility : public test::GameFixture {};

TEST_F(Utility, SmallBehavioursRemoveOrKeepTheirObjects) {
    Object* twoSeconds = engine->CreateObject("Auto");
    twoSeconds->AddComponent<AutoDestruct>();
    Object* half = engine->CreateObject("Half");
    half->AddComponent<AutoDestruct>()->time = 0.5f;
    Object* byName = engine->CreateObject("ByName");
    byName->AddComponent<Destroy>();
    Object* delayed = engine->CreateObject("Delayed");
    delayed->AddComponent<Destroy>();
    Object* kept = engine->CreateObject("Kept");
    kept->AddComponent<DontDestroyMe>();
    // One frame passes before the messages are sent, so the behaviours are already running when
    // they arrive.
    RunFrames(1);
    byName->SendMessage("DestroyMe");
    delayed->SendMessage("DestroyMeDelayed");
    RunFrames(1);
    EXPECT_EQ(engine->Find("ByName"), nullptr);
    RunFrames(40);  // 0.7 s
    EXPECT_EQ(engine->Find("Half"), nullptr);
    EXPECT_NE(engine->Find("Auto"), nullptr);
    // 132 frames in all. The object with the default time was still there at 0.7 s and must be
    // gone by now, while the delayed one, about 2.18 s after its message, is still waiting.
    RunFrames(90);  // 2.2 s
    EXPECT_EQ(engine->Find("Auto"), nullptr);
    EXPECT_NE(engine->Find("Delayed"), nullptr);
    // A scene change clears ordinary objects; the one marked to be kept has to come through it.
    engine->scenes().LoadScene("Loading");
    RunFrames(60 * 3);
    EXPECT_NE(engine->Find("Kept"), nullptr);
}

// Waits one real second in a coroutine and notes the clock when it wakes. A value of -1 means that
// it has not woken yet.
struct RealWaiter : Behaviour {
    double finished = -1;
    void Start() override { StartCoroutine(Wait()); }
    Routine Wait() {
        co_await RoutineUtil::WaitForRealSeconds(1.0f);
        finished = Engine::Active().time().realtimeSinceStartup;
    }
};

TEST_F(Utility, RealSecondsPassWhileTheGameIsPaused) {
    auto* waiter = engine->CreateObject("Waiter")->AddComponent<RealWaiter>();
    // At scale 0 game time stands still, so a wait counted in game time would never end. The 70
    // frames are about 1.17 s of real time, enough for the one second to pass.
    Time::SetTimeScale(0);
    RunFrames(70);
    EXPECT_NEAR(waiter->finished, 1.0, 0.05);
}

TEST_F(Utility, LinksOpenOnlyWebAddressesAndScriptTextIsQuoted) {
    std::vector<std::string> opened;
    // The opener records addresses instead of opening a browser. It holds a reference to a local
    // list, so it has to be taken out again before the test returns.
    Platform::SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
    auto* loader = engine->CreateObject("Loader")->AddComponent<LoaderScript>();
    LogCapture log;
    loader->OpenURL("https://example.org/play");
    loader->OpenURL("file:///etc/passwd");
    // A quote in the address keeps it from being opened, yet the script text is still logged, with
    // the quote escaped so that it can't end the string early.
    loader->OpenURL("https://example.org/a\"b");
    loader->OnButton("BrandingButton");
    Platform::SetUrlOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/play", "https://wildkart.example"}))
        << "only plain web addresses open; the branding link comes from the localization table";
    EXPECT_TRUE(log.Contains("OpenURL called,  myEval: window.open(\"https://example.org/play\", \"_blank\")"));
    EXPECT_TRUE(log.Contains("window.open(\"https://example.org/a\\\"b\", \"_blank\")"));
}

}  // namespace
}  // namespace wk::game
