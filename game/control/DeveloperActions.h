// The developer actions of the game scene in one table: each row is the action's name (also the label of its
// debug-menu button), its keyboard key (0: the menu only) and what it does. The game controller reads the
// keys and the debug menu makes its buttons from the same rows, so a key and its button never disagree.
// Every action reaches its peers through the registry (gameController, boat, levelController, uiDirector,
// uiCamera) and does nothing where the peer it needs is missing.
#pragma once

#include <span>
#include <string_view>

namespace game {

class DeveloperActions {
public:
    struct Action {
        std::string_view name;
        int key = 0; // a lowercase letter of the keyboard; 0: no key
        void (*run)() = nullptr;
    };

    static constexpr std::string_view ADD_COINS = "Add 500 Coins";
    static constexpr std::string_view TELEPORT_TO_FINISH = "Teleport To Finish";
    static constexpr std::string_view COMPLETE_LEVEL = "Complete level";
    static constexpr std::string_view CRASH = "Crash";
    static constexpr std::string_view CUSTOMIZE_COIN_FLIGHT = "Customize Coin Flight";
    static constexpr int ADDED_COINS = 500;
    static constexpr int CUSTOMIZE_FLIGHT_COINS = 20;
    static constexpr int CUSTOMIZE_FLIGHT_VISIBLE = 100;
    static constexpr float CUSTOMIZE_FLIGHT_TIME = 0.75f;

    static std::span<const Action> Table();
    // The row named `name`, or null.
    static const Action* Find(std::string_view name);
    // Runs the row named `name`; false when there is none.
    static bool Run(std::string_view name);
};

} // namespace game
