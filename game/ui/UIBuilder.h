// Builds the common parts of the game's screens the same way everywhere: the canvas, views with their fader
// registered with the director, large rounded buttons with an outlined label, labels, and the simulated
// banner. Sizes are canvas units of the 1080x1920 reference (about 3 units a dp); every button is at least
// MIN_TOUCH_TARGET on both axes (48 dp), and all text is one font family in high contrast with an outline,
// so it reads over the 3D view.
//   UIDirector& director = ...;
//   MainMenu& menu = UIBuilder::Panel<MainMenu>(director, canvas.Object(), "MainMenu");
//   engine::Button& play = UIBuilder::RoundedButton(menu.Object(), "Play", "PLAY", {600, 180});
//   play.Object().GetComponent<engine::UIRect>()->anchoredPosition = {0, -300};
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIDirector.h"

#include <glm/glm.hpp>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {
class Button;
class Canvas;
class Image;
class Scene;
class Text;
} // namespace engine

namespace game {

class BannerStrip;

class UIBuilder {
public:
    UIBuilder() = delete;

    static constexpr float MIN_TOUCH_TARGET = 144.0f; // 48 dp
    static constexpr float BUTTON_CORNER_RADIUS = 48.0f;
    static constexpr float LABEL_OUTLINE = 4.0f;
    static constexpr float BUTTON_FONT_SIZE = 64.0f;
    static constexpr float TEXT_FONT_SIZE = 56.0f;
    // Empty: the game's one font family.
    static inline const std::string FONT;
    static inline const glm::vec4 BUTTON_COLOR{1.0f, 0.76f, 0.16f, 1.0f};
    static inline const glm::vec4 TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static inline const glm::vec4 OUTLINE_COLOR{0.10f, 0.14f, 0.24f, 1.0f};
    // The rest of the screens' palette: the same few colours everywhere.
    static inline const glm::vec4 SECONDARY_BUTTON_COLOR{0.25f, 0.60f, 0.98f, 1.0f};
    static inline const glm::vec4 PANEL_COLOR{0.10f, 0.14f, 0.24f,
                                              0.80f}; // boxes and tracks over the 3D view
    static inline const glm::vec4 ACCENT_COLOR{0.22f, 0.84f, 0.60f, 1.0f}; // fills, the logo
    static inline const glm::vec4 COIN_COLOR{1.0f, 0.82f, 0.22f, 1.0f};
    static inline const glm::vec4 HINT_COLOR{1.0f, 1.0f, 1.0f, 0.90f};
    // Spacing, canvas units: from the safe area's edges, and between neighbours.
    static constexpr float MARGIN = 48.0f;
    static constexpr float GAP = 32.0f;
    static constexpr float TITLE_FONT_SIZE = 150.0f;
    static constexpr float HUD_FONT_SIZE = 64.0f;

    // A root canvas for the 1080x1920 portrait reference that keeps its proportions between width and
    // height on other screens.
    static engine::Canvas& Canvas(engine::Scene& scene, std::string name, int sortOrder = 0);

    // A full-size element with a fader and the view V (made from `args`), not yet registered.
    template <typename V, typename... Args>
    static V& View(engine::SceneObject& parent, std::string name, Args&&... args);
    // A view registered in the director's list for its kind.
    template <typename V, typename... Args>
    static V& Panel(UIDirector& director, engine::SceneObject& parent, std::string name, Args&&... args);
    template <typename V, typename... Args>
    static V& Popup(UIDirector& director, engine::SceneObject& parent, std::string name, Args&&... args);
    // `location` LEFT, CENTER or RIGHT; ALL registers it nowhere, with a logged error.
    template <typename V, typename... Args>
    static V& Header(UIDirector& director, UIDirector::HeaderLocation location, engine::SceneObject& parent,
                     std::string name, Args&&... args);

    // Centred in its parent; `size` grows to the minimum touch target where it is smaller.
    static engine::Button& RoundedButton(engine::SceneObject& parent, std::string name, std::string label,
                                         glm::vec2 size);
    // Centred in its parent, not hit by the pointer.
    static engine::Text& Label(engine::SceneObject& parent, std::string name, std::string text,
                               glm::vec2 size, float fontSize = TEXT_FONT_SIZE);
    // A full-size child fitted to the screen's safe area, so what it holds stays clear of notches and home
    // bars.
    static engine::UIRect& SafeFrame(engine::SceneObject& parent, std::string name = "SafeArea");
    // A plain rounded decoration, not hit by the pointer: a HUD box over the river must not stop the boat.
    static engine::Image& Box(engine::SceneObject& parent, std::string name, glm::vec2 size, glm::vec4 color,
                              float cornerRadius);
    // Pins `rect` to one point of its parent (fractions, 0..1 from the bottom left) with the pivot on the
    // same point of its own, `offset` canvas units away: {1, 1} and {-MARGIN, -MARGIN} is the top right
    // corner.
    static void Pin(engine::UIRect& rect, glm::vec2 anchor, glm::vec2 offset);
    // The simulated banner strip, on a canvas of its own drawn over the game's canvases.
    static constexpr int BANNER_SORT_ORDER = 100;
    static BannerStrip& Banner(engine::Scene& scene);

private:
    static void RegisterHeader(UIDirector& director, UIDirector::HeaderLocation location, UIHeader& header);
};

template <typename V, typename... Args>
V& UIBuilder::View(engine::SceneObject& parent, std::string name, Args&&... args) {
    static_assert(std::is_base_of_v<UIView, V>, "views derive from UIPanel, UIPopup or UIHeader");
    engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
    rect.FillParent();
    rect.Object().AddComponent<engine::GroupFader>();
    return rect.Object().AddComponent<V>(std::forward<Args>(args)...);
}

template <typename V, typename... Args>
V& UIBuilder::Panel(UIDirector& director, engine::SceneObject& parent, std::string name, Args&&... args) {
    static_assert(std::is_base_of_v<UIPanel, V>);
    V& view = View<V>(parent, std::move(name), std::forward<Args>(args)...);
    director.panels.push_back(&view);
    return view;
}

template <typename V, typename... Args>
V& UIBuilder::Popup(UIDirector& director, engine::SceneObject& parent, std::string name, Args&&... args) {
    static_assert(std::is_base_of_v<UIPopup, V>);
    V& view = View<V>(parent, std::move(name), std::forward<Args>(args)...);
    director.popups.push_back(&view);
    return view;
}

template <typename V, typename... Args>
V& UIBuilder::Header(UIDirector& director, UIDirector::HeaderLocation location, engine::SceneObject& parent,
                     std::string name, Args&&... args) {
    static_assert(std::is_base_of_v<UIHeader, V>);
    V& view = View<V>(parent, std::move(name), std::forward<Args>(args)...);
    RegisterHeader(director, location, view);
    return view;
}

} // namespace game
