#include "game/core/StaticHelper.h"

namespace game {

GameController* StaticHelper::gameController = nullptr;
LevelController* StaticHelper::levelController = nullptr;
CameraViewController* StaticHelper::cameraViewController = nullptr;
UnlockSystem* StaticHelper::unlockSystem = nullptr;
Boat* StaticHelper::boat = nullptr;
UIDirector* StaticHelper::uiDirector = nullptr;
Effects* StaticHelper::effects = nullptr;
engine::Camera* StaticHelper::uiCamera = nullptr;
engine::Engine* StaticHelper::engine = nullptr;

void StaticHelper::Init(engine::Engine& engineRef) {
    engine = &engineRef;
}

void StaticHelper::Clear() {
    gameController = nullptr;
    levelController = nullptr;
    cameraViewController = nullptr;
    unlockSystem = nullptr;
    boat = nullptr;
    uiDirector = nullptr;
    effects = nullptr;
    uiCamera = nullptr;
    engine = nullptr;
}

} // namespace game
