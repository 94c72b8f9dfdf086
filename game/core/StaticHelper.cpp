/*
 * Holds the storage of the registry's slots, which are null from program start until something
 * fills them. Init() sets the engine slot alone, and Clear() returns the whole registry to its
 * starting state.
 */
#include "game/core/StaticHelper.h"

namespace game {

GameController* StaticHelper::gameController = nullptr;
LevelController* StaticHelper::levelController = nullptr;
VisualController* StaticHelper::visualController = nullptr;
CameraViewController* StaticHelper::cameraViewController = nullptr;
UnlockSystem* StaticHelper::unlockSystem = nullptr;
Boat* StaticHelper::boat = nullptr;
UIDirector* StaticHelper::uiDirector = nullptr;
Audio* StaticHelper::audio = nullptr;
Effects* StaticHelper::effects = nullptr;
engine::Camera* StaticHelper::uiCamera = nullptr;
DebugUI* StaticHelper::debugUI = nullptr;
engine::Engine* StaticHelper::engine = nullptr;

void StaticHelper::Init(engine::Engine& engineRef) {
    engine = &engineRef;
}

// Nothing is destroyed here, as the registry owns none of these objects. A slot added to the class
// needs its line here too, or it would keep pointing at an object that is gone.
void StaticHelper::Clear() {
    gameController = nullptr;
    levelController = nullptr;
    visualController = nullptr;
    cameraViewController = nullptr;
    unlockSystem = nullptr;
    boat = nullptr;
    uiDirector = nullptr;
    audio = nullptr;
    effects = nullptr;
    uiCamera = nullptr;
    debugUI = nullptr;
    engine = nullptr;
}

} // namespace game
