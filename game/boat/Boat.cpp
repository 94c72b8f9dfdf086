#include "game/boat/Boat.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/debug/DebugGraph.h"
#include "engine/math/SpaceMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/KinematicBody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/BoatVisual.h"
#include "game/core/StaticHelper.h"
#include "game/level/Effects.h"
#include "game/level/FinishBin.h"
#include "game/level/LevelLayout.h"
#include "game/level/Obstacle.h"
#include "game/level/PropTemplates.h"
#include "game/path/BezierSpline.h"
#include "game/services/Audio.h"
#include "game/services/HapticFeedback.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float ROLL_SPEED = 300.0f;       // degrees per second
constexpr float PITCH_SPEED = 100.0f;      // degrees per second
constexpr float TRASHBAG_INTERVAL = 0.23f; // game seconds between two bags
constexpr float BIN_CLOSE_DELAY = 0.75f;   // real seconds after the lap
constexpr float BAG_COUNT_DELAY = 0.75f;   // game seconds from a throw to the bin counting the bag
constexpr float SWALLOW_TIME = 0.1f;
// Seconds a swallow's puff lives: longer than its longest spark.
constexpr float DROP_HEIGHT = 7.0f;
constexpr float DROP_TIME = 1.0f;
constexpr float SPLASH_DELAY = 0.14f; // real seconds after the drop starts
constexpr int FINISH_CIRCLE_SAMPLES = 100;

// Like MoveTowards, but for angles in degrees: the target is approached the shorter way round the circle.
float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = engine::math::DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return engine::math::MoveTowards(current, current + delta, maxDelta);
}

// Creates a copy of `prefab` under `parent` (the top of `scene` when null) placed at `position` plus the
// template's own position, turned by `rotation` times the template's own rotation.
engine::SceneObject& InstantiateAt(const engine::Template& prefab, engine::Scene& scene,
                                   engine::SceneObject* parent, glm::vec3 position, glm::quat rotation) {
    engine::SceneObject& copy = prefab.Instantiate(scene, parent);
    const glm::vec3 ownPosition = copy.transform.LocalPosition();
    const glm::quat ownRotation = copy.transform.LocalRotation();
    copy.transform.SetPosition(position + ownPosition);
    copy.transform.SetRotation(rotation * ownRotation);
    return copy;
}

} // namespace

float Boat::SpeedPercentage() const {
    const float cap = maxSpeed * finishSpeedMultiplier;
    return cap > 0.0f ? currentSpeed / cap : 0.0f;
}

void Boat::OnCreate() {
    body = Object().GetComponent<engine::KinematicBody>();
    if (!body) engine::Log::Error("Boat on '" + Object().name + "' has no KinematicBody; it cannot move.");
    debugGraph = GetEngine().GetSystem<engine::DebugGraph>();
    if (boatVisual) boatVisual->Init(*this);
}

void Boat::OnPhysicsStep() {
    if (alive && !spawning) UpdateDriving();
    UpdatePhysics();
}

void Boat::OnFrame() {
    CheckFinish();
    CheckSpawnTrashbags();
}

void Boat::UpdateDriving() {
    if (!path || !body) return;
    const float step = GetEngine().GetClock().DeltaTime();

    finishSpeedMultiplier = 1.0f;
    if (finished) {
        if (isOnFinishCircle) {
            finishSpeedMultiplier = finishSpeed;
        } else if (LevelLayout* level = currentLevel) {
            const float f = level->GetNormalizedFinishDistance();
            // A river too short to have a finish stretch (f not below 1) is all finish.
            float s = 1.0f - f > 0.0f ? (progressOnPath - f) / (1.0f - f) : 1.0f;
            s = std::isnan(s) ? 1.0f : std::clamp(s, 0.0f, 1.0f);
            finishSpeedMultiplier = 1.0f + (finishSpeed - 1.0f) * s;
        }
    }

    currentSpeed += (accelerating ? acceleration : -deceleration) * step;
    currentSpeed = std::max(0.0f, std::min(currentSpeed, maxSpeed * finishSpeedMultiplier));

    const float oldProgress = progressOnPath;
    const float pathLength = path->GetAccurateDistance();
    // A path without a length table cannot be travelled by length; the boat holds its place on it.
    const float newProgress =
        pathLength > 0.0f ? oldProgress + currentSpeed / pathLength * step : oldProgress;
    progressOnPath = newProgress;

    if (!completedFinishCircle && isOnFinishCircle) {
        const float p = startFinishCircleProgress;
        if ((oldProgress < p && newProgress >= p) || (oldProgress < p + 1.0f && newProgress >= p + 1.0f))
            CompletedFinishCircle();
    }

    if (progressOnPath > 1.0f) {
        if (isOnFinishCircle)
            progressOnPath -= 1.0f;
        else
            ReachedEndOfMainPath();
    }

    UpdatePositionAndDirection();
}

