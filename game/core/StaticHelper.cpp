#include "game/core/StaticHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/boat/Boat.h"
#include "game/level/Effects.h"
#include "game/control/GameController.h"
#include "game/campaign/LevelController.h"
#include "game/ui/UIDirector.h"
#include "game/view/CameraViewController.h"

namespace game {

namespace {

engine::Camera* FindUICamera(const engine::Engine& engine) {
    for (engine::Camera* camera : engine.FindAll<engine::Camera>()) {
        if (camera->Object().tag != StaticHelper::kMainCameraTag) continue;
        const engine::SceneObject* parent = camera->Object().Parent();
        if (!parent) return nullptr;
        for (const engine::SceneObject* sibling : parent->Children())
            if (!sibling->IsDestroyed() && sibling->name == StaticHelper::kUICameraName)
                return sibling->GetComponent<engine::Camera>();
        return nullptr;
    }
    return nullptr;
}

} // namespace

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
    Clear();
    engine = &engineRef;
    // Slots are filled in this order; each type joins the list when the game gains that component:
    // gameController, levelController, visualController, cameraViewController, unlockSystem, boat,
    // uiDirector, audio, effects, uiCamera, debugUI.
    gameController = engineRef.FindFirst<GameController>();
    levelController = engineRef.FindFirst<LevelController>();
    cameraViewController = engineRef.FindFirst<CameraViewController>();
    boat = engineRef.FindFirst<Boat>();
    uiDirector = engineRef.FindFirst<UIDirector>();
    effects = engineRef.FindFirst<Effects>();
    uiCamera = FindUICamera(engineRef);
}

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
