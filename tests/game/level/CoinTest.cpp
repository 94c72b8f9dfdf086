/*
 * Plays coin flights from GameController and follows the coins from their first frame until they
 * are destroyed. CoinWorld sets up a level, a UI camera and a start rectangle; CoinWatcher, a
 * component in the same scene, keeps one CoinRecord per coin and updates it late in the frame, and
 * the tests read those records afterwards. The records are needed because coins destroy themselves
 * on arrival, so their pop and flight cannot be inspected later. Two tests set up a Coin directly
 * instead.
 */
#include "game/level/Coin.h"

#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelLibrary.h"
#include "game/control/GameController.h"
#include "game/core/StaticHelper.h"
#include "game/level/PropTemplates.h"
#include "game/services/Obrik.h"
#include "game/ui/UIDirector.h"
#include "game/ui/UIHeader.h"
#include "tests/game/level/FinishWorld.h"
#include "tests/support/GameFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

using game::Coin;
using game::GameController;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Squared, to match the reach of 0.1 used below, which is about 0.32 units.
float Distance2(glm::vec3 a, glm::vec3 b) {
    return glm::dot(a - b, a - b);
}

// What a coin did, as seen after the other components' per-frame step of every frame.
struct CoinRecord {
    Coin* coin = nullptr; // valid until `gone`
    int value = 0;
    float bornAt = 0.0f;
    glm::vec3 bornAt3{0.0f};
    bool layersOk = true;
    bool parentIsCamera = false;
    bool stillDuringPop = true;
    float peakScale = 0.0f;
    // Negative marks a value not taken yet. The first frame of flight replaces it, and the sign
    // test in OnLateFrame keeps later frames from overwriting it.
    float scaleAfterPop = -1.0f;
    float lastD = -1.0f; // squared distance to the target at the last frame it was there
    float previousD = -1.0f;
    bool gone = false;
    glm::vec3 target{0.0f};
};

bool AllOnLayer(const engine::SceneObject& object, int layer) {
    if (object.layer != layer) return false;
    for (const engine::SceneObject* child : object.Children())
        if (!AllOnLayer(*child, layer)) return false;
    return true;
}

// Known coins are updated first and new ones recorded afterwards, so a coin is first compared with
// its birth place one frame after it was found.
class CoinWatcher : public engine::Component {
public:
    std::vector<CoinRecord> records;
    engine::SceneObject* uiCamera = nullptr;

    void OnLateFrame() override {
        const float now = GetEngine().GetClock().Time();
        for (CoinRecord& r : records) {
            // The pointer dangles once the coin's object has been freed, so a finished record is
            // not touched again.
            if (r.gone) continue;
            if (r.coin->Object().IsDestroyed()) {
                // Its last flight step ran this frame; the object goes at the end of it.
                r.previousD = r.lastD;
                r.lastD = Distance2(r.coin->GetTransform().Position(), r.coin->targetFlyPosition);
                r.target = r.coin->targetFlyPosition;
                r.gone = true;
                continue;
            }
            const float scale = r.coin->visual->LocalScale().x;
            r.peakScale = std::max(r.peakScale, scale);
            const float age = now - r.bornAt;
            // The pop lasts 0.35 s. At 60 frames a second an age of 20/60 = 0.333 is still
            // checked, while 21/60 = 0.35 is left out by the margin, as the coin may move from
            // then on.
            if (age < 0.35f - 1e-3f && r.coin->GetTransform().Position() != r.bornAt3)
                r.stillDuringPop = false;
            if (r.scaleAfterPop < 0.0f && r.coin->flying) r.scaleAfterPop = scale;
            if (r.coin->flying) {
                // Keeping the last two distances lets a test show that the coin was still out of
                // reach one frame before it went.
                r.previousD = r.lastD;
                r.lastD = Distance2(r.coin->GetTransform().Position(), r.coin->targetFlyPosition);
            }
        }
        for (Coin* coin : GetEngine().FindAll<Coin>()) {
            // A freed coin's address can be reused by a later one, so records marked gone do not
            // count as a match.
            const bool known = std::any_of(records.begin(), records.end(),
                                           [coin](const CoinRecord& r) { return !r.gone && r.coin == coin; });
            if (known) continue;
            CoinRecord r;
            r.coin = coin;
            r.value = coin->rewardAmount;
            r.bornAt = now;
            r.bornAt3 = coin->GetTransform().Position();
            r.layersOk = AllOnLayer(coin->Object(), GameController::UI_LAYER);
            r.parentIsCamera = coin->Object().Parent() == uiCamera;
            r.peakScale = coin->visual->LocalScale().x;
            records.push_back(r);
        }
    }

