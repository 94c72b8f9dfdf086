/*
 * Fills the menu with controls instantiated from templates and binds them to live game objects.
 * The first activation runs Init, which loads the stored values and builds the rows; later ones
 * only pause the clock. The labelled controls share one pattern: instantiate, find children by
 * name, set the label, subscribe the callback. Callbacks look their peers up through StaticHelper
 * again at each click, so a missing peer is simply passed over. The theme, boat and camera indices
 * live only in this component, while `values` is stored when the menu closes.
 */
#include "game/control/DebugUI.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatVisualData.h"
#include "game/campaign/LevelController.h"
#include "game/control/DeveloperActions.h"
#include "game/core/StaticHelper.h"
#include "game/services/PersistentData.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/AndroidRate.h"
#include "game/ui/screens/Customize.h"
#include "game/view/CameraFollow.h"
#include "game/view/CameraViewController.h"
#include "game/view/VisualController.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

namespace game {

namespace {

// Searches depth first below `root`, without testing `root` itself: a match deep inside the first
// child wins over a direct child that comes later. A destroyed child is skipped with all that lies
// below it.
engine::SceneObject* FindByName(const engine::SceneObject& root, std::string_view name) {
    for (engine::SceneObject* child : root.Children()) {
        if (child->IsDestroyed()) continue;
        if (child->name == name) return child;
        if (engine::SceneObject* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}

engine::Text* TextOf(const engine::SceneObject& control, std::string_view child) {
    engine::SceneObject* object = FindByName(control, child);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

// One member of the stored record: a member of the wrong kind keeps the field's default, with a warning.
template <typename Field>
void ReadValue(const nlohmann::ordered_json& json, const char* name, Field& field, const Field& fallback) {
    if (ReadRecordField(json, name, field, fallback)) return;
    field = fallback;
    engine::Log::Warning(fmt::format("{}{}: {}: not a value of its kind and range; the default is kept",
                                     DebugUI::LOG_TAG, DebugUI::VALUES_KEY, name));
}

// Steps `index` by `step` through `count` entries, from the last to the first and back.
int Wrap(int index, int step, int count) {
    // An empty list gives 0, which is no valid index either, so callers compare the index with the
    // list's size before using it.
    if (count <= 0) return 0;
    // With 4 entries, index 0 and step -1 give (-1 + 4) % 4 = 3, and index 3 with step 1 gives 0.
    // Adding `count` lifts the negative remainder that C++ leaves for -1.
    return ((index + step) % count + count) % count;
}

// The object whose fader hides the game's screens: the canvas holding the director's views (the menu lives
// on a canvas of its own, so it stays on screen), or the director's own object when it has no views.
engine::SceneObject& ScreensRoot(UIDirector& director) {
    const UIView* first = nullptr;
    if (!director.panels.empty()) first = director.panels.front();
    if (!first && !director.popups.empty()) first = director.popups.front();
    // The walk starts at the view's own object and takes the nearest canvas; if there is none up
    // to the top, the director's object serves here too.
    for (engine::SceneObject* at = first ? &first->Object() : nullptr; at; at = at->Parent())
        if (at->GetComponent<engine::Canvas>()) return *at;
    return director.Object();
}

} // namespace

void DebugUI::LoadPrefs() {
    const Values defaults{};
    // Set first, so every early return below leaves the defaults.
    values = defaults;
    if (!PersistentData::Store().HasKey(VALUES_KEY)) return;
    const std::string text = PersistentData::Store().GetString(VALUES_KEY, "{}");
    // With exceptions switched off, malformed text comes back as a discarded value; valid JSON
    // such as a list or a number is refused by the object check.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning(fmt::format("{}{}: the stored text is not a JSON object; the defaults are used",
                                         LOG_TAG, VALUES_KEY));
        return;
    }
    // Fields are read one by one here but saved through the whole record, so a field added to
    // Values needs its own line here to be loaded again.
    ReadValue(json, "antialiasing", values.antialiasing, defaults.antialiasing);
    ReadValue(json, "devCustomize", values.devCustomize, defaults.devCustomize);
    ReadValue(json, "peepScale", values.peepScale, defaults.peepScale);
}

void DebugUI::OnActivate() {
    Init();
    if (pauseWhileOpen) GetEngine().GetClock().SetTimeScale(0.0f);
}

void DebugUI::OnDeactivate() {
    // The flag is read again on closing, so it must not change while the menu is open: cleared in
    // between, it would leave the time scale at 0. The scale returns to 1, not to its value before
    // opening.
    if (pauseWhileOpen) GetEngine().GetClock().SetTimeScale(1.0f);
    PersistentData::SaveJsonData(values, VALUES_KEY);
}

void DebugUI::Open() {
    // Only the active state changes here; the pause, the resume and the saving follow from the
    // activation hooks, so switching the object by other means has the same effect.
    Object().SetActive(true);
}

void DebugUI::Close() {
    Object().SetActive(false);
}

bool DebugUI::IsOpen() const {
    return Object().ActiveInHierarchy();
}

void DebugUI::OpenOn(engine::Event<>& open) {
    openSubscription = open.Subscribe([this] { Open(); });
}

void DebugUI::Init() {
    if (initialized) return;
    // Set before the item list check, so a menu without a list reports this once and does not try
    // again at the next opening.
    initialized = true;
    // Resets `values` to the stored record, so the toggle below starts from what was saved; a
    // change made only in memory before the first opening is replaced.
    LoadPrefs();
    if (!itemList) {
        engine::Log::Error(std::string(LOG_TAG) + "The menu has no item list; it shows no controls.");
        return;
    }

    CreateButton("CLOSE", RED, [this] { Close(); });
    CreateButton(std::string(DeveloperActions::ADD_COINS), CYAN,
                 [] { DeveloperActions::Run(DeveloperActions::ADD_COINS); });

    // With just the values 0 and 1, both arrows do the same: left takes 0 to 1 by wrapping, right
    // by counting up. In each arrow control the step only moves an index; the last callback
    // applies it and rewrites the label.
    CreateLeftRightButton(
        fmt::format("UI Hide Level {}", uiHideLevel), WHITE,
        [this] { uiHideLevel = uiHideLevel - 1 < 0 ? 1 : uiHideLevel - 1; },
        [this] { uiHideLevel = uiHideLevel + 1 > 1 ? 0 : uiHideLevel + 1; },
        [this](engine::SceneObject& control) {
            ApplyUIHideLevel();
            SetLabel(control, fmt::format("UI Hide Level {}", uiHideLevel));
        });

    const int storedLevel =
        StaticHelper::levelController ? StaticHelper::levelController->data.levelIndex : 0;
    CreateLeftRightButton(
        fmt::format("Level {}", storedLevel + 1), WHITE,
        [] {
            if (LevelController* levels = StaticHelper::levelController)
                levels->data.levelIndex = std::max(0, levels->data.levelIndex - 1);
        },
        [] {
            if (LevelController* levels = StaticHelper::levelController) ++levels->data.levelIndex;
        },
        [](engine::SceneObject& control) {
            LevelController* levels = StaticHelper::levelController;
            if (!levels) return;
            // Saved before loading because LoadLevelFromIndex saves only when it finds a level;
            // this way the chosen index is kept either way.
            levels->SaveData();
            levels->LoadLevelFromIndex();
            SetLabel(control, fmt::format("Level {}", levels->data.levelIndex + 1));
        });

    CreateSlider("Boat Speed", StaticHelper::boat ? StaticHelper::boat->maxSpeed : SPEED_MIN, SPEED_MIN,
                 SPEED_MAX, [](float speed) {
                     if (Boat* boat = StaticHelper::boat) boat->maxSpeed = speed;
                 });

    // The menu's own index starts at 0, so before the first click it need not match the theme in
    // use.
    const auto stepVisual = [this](int step) {
        const VisualController* visuals = StaticHelper::visualController;
        visualIndex = Wrap(visualIndex, step, visuals ? static_cast<int>(visuals->visuals.size()) : 0);
    };
    CreateLeftRightButton(
        fmt::format("Visual {}", visualIndex), WHITE, [stepVisual] { stepVisual(-1); },
        [stepVisual] { stepVisual(1); },
        [this](engine::SceneObject& control) {
            // The size check is needed because Wrap returns 0 for an empty list. The index also
            // goes into the controller's data, so that record names the theme applied.
            if (VisualController* visuals = StaticHelper::visualController;
                visuals && visualIndex < static_cast<int>(visuals->visuals.size())) {
                visuals->data.environmentIndex = visualIndex;
                visuals->ApplyVisual(visuals->visuals[static_cast<std::size_t>(visualIndex)]);
            }
            SetLabel(control, fmt::format("Visual {}", visualIndex));
        });

    const auto stepBoat = [this](int step) {
        const VisualController* visuals = StaticHelper::visualController;
        boatIndex = Wrap(boatIndex, step, visuals ? static_cast<int>(visuals->boatVisuals.size()) : 0);
    };
    CreateLeftRightButton(
        BoatLabel(), CYAN, [stepBoat] { stepBoat(-1); }, [stepBoat] { stepBoat(1); },
        [this](engine::SceneObject& control) {
            if (VisualController* visuals = StaticHelper::visualController;
                visuals && boatIndex < static_cast<int>(visuals->boatVisuals.size()))
                visuals->ApplyBoatVisual(visuals->boatVisuals[static_cast<std::size_t>(boatIndex)].get());
            SetLabel(control, BoatLabel());
        });

    const auto stepCamera = [this](int step) {
        const CameraViewController* view = StaticHelper::cameraViewController;
        cameraIndex = Wrap(cameraIndex, step, view ? static_cast<int>(view->cameraPresets.size()) : 0);
    };
    CreateLeftRightButton(
        CameraLabel(), WHITE, [stepCamera] { stepCamera(-1); }, [stepCamera] { stepCamera(1); },
        [this](engine::SceneObject& control) {
            if (CameraViewController* view = StaticHelper::cameraViewController;
                view && cameraIndex < static_cast<int>(view->cameraPresets.size()))
                view->cameraPresets[static_cast<std::size_t>(cameraIndex)].Apply(
                    *view, GetEngine().FindFirst<CameraFollow>(true));
            SetLabel(control, CameraLabel());
        });

    CreateToggle("DEV CUSTOMIZE", values.devCustomize, [this](bool on) { values.devCustomize = on; });
    // The row exists only if the graph is set when Init runs. Its callback uses debugGraph
    // directly, so the pointer must stay valid as long as the row does.
    if (debugGraph)
        CreateToggle("Debug Graph", debugGraph->ActiveSelf(), [this](bool on) { debugGraph->SetActive(on); });

    // Each callback keeps a view of the name, not a copy, so the names must outlive the buttons.
    for (std::string_view action : {DeveloperActions::TELEPORT_TO_FINISH, DeveloperActions::COMPLETE_LEVEL,
                                    DeveloperActions::CRASH, DeveloperActions::CUSTOMIZE_COIN_FLIGHT})
        CreateButton(std::string(action), WHITE, [action] { DeveloperActions::Run(action); });

    CreateButton("Open AndroidRate", CYAN, [] {
        if (UIDirector* director = StaticHelper::uiDirector) director->EnterPanel<AndroidRate>(true);
    });
    CreateButton(OPEN_CUSTOMIZE, CYAN, [] {
        if (UIDirector* director = StaticHelper::uiDirector) director->EnterPanel<Customize>(true);
    });
}

std::string DebugUI::BoatLabel() const {
    const VisualController* visuals = StaticHelper::visualController;
    // A missing controller, an index past the end and an empty slot all end in a null skin;
    // without skins the label reads "Boat 0 []".
    const BoatVisualData* skin = visuals && boatIndex < static_cast<int>(visuals->boatVisuals.size())
                                     ? visuals->boatVisuals[static_cast<std::size_t>(boatIndex)].get()
                                     : nullptr;
    return fmt::format("Boat {} [{}]", boatIndex, skin ? skin->name : "");
}

std::string DebugUI::CameraLabel() const {
    const CameraViewController* view = StaticHelper::cameraViewController;
    // With no presets, index 0 is already past the end and the label goes blank.
    if (!view || cameraIndex >= static_cast<int>(view->cameraPresets.size())) return "";
    return view->cameraPresets[static_cast<std::size_t>(cameraIndex)].name;
}

void DebugUI::ApplyUIHideLevel() {
    UIDirector* director = StaticHelper::uiDirector;
    if (!director) return;
    engine::SceneObject& root = ScreensRoot(*director);
    auto* fader = root.GetComponent<engine::GroupFader>();
    if (!fader) fader = &root.AddComponent<engine::GroupFader>();
    fader->alpha = uiHideLevel != 0 ? 0.0f : 1.0f;
}

std::string DebugUI::LabelOf(const engine::SceneObject& control) {
    const engine::Text* label = TextOf(control, "Label");
    return label ? label->text : std::string();
}

void DebugUI::SetLabel(engine::SceneObject& control, const std::string& text) {
    if (engine::Text* label = TextOf(control, "Label")) label->text = text;
}

engine::SceneObject& DebugUI::CreateButton(const std::string& text, glm::vec4 color,
                                           std::function<void()> onClick) {
    // Needs itemList, as do the other factories that build under it; Init returns before its first
    // call when the list is missing. A template without a background or button still yields a
    // control.
    engine::SceneObject& control = buttonPrefab.Instantiate(*itemList);
    SetLabel(control, text);
    if (engine::SceneObject* background = FindByName(control, "Background"))
        if (auto* image = background->GetComponent<engine::Image>()) image->color = color;
    if (auto* button = control.GetComponentInChildren<engine::Button>(true))
        button->OnClick.SubscribeForever(std::move(onClick));
    return control;
}

engine::SceneObject& DebugUI::CreateLeftRightButton(const std::string& text, glm::vec4 color,
                                                    std::function<void()> onClickLeft,
                                                    std::function<void()> onClickRight,
                                                    std::function<void(engine::SceneObject&)> onBothButtons) {
    engine::SceneObject& control = leftRightButtonPrefab.Instantiate(*itemList);
    SetLabel(control, text);
    const std::pair<const char*, std::function<void()>> sides[] = {{"Left", std::move(onClickLeft)},
                                                                   {"Right", std::move(onClickRight)}};
    for (const auto& [name, onClick] : sides) {
        engine::SceneObject* side = FindByName(control, name);
        auto* button = side ? side->GetComponentInChildren<engine::Button>(true) : nullptr;
        if (!button) continue;
        if (auto* image = side->GetComponent<engine::Image>()) image->color = color;
        // Its own step first, then the shared refresh.
        button->OnClick.SubscribeForever(onClick);
        // Copied for each side, since moving it for the left one would leave the right one empty.
        // The captured control contains the button, so it is there whenever the button can be
        // clicked.
        button->OnClick.SubscribeForever([&control, onBothButtons] { onBothButtons(control); });
    }
    return control;
}

engine::SceneObject& DebugUI::CreateSlider(const std::string& text, float startValue, float min, float max,
                                           std::function<void(float)> onChanged) {
    engine::SceneObject& control = sliderPrefab.Instantiate(*itemList);
    SetLabel(control, text);
    engine::Text* shown = TextOf(control, "Value");
    const auto showValue = [shown](float value) {
        if (shown) shown->text = fmt::format("{:.2f}", value);
    };
    if (auto* slider = control.GetComponentInChildren<engine::Slider>(true)) {
        // Both callbacks are subscribed before the range and the start value are set, so a change
        // raised while setting them would already reach the caller.
        slider->OnValueChanged.SubscribeForever(showValue);
        slider->OnValueChanged.SubscribeForever(std::move(onChanged));
        slider->minValue = min;
        slider->maxValue = max;
        slider->SetValue(startValue);
        // Read back from the slider, so the text shows what it really holds, and filled in even if
        // SetValue raises no event; 7.5 appears as 7.50.
        showValue(slider->Value());
    }
    return control;
}

engine::SceneObject& DebugUI::CreateToggle(const std::string& text, bool isOn,
                                           std::function<void(bool)> onChanged) {
    // Builds on the inline version with the item list as parent; only the white label is added.
    engine::SceneObject& control = CreateInlineToggle(*itemList, text, isOn, std::move(onChanged));
    if (engine::Text* label = TextOf(control, "Label")) label->color = WHITE;
    return control;
}

engine::SceneObject& DebugUI::CreateInlinePanel() {
    return inlinePanelPrefab.Instantiate(*itemList);
}

engine::SceneObject& DebugUI::CreateInlineToggle(engine::SceneObject& parent, const std::string& text,
                                                 bool isOn, std::function<void(bool)> onChanged) {
    engine::SceneObject& control = togglePrefab.Instantiate(parent);
    SetLabel(control, text);
    if (auto* toggle = control.GetComponentInChildren<engine::Toggle>(true)) {
        // Set silently and before subscribing, so building the control does not run `onChanged`.
        toggle->SetIsOnWithoutNotify(isOn);
        toggle->OnValueChanged.SubscribeForever(std::move(onChanged));
    }
    return control;
}

} // namespace game
