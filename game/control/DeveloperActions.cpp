/*
 * Binds developer shortcuts to names and keys in one constant table. GameController::OnFrame walks
 * the table by key, while Find and Run look a row up by name. The functions behind the rows take
 * no arguments and keep no state: each fetches its peers from StaticHelper at the moment it runs,
 * so the table can exist before the scene does.
 */
#include "game/control/DeveloperActions.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/core/StaticHelper.h"
#include "game/level/LevelLayout.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/Customize.h"
#include "game/ui/screens/GameWin.h"

#include <array>

namespace game {

namespace {

void AddCoins() {
    if (GameController* controller = StaticHelper::gameController)
        controller->AddCoins(DeveloperActions::ADDED_COINS, true);
}

// Just before the finish line, so the boat crosses it at once.
void TeleportToFinish() {
    Boat* boat = StaticHelper::boat;
    LevelController* levels = StaticHelper::levelController;
    if (boat && levels && levels->currentLevel)
        boat->progressOnPath = levels->currentLevel->GetNormalizedFinishDistance() - 0.01f;
}

// Skips the boat's crossing and starts the finish sequence directly, so the fill, the owed reward
// and the save happen as in a real finish.
void CompleteLevel() {
    if (GameController* controller = StaticHelper::gameController) controller->OnFinishReached();
}

void Crash() {
    if (Boat* boat = StaticHelper::boat) boat->OnBoatCrashed(nullptr);
}

// A burst of coins from the customize screen to the coin header: the header counts them up, the stored
// balance stays as it is.
void CustomizeCoinFlight() {
    GameController* controller = StaticHelper::gameController;
    UIDirector* director = StaticHelper::uiDirector;
    const engine::Camera* camera = StaticHelper::uiCamera;
    Customize* customize = director ? director->GetPanel<Customize>() : nullptr;
    const auto* rect = customize ? customize->Object().GetComponent<engine::UIRect>() : nullptr;
    if (!controller || !rect || !camera) return;
    const auto* screen = controller->GetEngine().GetSystem<engine::UIScreen>();
    const glm::vec2 screenSize = screen ? screen->Size() : glm::vec2(1.0f);
    // Twenty coins stay under the cap of 100, so each is worth 1 and they leave 0.75 / 20 = 0.0375
    // seconds apart.
    controller->PlayCoinFlyAnimation(
        DeveloperActions::CUSTOMIZE_FLIGHT_COINS, GameWin::CoinRect(*rect, *camera, screenSize),
        DeveloperActions::CUSTOMIZE_FLIGHT_VISIBLE, DeveloperActions::CUSTOMIZE_FLIGHT_TIME);
}

constexpr std::array<DeveloperActions::Action, 5> ACTIONS{{
    {DeveloperActions::ADD_COINS, 0, AddCoins},
    {DeveloperActions::TELEPORT_TO_FINISH, 'w', TeleportToFinish},
    {DeveloperActions::COMPLETE_LEVEL, 'e', CompleteLevel},
    {DeveloperActions::CRASH, 'r', Crash},
    {DeveloperActions::CUSTOMIZE_COIN_FLIGHT, 'y', CustomizeCoinFlight},
}};

} // namespace

std::span<const DeveloperActions::Action> DeveloperActions::Table() {
    return ACTIONS;
}

// The pointer refers into the constant table, so it stays valid for the whole run and must not be
// freed. The match is exact, including case and spaces.
const DeveloperActions::Action* DeveloperActions::Find(std::string_view name) {
    for (const Action& action : ACTIONS)
        if (action.name == name) return &action;
    return nullptr;
}

bool DeveloperActions::Run(std::string_view name) {
    const Action* action = Find(name);
    if (!action) return false;
    action->run();
    return true;
}

} // namespace game