void Boat::UpdatePositionAndDirection() {
    if (!path || !body) return;
    body->MovePosition(path->GetAccuratePoint(progressOnPath));
    const glm::vec3 d0 = path->GetAccurateDirection(progressOnPath);

    if (progressOnPath + advanceDirection <= 1.0f) {
        const glm::vec3 d1 = path->GetAccurateDirection(progressOnPath + advanceDirection);
        const float bend = engine::math::SignedAngle(d0, d1, engine::math::UP);
        const float k = isOnFinishCircle ? 4.0f : 1.0f;
        const float limit = std::abs(rollLimit);
        targetRoll = std::clamp(-k * bend * rollAmount * SpeedPercentage(), -limit, limit);
        targetPitch = maxSpeed > 0.0f ? -pitchAmount * currentSpeed / maxSpeed : 0.0f;
    }

    body->SetRotation(engine::math::LookRotation(d0, engine::math::UP));
    lastStandardRotation = body->Rotation();
    OnUpdatedDriving.Raise();
}

void Boat::UpdatePhysics() {
    const float step = GetEngine().GetClock().DeltaTime();
    float rollTarget = targetRoll;
    if (!accelerating) {
        targetRoll = 0.0f;
        targetPitch = 0.0f;
        rollTarget = 0.0f;
    }
    roll = MoveTowardsAngle(roll, rollTarget, ROLL_SPEED * step);
    pitch = engine::math::MoveTowards(pitch, targetPitch, PITCH_SPEED * step);

    if (body) {
        // A positive angle about forward raises the right side (banks left); one about right lowers the bow.
        const glm::quat bank = engine::math::AngleAxis(roll, engine::math::FORWARD);
        const glm::quat lift = engine::math::AngleAxis(pitch, engine::math::RIGHT);
        body->SetRotation(lastStandardRotation * bank * lift);
    }

    if (debugGraph) {
        debugGraph->Add("roll", roll);
        debugGraph->Add("pitch", pitch);
    }
}

void Boat::CheckFinish() {
    if (!alive || finished) return;
    LevelLayout* level = currentLevel;
    if (!level || progressOnPath < level->GetNormalizedFinishDistance()) return;
    // The game controller runs the finish sequence, which sets `finished` and `accelerating`.
    OnPassedFinishLine.Raise();
}

