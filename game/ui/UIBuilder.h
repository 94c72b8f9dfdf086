// Builds the common parts of the game's screens the same way everywhere: the canvas, views with their fader
// registered with the director, large rounded buttons with an outlined label, labels, boxes, bars, the coin,
// backdrops, the pinning of an element to a point of its parent, and the simulated banner with the room the
// screens keep free for it. Sizes are canvas units of the 1080x1920 reference (about 3 units a dp); every
// button is at least MIN_TOUCH_TARGET on both axes (48 dp), and all text is one font family in high contrast
// with an outline, so it reads over the 3D view.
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
    static inline const glm::vec4 COIN_RIM_COLOR{0.93f, 0.64f, 0.10f, 1.0f};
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

    // A full-size child with a fader of its own, for a group of elements that shows and hides as one.
    static engine::GroupFader& FadeGroup(engine::SceneObject& parent, std::string name);

    // Centred in its parent; `size` grows to the minimum touch target where it is smaller.
    static engine::Button& RoundedButton(engine::SceneObject& parent, std::string name, std::string label,
                                         glm::vec2 size);
    // A rounded button in `color` that shrinks a little under the finger (UIButtonScaleAnim).
    static engine::Button& PressableButton(engine::SceneObject& parent, std::string name, std::string label,
                                           glm::vec2 size, glm::vec4 color = BUTTON_COLOR);
    // A holder of `size` that a screen's pop or pulse scales, with a pressable button of the same size inside
    // it, its label at most `fontSize`: the pop scales the holder and the press the button, so the two never
    // fight over one scale. The button is the holder's only child.
    struct HeldButton {
        engine::UIRect& holder;
        engine::Button& button;
    };
    static HeldButton ButtonInHolder(engine::SceneObject& parent, std::string holderName, std::string name,
                                     std::string label, glm::vec2 size, float fontSize,
                                     glm::vec4 color = BUTTON_COLOR);
    // Centred in its parent, not hit by the pointer.
    static engine::Text& Label(engine::SceneObject& parent, std::string name, std::string text,
                               glm::vec2 size, float fontSize = TEXT_FONT_SIZE);
    // A label on one line that shrinks to fit its box (down to 0.4 of `fontSize`) rather than overflowing it.
    static engine::Text& FittedLabel(engine::SceneObject& parent, std::string name, std::string text,
                                     glm::vec2 size, float fontSize);
    // A full-size child fitted to the screen's safe area, so what it holds stays clear of notches and home
    // bars.
    static engine::UIRect& SafeFrame(engine::SceneObject& parent, std::string name = "SafeArea");
    // A plain rounded decoration, not hit by the pointer: a HUD box over the river must not stop the boat.
    static engine::Image& Box(engine::SceneObject& parent, std::string name, glm::vec2 size, glm::vec4 color,
                              float cornerRadius);
    // A full-size child in `color` that takes the touches landing on it, so nothing under it reacts.
    static engine::Image& Backdrop(engine::SceneObject& parent, std::string name, glm::vec4 color);
    // A rounded bar of `size`: a track in `trackColor` with a fill `inset` units inside it that grows from
    // the left and starts empty. Neither takes touches.
    struct BarParts {
        engine::Image& track;
        engine::Image& fill;
    };
    static BarParts FillBar(engine::SceneObject& parent, std::string trackName, std::string fillName,
                            glm::vec2 size, glm::vec4 trackColor, glm::vec4 fillColor, float inset = 0.0f);
    // The coin as the coin header shows it, `size` across: a gold disc with a darker one inside.
    static engine::Image& CoinIcon(engine::SceneObject& parent, float size);
    // Pins `rect` to one point of its parent (fractions, 0..1 from the bottom left) with the pivot on the
    // same point of its own, `offset` canvas units away: {1, 1} and {-MARGIN, -MARGIN} is the top right
    // corner.
    static void Pin(engine::UIRect& rect, glm::vec2 anchor, glm::vec2 offset);
    // The same with the pivot on another point of `rect`: {0.5, 0.5} places its middle, so a scale or a turn
    // goes about it.
    static void Pin(engine::UIRect& rect, glm::vec2 anchor, glm::vec2 offset, glm::vec2 pivot);
    // The rectangle of a UI element's object.
    static engine::UIRect& RectOf(const engine::Component& component);
    // The simulated banner strip, on a canvas of its own drawn over the game's canvases.
    static constexpr int BANNER_SORT_ORDER = 100;
    static BannerStrip& Banner(engine::Scene& scene);
    // Room kept free along the bottom of the safe area for the banner strip.
    static float BottomReserve();

private:
    static void RegisterHeader(UIDirector& director, UIDirector::HeaderLocation location, UIHeader& header);
};

template <typename V, typename... Args>
V& UIBuilder::View(engine::SceneObject& parent, std::string name, Args&&... args) {
    static_assert(std::is_base_of_v<UIView, V>, "views derive from UIPanel, UIPopup or UIHeader");
    engine::GroupFader& fader = FadeGroup(parent, std::move(name));
    return fader.Object().AddComponent<V>(std::forward<Args>(args)...);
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
