// The registry of the game scene's single instances. Runner fills it once when the game scene starts; every
// component reaches its peers through it instead of searching the scene. A slot whose component is not in
// the scene stays empty, and callers check before use.
#pragma once

namespace engine {
class Camera;
class Engine;
} // namespace engine

namespace game {

class Audio;
class Boat;
class CameraViewController;
class DebugUI;
class Effects;
class GameController;
class LevelController;
class UIDirector;
class UnlockSystem;
class VisualController;

class StaticHelper {
public:
    // The main camera is the camera on the object with this tag; `uiCamera` is the camera of the object
    // named kUICameraName directly below the main camera's parent.
    static constexpr const char* kMainCameraTag = "MainCamera";
    static constexpr const char* kUICameraName = "UICamera";

    static GameController* gameController;
    static LevelController* levelController;
    static VisualController* visualController;
    static CameraViewController* cameraViewController;
    static UnlockSystem* unlockSystem;
    static Boat* boat;
    static UIDirector* uiDirector;
    static Audio* audio;
    static Effects* effects;
    static engine::Camera* uiCamera;
    static DebugUI* debugUI;

    // The engine the game scene runs in; lets static services reach scenes and the clock.
    static engine::Engine* engine;

    static void Init(engine::Engine& engine);
    // Empties every slot (the game scene is gone; tests start afresh).
    static void Clear();
};

} // namespace game
