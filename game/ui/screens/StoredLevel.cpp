/*
 * Gives the level index from memory while a level controller exists; otherwise each call loads the
 * stored record and keeps nothing here.
 */
#include "game/ui/screens/StoredLevel.h"

#include "game/campaign/LevelController.h"
#include "game/core/StaticHelper.h"
#include "game/services/PersistentData.h"

namespace game {

int StoredLevel::Index() {
    if (const LevelController* levels = StaticHelper::levelController) return levels->data.levelIndex;
    return PersistentData::LoadJsonData<LevelController::Data>(LevelController::DATA_KEY).levelIndex;
}

} // namespace game