void Boat::ReachedEndOfMainPath() {
    LevelLayout* level = currentLevel;
    BezierSpline* circle = level ? level->finishPath : nullptr;
    if (!circle) {
        // Without a finish circle the river's end is as far as the boat goes.
        progressOnPath = 1.0f;
        return;
    }
    isOnFinishCircle = true;
    completedFinishCircle = false;

    const glm::vec3 at = body ? body->Position() : GetTransform().Position();
    path = circle;
    int nearest = 0;
    float nearestDistance = glm::distance(at, circle->GetAccuratePoint(0.0f));
    for (int i = 1; i < FINISH_CIRCLE_SAMPLES; ++i) {
        const float distance =
            glm::distance(at, circle->GetAccuratePoint(static_cast<float>(i) / FINISH_CIRCLE_SAMPLES));
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    progressOnPath = static_cast<float>(nearest) / FINISH_CIRCLE_SAMPLES;
    // The lap is counted just behind the entry point, so a lap is 0.99 of the circle.
    startFinishCircleProgress = progressOnPath - 0.01f;
    OpenFinishBin();
}

void Boat::CompletedFinishCircle() {
    completedFinishCircle = true;
    engine::TweenManager* tweens = engine::TweenManager::Find(GetEngine());
    if (!tweens) return CloseFinishBin();
    tweens
        ->DelayedCall(
            BIN_CLOSE_DELAY, [this] { CloseFinishBin(); }, true)
        .TieTo(*this);
}

FinishBin* Boat::CurrentFinishBin() const {
    // The bin stands among the children of the finish circle's parent object.
    LevelLayout* level = currentLevel;
    engine::SceneObject* holder = level && level->finishPath ? level->finishPath->Object().Parent() : nullptr;
    return holder ? holder->GetComponentInChildren<FinishBin>() : nullptr;
}

void Boat::OpenFinishBin() {
    if (FinishBin* bin = CurrentFinishBin()) bin->Open();
}

void Boat::CloseFinishBin() {
    if (FinishBin* bin = CurrentFinishBin()) bin->Close();
}

void Boat::BinTrashEntered() {
    if (FinishBin* bin = CurrentFinishBin()) bin->OnTrashEntered();
}

engine::Transform* Boat::FinishBinTrashbagTarget() const {
    FinishBin* bin = CurrentFinishBin();
    return bin ? bin->trashbagTarget : nullptr;
}

void Boat::CheckSpawnTrashbags() {
    if (!isOnFinishCircle || completedFinishCircle || numBagsSpawned >= NUM_BAGS_FOR_LEVEL) return;
    const float now = GetEngine().GetClock().Time();
    if (now > lastTrashbagTime + TRASHBAG_INTERVAL) {
        lastTrashbagTime = now;
        ++numBagsSpawned;
        SpawnTrashBag();
    }
}

void Boat::SpawnTrashBag() {
    // With no bin there is nothing to aim at and no bag is thrown; the count and the timing still run.
    engine::Transform* target = FinishBinTrashbagTarget();
    if (!target) return;
    ThrowTrashBag(target->Position());
}

void Boat::ThrowTrashBag(glm::vec3 target) {
    engine::TweenManager* tweens = engine::TweenManager::Find(GetEngine());
    if (!trashbagPrefab.IsValid() || !tweens) return;
    engine::SceneObject& bag = trashbagPrefab.Instantiate(Object().GetScene());
    bag.transform.SetPosition(GetTransform().Position());
    bag.transform.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::SceneObject* thrown = &bag;
    tweens->Jump(bag.transform, target, 10.0f, 1, 1.0f).SetEase(engine::Ease::InOutQuad).OnComplete([thrown] {
        thrown->Destroy();
    });
    tweens->DelayedCall(BAG_COUNT_DELAY, [this] { BinTrashEntered(); }).TieTo(*this);
    tweens->LocalRotate(bag.transform, glm::vec3(0.0f, 360.0f, 360.0f), 1.0f, engine::RotateMode::AddLocal);
}

void Boat::OnContactBegin(const engine::Contact& contact) {
    if (!contact.isTrigger || !contact.otherCollider || !contact.otherObject) return;
    if (contact.otherTag == "Obstacle") {
        if (finished) return;
        OnCollisionObstacle(*contact.otherCollider);
        return;
    }
    SwallowTrash(*contact.otherObject);
}

void Boat::SwallowTrash(engine::SceneObject& trash) {
    engine::TweenManager* tweens = engine::TweenManager::Find(GetEngine());
    if (!tweens) return trash.Destroy();
    const glm::vec3 mouth = GetTransform().Position();
    if (engine::ParticleSystem* pop = TrashPopEmitter()) {
        // The sparks live in the world, so moving the one emitter to each item leaves earlier puffs in place.
        pop->GetTransform().SetPosition(trash.transform.Position() +
                                        glm::vec3(0.0f, PropTemplates::TRASH_POP_HEIGHT, 0.0f));
        pop->Emit(PropTemplates::TRASH_POP_PARTICLES);
    }
    tweens->Scale(trash.transform, 0.0f, SWALLOW_TIME).SetEase(engine::Ease::InQuad);
    engine::SceneObject* object = &trash;
    // Both tweens are tied to the trash, so the callback never outlives it.
    tweens->Move(trash.transform, mouth, SWALLOW_TIME).SetEase(engine::Ease::InQuad).OnComplete([object] {
        object->Destroy();
    });
}

engine::ParticleSystem* Boat::TrashPopEmitter() {
    if (!trashPopAlive || !*trashPopAlive) {
        trashPop = nullptr;
        if (!trashPopPrefab.IsValid()) return nullptr;
        // Made on the first swallow and kept under the boat: swallowing is steady play, so each puff reuses
        // it rather than making and destroying an object.
        engine::SceneObject& made = trashPopPrefab.Instantiate(Object().GetScene(), &Object());
        trashPop = made.GetComponent<engine::ParticleSystem>();
        trashPopAlive = made.AliveFlag();
    }
    return trashPop;
}

void Boat::OnCollisionObstacle(engine::Collider& other) {
    Obstacle* obstacle = other.Object().GetComponentInParent<Obstacle>();
    lastHitObstacle = obstacle ? &obstacle->Object() : nullptr;
    OnBoatCrashed(&other);
}

void Boat::ShakeMainCamera() {
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (!mainCamera || !tweens) return;
    // A shake comes back to where it started; started on top of a zoom still under way, it would bring the
    // camera back to a point halfway through the zoom. Finish whatever moves the camera first.
    tweens->CompleteTarget(mainCamera);
    tweens->ShakePosition(*mainCamera, CRASH_SHAKE_DURATION, CRASH_SHAKE_STRENGTH, CRASH_SHAKE_VIBRATO,
                          CRASH_SHAKE_RANDOMNESS, true);
}

void Boat::OnBoatCrashed(engine::Collider*) {
    if (!alive) return;
    alive = false;
    const glm::vec3 crashPosition = GetTransform().Position();
    engine::Log::Info("Boat crashed");
    currentSpeed = 0.0f;

    OnWrecked.Raise();

    if (explosionPrefab.IsValid()) {
        // Under the effects container, which a respawn and a level unload empty; without one, under the
        // level, which takes it along when it goes.
        LevelLayout* level = currentLevel;
        engine::SceneObject* holder = StaticHelper::effects ? &StaticHelper::effects->Object()
                                      : level               ? &level->Object()
                                                            : nullptr;
        InstantiateAt(explosionPrefab, Object().GetScene(), holder, crashPosition,
                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (boatVisual) boatVisual->Object().SetActive(false);
    ShakeMainCamera();
    OnCrashed.Raise();
    HapticFeedback::Emit(2, HapticFeedback::Place::Crash);
}

void Boat::Reset() {
    finished = false;
    isOnFinishCircle = false;
    completedFinishCircle = false;
    accelerating = false;
    progressOnPath = 0.0f;
    currentSpeed = 0.0f;
    pitch = 0.0f;
    roll = 0.0f;
    startFinishCircleProgress = 0.0f;
    numBagsSpawned = 0;
    alive = true;
    lastHitObstacle = nullptr;
    // A respawn or a new level starts with no puffs in the air, as with the other one-shot effects.
    if (trashPop && trashPopAlive && *trashPopAlive) trashPop->Clear();
    if (boatVisual) boatVisual->Object().SetActive(true);
    OnReset.Raise();
}

void Boat::Spawn(float progress, BezierSpline* _path) {
    OnSpawn.Raise();
    path = _path;
    progressOnPath = progress;
    if (path && body) {
        body->SetPosition(path->GetAccuratePoint(progress));
        UpdatePositionAndDirection();
    }
    OnFinishedSpawn.Raise();
}

bool Boat::LastHitObstacleAlive() const {
    // The obstacle may have gone with its level since the crash; only a pointer that still names an
    // obstacle of the scene may be used.
    if (!lastHitObstacle) return false;
    for (Obstacle* obstacle : GetEngine().FindAll<Obstacle>(true))
        if (&obstacle->Object() == lastHitObstacle) return !lastHitObstacle->IsDestroyed();
    return false;
}

void Boat::Respawn() {
    if (LastHitObstacleAlive()) lastHitObstacle->Destroy();
    if (StaticHelper::effects) StaticHelper::effects->Reset();
    const float keptProgress = progressOnPath;
    Reset();
    LevelLayout* level = currentLevel;
    Spawn(keptProgress, level ? level->path : nullptr);
    PlayRespawnDrop();
}

void Boat::PlayRespawnDrop() {
    spawning = true;
    if (boatVFX) boatVFX->SetActive(false);
    auto finishDrop = [this] {
        if (boatVFX) boatVFX->SetActive(true);
        spawning = false;
    };
    engine::SceneObject* model = boatVisual ? boatVisual->boatVisual : nullptr;
    if (model) model->transform.SetLocalPosition(glm::vec3(0.0f, DROP_HEIGHT, 0.0f));

    engine::TweenManager* tweens = engine::TweenManager::Find(GetEngine());
    if (!tweens) {
        if (model) {
            glm::vec3 position = model->transform.LocalPosition();
            position.y = 0.0f;
            model->transform.SetLocalPosition(position);
        }
        finishDrop();
        SpawnWaterSplash();
        return;
    }
    // The drop moves whichever model the visual holds at each step and is tied to the boat, not to the
    // model: a model replaced during the drop must not leave the boat frozen in `spawning`.
    respawnDrop.Kill();
    respawnDrop = tweens
                      ->To([] { return DROP_HEIGHT; },
                           [this](float height) {
                               if (!boatVisual || !boatVisual->boatVisual) return;
                               engine::Transform& shown = boatVisual->boatVisual->transform;
                               glm::vec3 position = shown.LocalPosition();
                               position.y = height;
                               shown.SetLocalPosition(position);
                           },
                           0.0f, DROP_TIME)
                      .SetEase(engine::Ease::OutElastic, 1.01f, 1.2f)
                      .SetTarget(this)
                      .TieTo(*this)
                      .OnComplete(finishDrop);
    tweens
        ->DelayedCall(
            SPLASH_DELAY, [this] { SpawnWaterSplash(); }, true)
        .TieTo(*this);
}

void Boat::SpawnWaterSplash() {
    Audio::PlayNamed(&Audio::continueBoatJump);
    if (!waterSplashParticlesPrefab.IsValid()) return;
    engine::SceneObject* holder = StaticHelper::effects ? &StaticHelper::effects->Object() : nullptr;
    InstantiateAt(waterSplashParticlesPrefab, Object().GetScene(), holder, GetTransform().Position(),
                  GetTransform().Rotation());
}

void Boat::OnFingerDown() {
    OnStartedMoving.Raise();
}

void Boat::OnFingerUp() {
    OnStoppedMoving.Raise();
}

void Boat::OnFinished() {
    finished = true;
    accelerating = true;
}

} // namespace game
