/*
 * Builds test levels and the scene they run in, entirely from code. The path helpers turn points
 * into spline JSON, and MakeTemplate wraps one level's JSON and settings in a template whose
 * builder creates the object tree. The fixture's constructor binds the engine services and the
 * preference store. Build reads the options set by the test, creates the objects in dependency
 * order and fills the shared registry as it goes. After that, frames drive the simulation, and the
 * query methods read the live object tree.
 */
#include "tests/support/GameFixture.h"

#include "engine/core/SceneObject.h"
#include "engine/debug/DebugGraph.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIScreen.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatBuilder.h"
#include "game/boat/BoatInput.h"
#include "game/boat/BoatVisual.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/control/Runner.h"
#include "game/core/StaticHelper.h"
#include "game/level/Effects.h"
#include "game/level/LevelLayout.h"
#include "game/level/Obstacle.h"
#include "game/path/BezierSpline.h"
#include "game/services/PersistentData.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/GameScreens.h"
#include "game/view/LevelTransitionAnimator.h"

#include <functional>

namespace testsupport {

namespace {

// Handle length that makes a cubic curve follow a quarter circle closely.
constexpr float QUARTER_CIRCLE_HANDLE = 0.5522847f;

// The builder leaves its root as it got it, so the boat's prefab slots can be filled without
// bringing in colliders, particles or other components.
engine::Template EmptyTemplate(std::string name) {
    return engine::Template(std::move(name), [](engine::SceneObject&) {});
}

} // namespace

// Points run knot, handle, handle, knot, so n curves take 3n + 1 points. The list must not be
// empty, because the size is unsigned and the subtraction below would wrap. A closed path has to
// repeat its first point at the end; the loop flag does not add it.
nlohmann::json FixtureLevel::Path(const std::vector<glm::vec3>& points, bool loop) {
    nlohmann::json jsonPoints = nlohmann::json::array();
    for (const glm::vec3& p : points)
        jsonPoints.push_back({p.x, p.y, p.z});
    // One mode per knot: 13 points give 12 / 3 + 1 = 5 modes, the closing knot of a loop included.
    const std::vector<int> modes((points.size() - 1) / 3 + 1, 0);
    return {{"points", jsonPoints}, {"modes", modes}, {"loop", loop}};
}

// With the handles at one and two thirds, the curve's z is exactly length × t, so equal parameter
// steps cover equal distances.
nlohmann::json FixtureLevel::StraightPath(float length) {
    return Path({{0, 0, 0}, {0, 0, length / 3.0f}, {0, 0, 2.0f * length / 3.0f}, {0, 0, length}});
}

// Two curves put knots at x = -4, 4, -4 and z = 0, 10, 20, which makes 7 points. Zero curves leave
// a single knot.
nlohmann::json FixtureLevel::SBendPath(int curves) {
    std::vector<glm::vec3> points;
    for (int k = 0; k <= curves; ++k) {
        const glm::vec3 knot((k % 2 == 0 ? -4.0f : 4.0f), 0.0f, 10.0f * static_cast<float>(k));
        // The first knot gets no incoming handle and the last no outgoing one, which keeps the
        // count at 3 × curves + 1. The handles differ from their knot in z alone, so neighbouring
        // curves join without a kink.
        if (k > 0) points.push_back(knot - glm::vec3(0, 0, 3.5f));
        points.push_back(knot);
        if (k < curves) points.push_back(knot + glm::vec3(0, 0, 3.5f));
    }
    return Path(points);
}

nlohmann::json FixtureLevel::CirclePath(float r, int startQuarter) {
    const float k = QUARTER_CIRCLE_HANDLE * r;
    // One knot and its outgoing two handles per quarter, clockwise from (-r, 0, 0).
    const std::vector<glm::vec3> ring = {{-r, 0, 0}, {-r, 0, k}, {-k, 0, r},  {0, 0, r},
                                         {k, 0, r},  {r, 0, k},  {r, 0, 0},   {r, 0, -k},
                                         {k, 0, -r}, {0, 0, -r}, {-k, 0, -r}, {-r, 0, -k}};
    std::vector<glm::vec3> points;
    // The double modulo also brings negative quarters into range: -1 becomes 3, so the path starts
    // at ring index 9, (0, 0, -r). The factor 3 skips from knot to knot, past the handles.
    const int first = ((startQuarter % 4) + 4) % 4 * 3;
    for (int i = 0; i < 12; ++i)
        points.push_back(ring[(first + i) % 12]);
    // Repeating the start knot closes the fourth curve and brings the total to 13 points.
    points.push_back(ring[first]);
    return Path(points, true);
}

// For width 10 and depth 20 the sides measure 10, 10, 10, 20 and 10, together 60.
nlohmann::json FixtureLevel::RectanglePath(float width, float depth) {
    // Five curves, the first side split in two: the length table samples every curve at whole steps then
    // (5 x 16 control points' worth of segments), so no chord cuts a corner and the length is exact.
    const glm::vec3 corners[] = {{-width / 2, 0, -depth / 2},
                                 {-width / 2, 0, 0},
                                 {-width / 2, 0, depth / 2},
                                 {width / 2, 0, depth / 2},
                                 {width / 2, 0, -depth / 2}};
    std::vector<glm::vec3> points;
    for (int side = 0; side < 5; ++side) {
        const glm::vec3 from = corners[side];
        const glm::vec3 to = corners[(side + 1) % 5];
        // Later sides start at the knot the previous side ended on, so only the first adds its own
        // start. The last side wraps back to corner 0, giving 16 points for five curves.
        if (side == 0) points.push_back(from);
        points.push_back(from + (to - from) / 3.0f);
        points.push_back(from + (to - from) * (2.0f / 3.0f));
        points.push_back(to);
    }
    return Path(points, true);
}

FixtureLevel FixtureLevel::Winding() {
    FixtureLevel level;
    level.name = "WindingLevel";
    // The knots are (0, 0, 0), (0, 0, 15), (10, 0, 25), (20, 0, 35) and (20, 0, 50). The handles
    // on either side of each inner knot lie in line with it, so the heading stays continuous
    // through both bends.
    level.river = Path({{0, 0, 0},
                        {0, 0, 5},
                        {0, 0, 10},
                        {0, 0, 15},
                        {0, 0, 20},
                        {5, 0, 25},
                        {10, 0, 25},
                        {15, 0, 25},
                        {20, 0, 30},
                        {20, 0, 35},
                        {20, 0, 40},
                        {20, 0, 45},
                        {20, 0, 50}});
    level.finishCircle = CirclePath(5.07f);
    return level;
}

FixtureLevel FixtureLevel::Straight(float riverLength) {
    FixtureLevel level;
    level.name = "StraightLevel";
    level.river = StraightPath(riverLength);
    level.finishCircle = CirclePath(5.07f);
    return level;
}

engine::Template FixtureLevel::MakeTemplate() const {
    // The builder keeps its own copy, since it can run after this level is gone (tests call
    // MakeTemplate() on a temporary). Changes made to the level afterwards do not reach the
    // template.
    const FixtureLevel level = *this;
    return engine::Template(level.name, [level](engine::SceneObject& root) {
        auto& layout = root.AddComponent<game::LevelLayout>();
        // LiveTrashCount finds this child by its name.
        root.CreateChild("Trash");
        if (level.withStart) root.CreateChild("Start");
        root.CreateChild("Finish");
        root.CreateChild("Visual");
        auto& river = root.CreateChild("River").AddComponent<game::BezierSpline>();
        river.FromJson(level.river, level.name + ".river");
        engine::SceneObject& circleHolder = root.CreateChild("FinishCircle");
        auto& circle = circleHolder.CreateChild("Circle").AddComponent<game::BezierSpline>();
        circle.FromJson(level.finishCircle, level.name + ".finishCircle");
        layout.path = &river;
        layout.finishPath = &circle;

        engine::SceneObject& obstacles = root.CreateChild("Obstacles");
        for (const glm::vec3& at : level.obstacles) {
            engine::SceneObject& obstacle = obstacles.CreateChild("Obstacle");
            obstacle.transform.SetLocalPosition(at);
            obstacle.AddComponent<game::Obstacle>();
            engine::SceneObject& collider = obstacle.CreateChild("Collider");
            collider.tag = "Obstacle";
            auto& sphere = collider.AddComponent<engine::SphereCollider>();
            sphere.radius = level.obstacleRadius;
            sphere.isTrigger = true;
        }
        // An empty std::function throws when called, hence the test.
        if (level.decorate) level.decorate(root, layout);
    });
}

engine::Template GameFixture::TrashTemplate(float radius) {
    return engine::Template("Trash", [radius](engine::SceneObject& root) {
        auto& sphere = root.AddComponent<engine::SphereCollider>();
        sphere.radius = radius;
        sphere.isTrigger = true;
    });
}

// The default trash template is already in the list once construction ends, so a test that wants
// only its own must clear the list first.
GameFixture::GameFixture()
    : physics(engine::PhysicsWorld::Install(engine)), tweens(engine::TweenManager::Install(engine)),
      graph(engine::DebugGraph::Install(engine)) {
    game::PersistentData::SetStore(&prefs);
    trashPrefabs.push_back(TrashTemplate());
}

GameFixture::~GameFixture() {
    // The components go before the store and the registry they use.
    engine.Shutdown();
    // The registry and the store binding are static and outlive this fixture. Left alone, they
    // would keep pointing at its objects and at its prefs member for the next test.
    game::StaticHelper::Clear();
    game::PersistentData::SetStore(nullptr);
}

// The option flags and the seed are read here, so setting them later changes nothing in the built
// scene. Objects belonging to options left off keep their null pointers.
void GameFixture::Build() {
    // The same seed also goes to the game controller and the level controller, each of which has
    // its own generator.
    tweens.SetRandomSeed(seed);
    if (withScreens) {
        // The UI pass answers whether a finger landed on the interface; canvas units equal screen pixels.
        router = &engine::PointerRouter::Install(engine);
        router->Screen().SetSize({1080.0f, 1920.0f});
    }
    engine.BeginBatch();
    // The game's start-up component comes first, as in the game scene: it records the engine and loads the
    // stored settings before any other creation step. The fixture fills the registry slots of what it builds.
    Scene().CreateObject("Runner").AddComponent<game::Runner>();
    if (withGameController) {
        gameController = &Scene().CreateObject("GameController").AddComponent<game::GameController>();
        // Slots are filled as soon as their object exists, so that objects created further down
        // can already find it.
        game::StaticHelper::gameController = gameController;
        gameController->random.Seed(seed);
    }
    effects = &Scene().CreateObject("Effects").AddComponent<game::Effects>();
    game::StaticHelper::effects = effects;

    // The game's own boat, with the boat's own driving values that the tests tune themselves.
    boat = &game::BoatBuilder::Build(Scene(), {.withInput = withBoatInput});
    engine::SceneObject& boatObject = boat->Object();
    // The two fields share a name but differ: the boat's is the visual component, and the visual's
    // is the model object below it.
    visual = boat->boatVisual;
    model = visual->boatVisual;
    vfx = boat->boatVFX;
    boat->explosionPrefab = EmptyTemplate("Explosion");
    boat->trashbagPrefab = EmptyTemplate("Trashbag");
    boat->waterSplashParticlesPrefab = EmptyTemplate("WaterSplash");

    levelController = &Scene().CreateObject("LevelController").AddComponent<game::LevelController>();
    game::StaticHelper::levelController = levelController;
    levelController->tutorialLevels = tutorialLevels;
    levelController->mainLevels = mainLevels;
    levelController->trashPrefabs = trashPrefabs;
    levelController->trashDensity = trashDensity;
    levelController->random.seed(seed);
    // Comes after the boat because the rig is given the boat's object to follow.
    if (withCameraRig) cameraRig = game::CameraRig::Build(Scene(), cameraPresets, &boatObject);
    if (withLevelTransition) transition = &game::LevelTransitionAnimator::CreateOverlay(Scene());

    if (withScreens) {
        canvas = &game::UIBuilder::Canvas(Scene(), "UICanvas");
        director = &Scene().CreateObject("UIDirector").AddComponent<game::UIDirector>();
        // The director is registered and the canvas exists before the screens are built, as they
        // are built from both.
        game::StaticHelper::uiDirector = director;
        game::GameScreens::Build(*director, canvas->Object());
    }
    engine.EndBatch();
}

// At 1/60 s a frame, six frames cover 0.1 s, or five steps, so some frames run no step and the
// inner loop goes round again. It ends only when a step happens, so physics must be advancing. A
// count of zero runs no frame.
void GameFixture::Steps(int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint64_t before = physics.StepCount();
        // A 1/60 s frame owes at most one 0.02 s step, so this stops right after the next one.
        while (physics.StepCount() == before)
            engine.Frame();
    }
}

