// The developer menu of the game scene: a scrolling list of controls made from its templates at the first
// opening (Init), to add coins, jump between levels, tune the boat's top speed, step through the colour
// themes, the boat skins and the camera framings, finish or crash the level, open the rating screen, hide the
// game's screens, switch the customize screen's developer mode and open that screen. The menu is open while
// its object is active: opening it pauses the game (time scale 0 with pauseWhileOpen), closing it resumes
// (time scale 1) and stores `values` under "DEBUGUI_VALUES". Hooks: OnActivate (Init, pause), OnDeactivate
// (resume, store). The buttons of the developer actions come from DeveloperActions, the table the game
// controller's keys read too. Peers through the registry: gameController (coins, finish), levelController
// (level index, load), boat (top speed, crash), uiDirector (the screens' canvas fades out, the rating and
// customize screens), visualController (themes, skins), cameraViewController (framings); its own object is
// found by the registry's `debugUI`, and the game controller calls LoadPrefs at its creation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "game/services/JsonRecord.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class DebugUI : public engine::Component {
public:
    static constexpr const char* VALUES_KEY = "DEBUGUI_VALUES";
    static constexpr const char* LOG_TAG = "[DebugUI] ";
    static constexpr const char* OPEN_CUSTOMIZE = "Open Customize";
    static constexpr float SPEED_MIN = 1.0f;
    static constexpr float SPEED_MAX = 30.0f;
    static inline const glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
    static inline const glm::vec4 CYAN{0.0f, 1.0f, 1.0f, 1.0f};
    static inline const glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};

    struct Values {
        int antialiasing = 0;      // stored and loaded only
        bool devCustomize = false; // the customize screen's developer mode: a locked cell unlocks on a tap
        float peepScale = 1.0f;    // stored and loaded only
        GAME_JSON_RECORD(Values, antialiasing, devCustomize, peepScale)
    };

    // Each builds one control; the factories look up only the children "Label", "Background", "Left",
    // "Right" and "Value" and the first button, slider or toggle inside.
    engine::Template togglePrefab;
    engine::Template sliderPrefab;
    engine::Template buttonPrefab;
    engine::Template inlinePanelPrefab;
    engine::Template leftRightButtonPrefab;
    Values values;
    int uiHideLevel = 0; // 0: the screens show; 1: they are transparent
    int visualIndex = 0;
    int boatIndex = 0;
    int cameraIndex = 0;
    bool pauseWhileOpen = true;
    // Keeps the menu's objects in a phone's release build (DisableIfReleaseBuild).
    bool enabledInRelease = false;
    engine::SceneObject* itemList = nullptr; // the controls are made under it, in order
    // The on-screen graph's object, shown and hidden by the menu's "Debug Graph" toggle; null: no such row.
    engine::SceneObject* debugGraph = nullptr;
    bool initialized = false;

    // Reads "DEBUGUI_VALUES" when it is stored; otherwise the defaults. A text that is no JSON object, or a
    // member of the wrong kind, logs a warning naming the key and the member and keeps that member's default;
    // the other members and every other stored record stay as they are.
    void LoadPrefs();
    // Builds the controls once.
    void Init();
    void Open();
    void Close();
    bool IsOpen() const;

    engine::SceneObject& CreateButton(const std::string& text, glm::vec4 color,
                                      std::function<void()> onClick);
    engine::SceneObject& CreateLeftRightButton(const std::string& text, glm::vec4 color,
                                               std::function<void()> onClickLeft,
                                               std::function<void()> onClickRight,
                                               std::function<void(engine::SceneObject&)> onBothButtons);
    engine::SceneObject& CreateSlider(const std::string& text, float startValue, float min, float max,
                                      std::function<void(float)> onChanged);
    engine::SceneObject& CreateToggle(const std::string& text, bool isOn,
                                      std::function<void(bool)> onChanged);
    engine::SceneObject& CreateInlinePanel();
    engine::SceneObject& CreateInlineToggle(engine::SceneObject& parent, const std::string& text, bool isOn,
                                            std::function<void(bool)> onChanged);

    // The menu opens on every `open` raised (the canvas's debug button).
    void OpenOn(engine::Event<>& open);

    void OnActivate() override;
    void OnDeactivate() override;

    // The label text of a control built by the factories.
    static std::string LabelOf(const engine::SceneObject& control);

private:
    static void SetLabel(engine::SceneObject& control, const std::string& text);
    void ApplyUIHideLevel();
    std::string CameraLabel() const;
    // "Boat <index> [<skin name>]", the name empty when there is no such skin.
    std::string BoatLabel() const;

    engine::Subscription openSubscription;
};

} // namespace game