    // Also true while no coin has been recorded, so callers check the number of records as well.
    bool AllGone() const {
        return std::all_of(records.begin(), records.end(), [](const CoinRecord& r) { return r.gone; });
    }
};

struct CoinWorld : testsupport::GameFixture {
    engine::ModelLibrary models{finishtest::ModelsFolder()};
    engine::Camera* camera = nullptr;
    CoinWatcher* watcher = nullptr;
    GameController::ScreenRect rect{};

    // Obrik is reset without an object, so its state is shared between worlds and is cleared at
    // both ends of a test. The fixture's settings are made here, before Begin calls Start.
    CoinWorld() {
        game::Obrik::Reset();
        withGameController = true;
        trashPrefabs.clear();
        mainLevels.levels = {testsupport::FixtureLevel::Straight(30).MakeTemplate()};
    }
    ~CoinWorld() override { game::Obrik::Reset(); }

    // Start runs before gameController is used. With withCamera false the camera is still built,
    // as the rectangle and Target need it, but it is not handed to StaticHelper, so the flight has
    // no UI camera.
    void Begin(bool withCamera = true) {
        Start();
        gameController->prefabCoin = game::PropTemplates::CoinTemplate(models);
        engine::SceneObject& cameraObject = Scene().CreateObject("UICamera");
        // Somewhere away from the river, turned a little, so nothing depends on a camera at the origin.
        cameraObject.transform.SetLocalPosition({3, 40, -8});
        cameraObject.transform.SetLocalRotation(engine::math::Euler(5, -20, 0));
        camera = &cameraObject.AddComponent<engine::Camera>();
        if (withCamera) game::StaticHelper::uiCamera = camera;
        // A rectangle in the middle of the view, 20 units ahead.
        const glm::vec2 corners[4] = {{0.3f, 0.4f}, {0.3f, 0.6f}, {0.7f, 0.6f}, {0.7f, 0.4f}};
        for (int i = 0; i < 4; ++i)
            rect.corners[i] = camera->ViewportToWorldPoint({corners[i].x, corners[i].y, 20.0f});
        watcher = &Scene().CreateObject("Watcher").AddComponent<CoinWatcher>();
        watcher->uiCamera = &cameraObject;
    }
    GameController& Controller() { return *gameController; }
    glm::vec3 Target() const { return camera->ViewportToWorldPoint({0.92f, 0.96f, 18.0f}); }
};

} // namespace

