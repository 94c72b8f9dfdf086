/*
 * Deactivates its object on the first frame unless a developer build or the menu's flag keeps it;
 * no registered menu counts as unset.
 */
#include "game/devtools/DisableIfReleaseBuild.h"

#include "engine/core/SceneObject.h"
#include "game/control/DebugUI.h"
#include "game/core/StaticHelper.h"

namespace game {

void DisableIfReleaseBuild::OnFirstFrame() {
    if (developerBuild) return;
    if (const DebugUI* debug = StaticHelper::debugUI; debug && debug->enabledInRelease) return;
    Object().SetActive(false);
}

} // namespace game
