// Lays out the win screen (GameWin) under the game's UI canvas and registers it with the director: the top
// block with the level number, the reward box with its coin, two palms and a few sparkles that pop in
// around it, and at the bottom either the next button (default state) or the multiplier button with the
// no-thanks button under it (multiplier state). Same palette, spacing and font as the other screens;
// everything pressable is inside the safe area and above the banner strip, and the decorations take no
// touches. Peers: UIBuilder (its pieces and the banner's room), UIButtonScaleAnim.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class GameWin;
class UIDirector;

class GameWinLayout {
public:
    GameWinLayout() = delete;

    static constexpr const char* NEXT_TEXT = "NEXT";
    static constexpr const char* NO_THANKS_TEXT = "NO THANKS";
    static constexpr const char* COMPLETE_TEXT = "COMPLETE!";

    static GameWin& Build(UIDirector& director, engine::SceneObject& canvas);
};

} // namespace game