TEST(Coin, AFlightMakesOneCoinPerShareUnderTheUICameraOnTheUILayer) {
    struct Case {
        int amount, maxVisible;
        std::vector<int> values;
    };
    // Coins get amount / maxVisible rounded down and the last one takes the rest: 25 over 10 gives
    // nine coins of 2 and one of 7. With an amount below maxVisible there is one coin of 1 per
    // unit, and 0 makes none.
    const Case cases[] = {
        {25, 10, {2, 2, 2, 2, 2, 2, 2, 2, 2, 7}},
        {5, 100, {1, 1, 1, 1, 1}},
        {0, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        CoinWorld world;
        world.Begin();
        const float time = 0.5f;
        world.Controller().PlayCoinFlyAnimation(c.amount, world.rect, c.maxVisible, time);
        world.Frames(45);
        const auto& records = world.watcher->records;
        std::vector<int> values;
        for (const CoinRecord& r : records)
            values.push_back(r.value);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(std::accumulate(values.begin(), values.end(), 0), c.amount);
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_TRUE(records[i].parentIsCamera);
            EXPECT_TRUE(records[i].layersOk) << "the coin and all its parts on the UI layer";
            if (i > 0) {
                // Ten coins in 0.5 s start 0.05 s apart, or 3 frames; a start can only fall on a
                // frame, hence the tolerance of one.
                const float spacing = time / static_cast<float>(records.size());
                EXPECT_NEAR(records[i].bornAt - records[i - 1].bornAt, spacing, FRAME + 1e-4f);
            }
            const glm::vec3 middle = (world.rect.corners[0] + world.rect.corners[1] + world.rect.corners[2] +
                                      world.rect.corners[3]) /
                                     4.0f;
            // Within half a unit of the middle across the rectangle, then one unit nearer the camera.
            const glm::vec3 local = world.camera->GetTransform().InverseTransformPoint(records[i].bornAt3);
            const glm::vec3 middleLocal = world.camera->GetTransform().InverseTransformPoint(middle);
            // Half a unit along both sides is at most 0.5 * 1.4143 = 0.707 from the middle, and
            // the step of 1 towards the camera brings the bound to about 1.707.
            EXPECT_LT(glm::distance(local, middleLocal), 0.5f * 1.4143f + 1.0f + 1e-3f);
            EXPECT_LT(local.z, middleLocal.z);
        }
    }
}

TEST(Coin, EachCoinPopsInStillThenFliesToTheHeaderCornerAndGoesInTheFrameItArrives) {
    CoinWorld world;
    world.Begin();
    world.Controller().PlayCoinFlyAnimation(25, world.rect, 10, 0.5f);
    // AllGone alone could hold before the first launch or between two coins, so the count of 10 is
    // part of the condition. The limit is 600 frames, or 10 s.
    ASSERT_TRUE(world.RunUntil(
        [&] { return world.watcher->records.size() == 10 && world.watcher->AllGone(); }, 60 * 10));
    for (const CoinRecord& r : world.watcher->records) {
        EXPECT_TRUE(r.stillDuringPop) << "a coin does not move while it pops in";
        // The scale is seen once a frame, so the peak of 1.5 may be missed by a little, but must
        // not be exceeded.
        EXPECT_NEAR(r.peakScale, 1.5f, 0.05f);
        EXPECT_LE(r.peakScale, 1.5f + 1e-4f);
        EXPECT_NEAR(r.scaleAfterPop, 1.0f, 1e-4f);
        EXPECT_LE(r.lastD, 0.1f) << "it goes in the frame it comes within reach";
        EXPECT_GT(r.previousD, 0.1f) << "and not a frame later";
        EXPECT_NEAR(glm::distance(r.target, world.Target()), 0.0f, 1e-3f);
        const glm::vec3 viewport = world.camera->WorldToViewportPoint(r.target);
        EXPECT_NEAR(viewport.x, 0.92f, 1e-3f);
        EXPECT_NEAR(viewport.y, 0.96f, 1e-3f);
        EXPECT_NEAR(viewport.z, 18.0f, 1e-3f);
    }
    world.Frames(1);
    EXPECT_TRUE(world.camera->Object().Children().empty());
}

TEST(Coin, ThePopSettlesAtFullSizeWhateverTheTemplatesScale) {
    CoinWorld world;
    world.Begin();
    const engine::Template coin = game::PropTemplates::CoinTemplate(world.models);
    // The wrapper builds the usual coin and then enlarges its visual to 3. A pop relative to that
    // would peak at 4.5 and settle at 3; the expected 1.5 and 1 show that it sets absolute scales.
    world.Controller().prefabCoin = engine::Template("BigCoin", [coin](engine::SceneObject& root) {
        coin.BuildOn(root);
        root.Find("Visual")->transform.SetLocalScale(glm::vec3(3.0f));
    });
    world.Controller().PlayCoinFlyAnimation(1, world.rect, 10, 0.0f);
    ASSERT_TRUE(world.RunUntil([&] { return world.watcher->records.size() == 1 && world.watcher->AllGone(); },
                               60 * 10));
    const CoinRecord& r = world.watcher->records.front();
    EXPECT_NEAR(r.peakScale, 1.5f, 0.05f);
    EXPECT_NEAR(r.scaleAfterPop, 1.0f, 1e-4f);
}

