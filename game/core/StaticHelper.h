// The registry of the game scene's single instances: a plain holder at the bottom of the game. The code that
// builds a scene fills the slots of what it builds (the game scene's builder, the camera rig's, the boat's),
// before any component's creation step; Runner then records the engine. Components read these single
// instances from it instead of searching the scene. A slot whose component is not in the scene stays empty,
// and callers check before use.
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
    // The camera rig tags the main camera's object with MAIN_CAMERA_TAG and names the object of `uiCamera`,
    // beside it below the rig's root, UI_CAMERA_NAME.
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";
    static constexpr const char* UI_CAMERA_NAME = "UICamera";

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
    // The debug menu, active (open) or not.
    static DebugUI* debugUI;

    // The engine the game scene runs in; lets static services reach scenes and the clock.
    static engine::Engine* engine;

    // Records the engine the game scene runs in; the slots are already filled by the scene's builders.
    static void Init(engine::Engine& engine);
    // Empties every slot (the game scene is gone; tests start afresh).
    static void Clear();
};

} // namespace game
