// A headless game scene built from code for behaviour tests of the boat and the levels: the physics world,
// the tween manager and the debug graph installed; the game's start-up component first (it records the
// engine; the fixture fills the registry slots of what it builds), then the game controller when
// `withGameController` is set, an effects container, the boat (body, capsule collider, visual with a model,
// wake object, explosion, splash and trash-bag templates), and a level controller whose tutorial and main
// lists hold levels made with FixtureLevel. A memory-only preference store is bound for the game's records.
//
//     GameFixture world;
//     world.mainLevels.levels = {FixtureLevel::Winding().MakeTemplate()};
//     world.Build();     // the scene exists; the level loads before the next frame's physics steps
//     world.Frames(1);   // level loaded, boat spawned on it (Start() does both)
//     world.boat->accelerating = true;
//     world.Steps(50);   // exactly 50 physics steps
//
// Input (the finger binding of the boat) is not part of this scene unless asked for (withBoatInput); tests
// without it set `accelerating` themselves. With `withCameraRig` the scene also has the camera rig
// (CameraRig::Build) following the boat, with `cameraPresets` as its framings, and with `withLevelTransition`
// the level transition overlay. withScreens adds the UI pass on a 1080x1920 screen, the game's canvas, the
// director and the screens as the game scene builds them, so a finger reaches the boat only where no screen
// takes it.
#pragma once

#include "engine/core/Template.h"
#include "engine/platform/Prefs.h"
#include "game/level/LevelList.h"
#include "game/view/CameraPreset.h"
#include "game/view/CameraRig.h"
#include "tests/support/SceneFixture.h"

#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class PointerRouter;
class KinematicBody;
class PhysicsWorld;
class SceneObject;
class TweenManager;
class DebugGraph;
} // namespace engine

namespace game {
class Boat;
class BoatVisual;
class Effects;
class GameController;
class LevelController;
class UIDirector;
class LevelTransitionAnimator;
class LevelLayout;
} // namespace game

namespace testsupport {

// One level made in code. Paths are BezierSpline JSON in the level's frame; the finish circle sits below the
// "FinishCircle" marker, which the level layout moves next to the river's end.
struct FixtureLevel {
    std::string name = "FixtureLevel";
    nlohmann::json river;
    nlohmann::json finishCircle;
    // Centres of trigger obstacles (a sphere collider tagged "Obstacle" on a child of the Obstacle object).
    std::vector<glm::vec3> obstacles;
    float obstacleRadius = 0.5f;
    bool withStart = true;
    // Builds more into the level's root once the rest is there (obstacles from the registry, river meshes).
    // The paths have no length tables yet; build one to place things along them.
    std::function<void(engine::SceneObject& root, game::LevelLayout& layout)> decorate;

    // 15 units straight along +Z, a right bend onto +X, a left bend back onto +Z, 15 units straight; a circle
    // of radius 5.07 that the river's end runs into tangentially.
    static FixtureLevel Winding();
    // A straight river of exactly `riverLength` along +Z and the circle of Winding().
    static FixtureLevel Straight(float riverLength);

    // A straight path from the origin along +Z.
    static nlohmann::json StraightPath(float length);
    // A closed path of four quarter curves, clockwise seen from above, centred on the origin. It starts at
    // (-radius, 0, 0) heading +Z, or `startQuarter` quarters further round.
    static nlohmann::json CirclePath(float radius, int startQuarter = 0);
    // A closed rectangle of five straight curves, clockwise seen from above, from (-width / 2, 0, -depth / 2)
    // heading +Z; its measured length is exactly 2 × (width + depth).
    static nlohmann::json RectanglePath(float width, float depth);
    // `curves` S-bends: knots every 10 units along +Z, swinging 4 units left and right, each leaving and
    // arriving along +Z.
    static nlohmann::json SBendPath(int curves);
    // Free knots, given as points.
    static nlohmann::json Path(const std::vector<glm::vec3>& points, bool loop = false);

    engine::Template MakeTemplate() const;
};

class GameFixture : public SceneFixture {
public:
    GameFixture();
    ~GameFixture() override;

    // Set before Build().
    engine::Prefs prefs;
    game::LevelList tutorialLevels{"TutorialLevels"};
    game::LevelList mainLevels{"MainLevels"};
    // Default: one small trigger sphere named "Trash".
    std::vector<engine::Template> trashPrefabs;
    float trashDensity = 1.0f;
    unsigned seed = 7;
    // The game controller (finish sequence, crash, continues, coins) and the finger binding of the boat.
    bool withGameController = false;
    bool withBoatInput = false;
    bool withCameraRig = false;
    std::vector<game::CameraPreset> cameraPresets;
    bool withLevelTransition = false;
    bool withScreens = false;

    engine::PhysicsWorld& physics;
    engine::TweenManager& tweens;
    engine::DebugGraph& graph;

    // After Build().
    game::Boat* boat = nullptr;
    game::BoatVisual* visual = nullptr;
    engine::SceneObject* model = nullptr; // the visual's model object, dropped on a respawn
    engine::SceneObject* vfx = nullptr;   // the boat's wake object
    game::LevelController* levelController = nullptr;
    game::Effects* effects = nullptr;
    game::GameController* gameController = nullptr;
    game::CameraRig cameraRig;
    game::LevelTransitionAnimator* transition = nullptr;
    game::UIDirector* director = nullptr;
    engine::PointerRouter* router = nullptr;
    engine::Canvas* canvas = nullptr;

    // Builds the scene (creation steps run; the level loads at the start of the next frame).
    void Build();
    // Build() and one frame: the level is loaded and the boat spawned on it.
    void Start();

    // Exactly `count` physics steps, by whole frames (the frame that holds the last step is completed).
    void Steps(int count);
    // The boat's world position.
    glm::vec3 BoatPosition() const;
    // Objects below the current level's "Trash" child that are not marked for removal.
    int LiveTrashCount() const;
    // Live objects named `name` anywhere in the active scene.
    int CountObjects(const std::string& name);

    // A trash template: a trigger sphere of `radius`, untagged.
    static engine::Template TrashTemplate(float radius = 0.3f);
};

} // namespace testsupport
