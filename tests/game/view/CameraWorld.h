// The game fixture with the camera rig following the boat (framings from data/cameras unless a test gives
// its own), a remote `camera_index` chosen per test, and helpers to read the framing the player sees.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/level/LevelLayout.h"
#include "game/services/Obrik.h"
#include "game/view/CameraFollow.h"
#include "game/view/CameraPreset.h"
#include "game/view/CameraViewController.h"
#include "tests/support/GameFixture.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace viewtest {

inline void ExpectVectorNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline std::filesystem::path ShippedCameraFolder() {
    return std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data" / "cameras";
}

inline std::vector<game::CameraPreset> ShippedPresets() {
    return game::CameraPreset::LoadFolder(ShippedCameraFolder());
}

struct CameraWorld : testsupport::GameFixture {
    explicit CameraWorld(int cameraIndex = 0) {
        game::Obrik::Reset();
        game::Obrik::gameConfig().camera_index = cameraIndex;
        withCameraRig = true;
        cameraPresets = ShippedPresets();
        mainLevels.levels = {testsupport::FixtureLevel::Winding().MakeTemplate()};
    }
    ~CameraWorld() override { game::Obrik::Reset(); }

    game::CameraViewController& View() { return *cameraRig.view; }
    game::CameraFollow& Follow() { return *cameraRig.follow; }
    engine::Camera& Cam() { return *cameraRig.mainCamera; }
    engine::Transform& CamTransform() { return cameraRig.mainCamera->GetTransform(); }
    engine::Transform& Root() { return cameraRig.root->transform; }
    // Tuning close to the game's own: a top speed of TOP_SPEED units a second reached in a quarter second,
    // and a stop within about a boat length.
    static constexpr float TOP_SPEED = 10.0f;
    void DriveLikeTheGame() {
        boat->maxSpeed = TOP_SPEED;
        boat->acceleration = 40.0f;
        boat->deceleration = 60.0f;
    }
    float FinishFraction() { return levelController->currentLevel->GetNormalizedFinishDistance(); }
    // Where a world point shows: x, y as fractions of the screen from the bottom left, z its depth.
    glm::vec3 OnScreen(glm::vec3 world) { return Cam().WorldToViewportPoint(world); }
};

} // namespace viewtest
