// The player's boat. It has no steering: it is glued to a path spline (the level's river, then its finish
// circle) and only chooses its speed along it, speeding up while `accelerating` and coasting to a stop
// otherwise. On top of the path's heading it banks into bends and lifts its bow with speed. Past the finish
// line it drives itself onto the finish circle, throws its trash bags at the finish bin and laps the circle.
// A trigger contact with an "Obstacle" collider wrecks it; any other trigger contact is trash and is
// swallowed.
// Hooks: OnCreate (takes the body, binds the visual), OnPhysicsStep (driving, bank and bow lift), OnFrame
// (finish line, trash bags), OnContactBegin (obstacles and trash).
// Peers: registered as `boat`. LevelController spawns and resets it, tells it the level now loaded and at
// each OnUpdatedDriving hands its place to the level layout; BoatInput sets `accelerating` and raises the
// moving events; the game controller listens to OnPassedFinishLine and OnWrecked, sets `finished` at the
// finish line and calls Respawn after a continue; the camera view controller and the progress header read
// its state; a crash shakes `mainCamera`, which the camera rig wires; the level's FinishBin is opened, fed
// the bags and closed. Reports "roll" and "pitch" to the DebugGraph.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "engine/tween/TweenHandle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace engine {
class Collider;
class DebugGraph;
class KinematicBody;
class ParticleSystem;
class SceneObject;
class Transform;
} // namespace engine

namespace game {

class BezierSpline;
class BoatVisual;
class FinishBin;
class LevelLayout;

class Boat : public engine::Component {
public:
    static constexpr int NUM_BAGS_FOR_LEVEL = 10;
    // The main camera's shake when the boat is wrecked: seconds, world units, points a second, degrees.
    static constexpr float CRASH_SHAKE_DURATION = 0.6f;
    static constexpr float CRASH_SHAKE_STRENGTH = 0.2f;
    static constexpr float CRASH_SHAKE_VIBRATO = 5.0f;
    static constexpr float CRASH_SHAKE_RANDOMNESS = 45.0f;

    // Tuning (scene data).
    float maxSpeed = 1.0f;         // world units per second, top speed on the river
    float finishSpeed = 1.0f;      // factor on the top speed on the finish circle
    float acceleration = 1.0f;     // units per second², while accelerating
    float deceleration = 1.0f;     // units per second², otherwise
    float advanceDirection = 0.0f; // length fraction of look-ahead that measures the bend for the roll
    float rollAmount = 0.0f;       // roll per degree of bend at full speed
    float rollLimit = 10.0f;       // degrees, largest roll target either side
    float pitchAmount = 30.0f;     // degrees of bow lift at top speed

    // References (scene data; `body` is found at creation).
    BoatVisual* boatVisual = nullptr;
    engine::SceneObject* boatVFX = nullptr; // switched off while respawning
    engine::KinematicBody* body = nullptr;
    engine::Template explosionPrefab; // may be empty
    engine::Template trashbagPrefab;
    engine::Template waterSplashParticlesPrefab; // may be empty
    engine::Template trashPopPrefab;             // a puff where trash is swallowed; may be empty
    engine::Transform* mainCamera = nullptr;     // shaken on a crash; none: no shake

    // Run-time state.
    LevelLayout* currentLevel =
        nullptr; // the level now loaded, set by the level controller; null between levels
    BezierSpline* path = nullptr;
    float progressOnPath = 0.0f; // length fraction along `path`
    float currentSpeed = 0.0f;   // world units per second, never negative
    bool accelerating = false;
    bool alive = true;
    bool finished = false;
    bool spawning = false; // the respawn drop is playing; driving is paused
    bool isOnFinishCircle = false;
    bool completedFinishCircle = false;
    float startFinishCircleProgress = 0.0f; // where the lap is counted on the finish circle
    float finishSpeedMultiplier = 1.0f;     // factor on maxSpeed for the speed cap
    int numBagsSpawned = 0;
    float lastTrashbagTime = 0.0f;                          // game seconds
    float targetRoll = 0.0f;                                // degrees
    float targetPitch = 0.0f;                               // degrees
    float roll = 0.0f;                                      // degrees; positive banks the boat to its left
    float pitch = 0.0f;                                     // degrees; positive lowers the bow
    glm::quat lastStandardRotation{1.0f, 0.0f, 0.0f, 0.0f}; // heading before bank and lift
    engine::SceneObject* lastHitObstacle = nullptr;
    bool swiming = false; // scene data: BoatAudio plays the skin's stop sound only when set

