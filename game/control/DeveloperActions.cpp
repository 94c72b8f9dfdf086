#include "game/control/DeveloperActions.h"

#include "game/boat/Boat.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/core/StaticHelper.h"
#include "game/level/LevelLayout.h"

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

void CompleteLevel() {
    if (GameController* controller = StaticHelper::gameController) controller->OnFinishReached();
}

void Crash() {
    if (Boat* boat = StaticHelper::boat) boat->OnBoatCrashed(nullptr);
}

constexpr std::array<DeveloperActions::Action, 4> ACTIONS{{
    {DeveloperActions::ADD_COINS, 0, AddCoins},
    {DeveloperActions::TELEPORT_TO_FINISH, 'w', TeleportToFinish},
    {DeveloperActions::COMPLETE_LEVEL, 'e', CompleteLevel},
    {DeveloperActions::CRASH, 'r', Crash},
}};

} // namespace

std::span<const DeveloperActions::Action> DeveloperActions::Table() {
    return ACTIONS;
}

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
