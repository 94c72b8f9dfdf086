/*
 * Pops a coin in on tweens, then flies it frame by frame to a point fixed in the camera's view.
 * Either spawn call leads through AnimateSpawn to OnFinishUISpawn, which sets `flying`; until then
 * OnFrame returns at once. OnFrame then speeds the coin up, moves it and sizes it by its distance,
 * and OnReachedUI ends the flight. DrawDrift has to come before the flight if the whole path is to
 * bend.
 */
#include "game/level/Coin.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "game/core/StaticHelper.h"

#include <algorithm>

namespace game {

namespace {
constexpr float PEAK_UI_IN_RECT = 1.5f;
constexpr float PEAK_UI = 2.5f;
constexpr float POP_UP_TIME = 0.1f;
constexpr float SETTLE_TIME = 0.25f;
} // namespace

void Coin::OnCreate() {
    Collectible::OnCreate();
    cam = StaticHelper::uiCamera;
    originalScale = visual ? visual->LocalScale() : glm::vec3(1.0f);
    jumpHeight = 2.0f;
}

void Coin::DrawDrift(engine::RandomStream& random) {
    offset.x = random.Range(-MAX_DRIFT, MAX_DRIFT);
    offset.y = random.Range(-MAX_DRIFT, MAX_DRIFT);
}

void Coin::AnimateSpawnUIInRect() {
    AnimateSpawn(PEAK_UI_IN_RECT);
}

void Coin::AnimateSpawnUI() {
    AnimateSpawn(PEAK_UI);
}

void Coin::AnimateSpawn(float peakScale) {
    flyCamZDistance = FLY_CAM_Z_DISTANCE_UI;
    // The pop always settles at full size, whatever scale the template gave the visual.
    originalScale = glm::vec3(1.0f);
    engine::TweenManager* tweens = engine::TweenManager::Find(GetEngine());
    // Without a visual or a tween manager there is no pop, but the flight must still be started
    // here, or the coin would hang in place.
    if (!visual || !tweens) {
        if (visual) visual->SetLocalScale(originalScale);
        OnFinishUISpawn();
        return;
    }
    visual->SetLocalScale(glm::vec3(0.0f));
    tweens->Sequence()
        .Append(tweens->Scale(*visual, glm::vec3(peakScale), POP_UP_TIME).SetEase(engine::Ease::InQuart))
        .Append(tweens->Scale(*visual, originalScale, SETTLE_TIME).SetEase(engine::Ease::OutQuart))
        .OnComplete([this] { OnFinishUISpawn(); })
        .TieTo(*this);
}

void Coin::OnFinishUISpawn() {
    flying = true;
}

void Coin::OnFrame() {
    if (!flying || !cam) return;
    const float dt = GetEngine().GetClock().DeltaTime();
    // The target follows the camera, so a moving UI camera still takes the coins to its corner.
    targetFlyPosition = cam->ViewportToWorldPoint({TARGET_VIEWPORT_X, TARGET_VIEWPORT_Y, flyCamZDistance});
    flySpeed += flyAcceleration * dt;
    glm::vec3 position =
        engine::math::MoveTowards(GetTransform().Position(), targetFlyPosition, flySpeed * dt);
    // Acceleration 10 gives a factor of dt, so `offset` is then in units per second; at 20 the
    // drift doubles.
    const float drift = dt * (flyAcceleration / 10.0f);
    position.x += offset.x * drift;
    position.y += offset.y * drift;
    GetTransform().SetPosition(position);

    const glm::vec3 toTarget = position - targetFlyPosition;
    // Squared, like the limit: 0.1 is reached about 0.32 units from the target, and at 0.5 units d
    // is 0.25, a quarter of full size.
    const float d = glm::dot(toTarget, toTarget);
    if (d <= ARRIVAL_DISTANCE2) OnReachedUI();
    // Full size until the last unit, then shrinking with the squared distance.
    if (visual) visual->SetLocalScale(originalScale * std::min(1.0f, std::max(0.0f, d)));
}

void Coin::OnReachedUI() {
    OnReachedHeader.Raise(rewardAmount);
    Object().Destroy();
}

} // namespace game
