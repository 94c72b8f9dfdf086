// A coin of the flight to the currency header. It is made in front of the UI camera, pops in (0.35 s, not
// moving), then accelerates towards the viewport point (0.92, 0.96), near the top-right corner where the
// header sits, drifting sideways on the way and shrinking over its last unit; on arrival it raises
// OnReachedHeader with its `rewardAmount` and is gone.
// Hooks: OnCreate (camera, size), OnFrame (the flight). Peers: the game controller makes the coins
// (PlayCoinFlyAnimation) under StaticHelper::uiCamera, draws their drift from its random stream and adds
// each arrival to the currency header.
#pragma once

#include "engine/core/Event.h"
#include "engine/render/RandomStream.h"
#include "game/level/Collectible.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace game {

class Coin : public Collectible {
public:
    static constexpr float FLY_CAM_Z_DISTANCE_UI = 18.0f; // world units ahead of the UI camera
    // Where the coins fly, as fractions of the UI camera's viewport (origin bottom left).
    static constexpr float TARGET_VIEWPORT_X = 0.92f;
    static constexpr float TARGET_VIEWPORT_Y = 0.96f;
    static constexpr float MAX_DRIFT = 1.25f;        // world units per second, either way, at acceleration 10
    static constexpr float ARRIVAL_DISTANCE2 = 0.1f; // squared world units

    bool flying = false;
    float flyAcceleration = 10.0f; // units per second², also scales the drift (10 is the drift's own speed)
    float flySpeed = 0.0f;         // units per second; the template may give a start speed
    glm::vec3 targetFlyPosition{0.0f};
    glm::vec3 originalScale{1.0f}; // full size of the visual
    engine::Camera* cam = nullptr;
    float flyCamZDistance = 30.0f; // depth of the target ahead of `cam`
    int rewardAmount = 1;          // coins added to the header on arrival
    glm::vec2 offset{0.0f};        // sideways drift, units per second

    void OnCreate() override;
    void OnFrame() override;

    // The pop-in of a coin of the flight, to 1.5 then 1; it flies once the pop ends.
    void AnimateSpawnUIInRect();
    // The same with a larger pop, to 2.5.
    void AnimateSpawnUI();
    void OnFinishUISpawn();
    void OnReachedUI();

    // The sideways drift of the flight, drawn from `random`; a coin that is never given one flies straight.
    void DrawDrift(engine::RandomStream& random);

    engine::Event<int> OnReachedHeader;

private:
    void AnimateSpawn(float peakScale);
};

} // namespace game
