// Lays out the customize screen under the game's UI canvas and registers it with the director: an opaque
// backdrop (the river does not show, and no touch reaches the boat), the back button and the title along
// the top (the coin header sits at the top right), the preview of the selected skin in the room between
// them and the pages, the pages of skins (three by three, 270-unit cells) in a paged scroll view, a marker
// per page, and at the bottom, above the banner strip, the info area: the random-unlock button with the
// coin price, the all-unlocked note and the coming-soon note. The input blocker covers everything, last.
// Everything pressable is inside the safe area and at least a thumb's size. Peers: UIBuilder, Customize and
// its parts.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class Customize;
class UIDirector;

class CustomizeLayout {
public:
    CustomizeLayout() = delete;

    static constexpr const char* TITLE = "BOATS";
    static constexpr const char* BACK_TEXT = "BACK";
    static constexpr const char* UNLOCK_TEXT = "RANDOM UNLOCK";
    static constexpr const char* ALL_UNLOCKED_TEXT = "EVERY BOAT IS YOURS!";
    static constexpr const char* COMING_SOON_TEXT = "MORE BOATS COMING SOON";
    static constexpr const char* LOCKED_MARK = "?";

    static Customize& Build(UIDirector& director, engine::SceneObject& canvas);
};

} // namespace game