void GameFixture::Start() {
    Build();
    Frames(1);
}

// Needs Build() first, which sets the boat pointer.
glm::vec3 GameFixture::BoatPosition() const {
    return boat->GetTransform().Position();
}

// Gives 0 before Build(), while no level is loaded, and for a level without a "Trash" child. Only
// direct children are counted, not what lies below them.
int GameFixture::LiveTrashCount() const {
    if (!levelController || !levelController->currentLevel) return 0;
    const engine::SceneObject* trash = levelController->currentLevel->Object().Find("Trash");
    if (!trash) return 0;
    int count = 0;
    for (const engine::SceneObject* item : trash->Children())
        if (!item->IsDestroyed()) ++count;
    return count;
}

// Walks the whole tree from every root, roots included. A destroyed object is not counted, but its
// children are still visited and judged by their own state.
int GameFixture::CountObjects(const std::string& name) {
    int count = 0;
    std::function<void(const engine::SceneObject&)> visit = [&](const engine::SceneObject& object) {
        if (!object.IsDestroyed() && object.name == name) ++count;
        for (const engine::SceneObject* child : object.Children())
            visit(*child);
    };
    for (const engine::SceneObject* root : engine.ActiveScene().Roots())
        visit(*root);
    return count;
}

} // namespace testsupport