TEST(Coin, DriftAndSpeedGrowWithTheFlyAcceleration) {
    for (const float acceleration : {10.0f, 20.0f}) {
        SCOPED_TRACE(acceleration);
        CoinWorld world;
        world.Begin();
        // Looking along +Z, so the way to the target has no sideways part and x and y show the drift alone.
        world.camera->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // At the top of the scene: a thousand units out, a parent's matrices would blur the hundredths.
        engine::SceneObject& object = world.Controller().prefabCoin.Instantiate(world.Scene());
        Coin& coin = *object.GetComponent<Coin>();
        // Far behind the target along the camera's view, so the pull towards it barely bends the drift.
        const glm::vec3 start = world.Target() - world.camera->GetTransform().Forward() * 1000.0f;
        object.transform.SetPosition(start);
        coin.flyAcceleration = acceleration;
        coin.flySpeed = 0.0f;
        coin.flyCamZDistance = Coin::FLY_CAM_Z_DISTANCE_UI; // as after the pop, which this coin skips
        coin.offset = {1.0f, -0.5f};
        coin.flying = true;
        world.Frames(30);
        // After 30 frames, or 0.5 s, acceleration 10 gives a drift of 0.5 and -0.25 and a speed of
        // 5; acceleration 20 doubles all three.
        const glm::vec3 moved = object.transform.Position() - start;
        const float seconds = 30 * FRAME;
        EXPECT_NEAR(moved.x, 1.0f * seconds * acceleration / 10.0f, 0.01f);
        EXPECT_NEAR(moved.y, -0.5f * seconds * acceleration / 10.0f, 0.01f);
        EXPECT_NEAR(coin.flySpeed, acceleration * seconds, 1e-3f);
    }
}

TEST(Coin, WithoutAUICameraOrACoinTemplateTheFlightIsSkipped) {
    // The first round has a template but no UI camera, the second a camera but an empty template.
    // Neither may log an error.
    for (const bool withCamera : {false, true}) {
        SCOPED_TRACE(withCamera);
        testsupport::LogCapture log;
        CoinWorld world;
        world.Begin(withCamera);
        if (withCamera) world.Controller().prefabCoin = engine::Template();
        world.Controller().PlayCoinFlyAnimation(20, world.rect, 10, 0.2f);
        world.Frames(30);
        EXPECT_TRUE(world.watcher->records.empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
    }
}

TEST(Coin, ReturningToTheMenuRemovesTheCoinsStillInFlight) {
    CoinWorld world;
    world.Begin();
    world.Controller().PlayCoinFlyAnimation(10, world.rect, 10, 0.2f);
    world.Frames(30);
    ASSERT_EQ(world.watcher->records.size(), 10u);
    world.Controller().LoadMainMenuAfterGame(true);
    world.Frames(1);
    EXPECT_TRUE(world.watcher->AllGone());
    EXPECT_TRUE(world.camera->Object().Children().empty());
}

TEST(Coin, ArrivalReportsItsRewardOnceAndTheCoinGoes) {
    testsupport::SceneFixture scene;
    auto& coin = scene.Scene().CreateObject("Coin").AddComponent<Coin>();
    coin.rewardAmount = 7;
    std::vector<int> arrived;
    const engine::Subscription subscription =
        coin.OnReachedHeader.Subscribe([&](int amount) { arrived.push_back(amount); });
    // No frame runs in this test, so the destroyed coin's object is not freed yet and can still be
    // asked.
    coin.OnReachedUI();
    EXPECT_EQ(arrived, std::vector<int>{7});
    EXPECT_TRUE(coin.Object().IsDestroyed());
}