    engine::Event<> OnSpawn;
    engine::Event<> OnFinishedSpawn;
    engine::Event<> OnUpdatedDriving;
    engine::Event<> OnStartedMoving;
    engine::Event<> OnStoppedMoving;
    engine::Event<> OnCrashed;
    engine::Event<> OnReset;
    // Raised where the finish line is passed and at the start of a crash, before the boat's own effects, for
    // the game controller's finish sequence and its delayed game-over screen.
    engine::Event<> OnPassedFinishLine;
    engine::Event<> OnWrecked;
    // Nothing raises them and nothing subscribes to them.
    engine::Event<> OnFirstMove;
    engine::Event<> OnWin;

    // currentSpeed over the speed cap (maxSpeed × finishSpeedMultiplier); 0 when the cap is not positive.
    float SpeedPercentage() const;
    bool IsIdle() const { return !accelerating; }

    // Places the boat on `_path` at length fraction `progress` (a teleport).
    void Spawn(float progress, BezierSpline* _path);
    // Clears the run-time state (not the path, the targets, `spawning` or the bag timer).
    void Reset();
    // Rebuilds the boat where it crashed, with the obstacle that wrecked it removed, and drops it in.
    void Respawn();
    // Wrecks the boat; the collider is not used.
    void OnBoatCrashed(engine::Collider* withObject);
    void OnCollisionObstacle(engine::Collider& other);
    // Raise OnStartedMoving / OnStoppedMoving only; `accelerating` is the input's business.
    void OnFingerDown();
    void OnFingerUp();
    void OnFinished();

    void UpdateDriving();
    void UpdatePositionAndDirection();
    void UpdatePhysics();
    void CheckFinish();
    void ReachedEndOfMainPath();
    void CompletedFinishCircle();
    void CheckSpawnTrashbags();
    void SpawnTrashBag();

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact& contact) override;

private:
    // The finish bin of the level now loaded, or null.
    FinishBin* CurrentFinishBin() const;
    // The finish bin's part of the finish; each is skipped while the level has no bin.
    void OpenFinishBin();
    void CloseFinishBin();
    void BinTrashEntered();
    // Where the bags are thrown: the bin's `trashbagTarget`, or null without a bin.
    engine::Transform* FinishBinTrashbagTarget() const;
    // A bag from `trashbagPrefab` jumps from the boat to `target`, spinning, and is gone when it lands.
    void ThrowTrashBag(glm::vec3 target);
    // Shrinks a swallowed trash item into the boat, then destroys it.
    void SwallowTrash(engine::SceneObject& trash);
    void PlayRespawnDrop();
    // Shakes `mainCamera` on a crash; skipped without one.
    void ShakeMainCamera();
    // Spawns the splash of a respawn as a one-shot effect.
    void SpawnWaterSplash();
    // True while `lastHitObstacle` still names a live obstacle of the scene.
    bool LastHitObstacleAlive() const;
    // The one emitter of every swallow's puff, made from `trashPopPrefab` on first use (again if something
    // destroyed it); null without a prefab.
    engine::ParticleSystem* TrashPopEmitter();

    engine::DebugGraph* debugGraph = nullptr;
    engine::ParticleSystem* trashPop = nullptr;
    std::shared_ptr<const bool> trashPopAlive;
    engine::TweenHandle respawnDrop;
};

} // namespace game
