#include "game/level/Effects.h"

#include "engine/core/SceneObject.h"
#include "game/util/TransformExtensions.h"

namespace game {

void Effects::Add(engine::SceneObject& effect) {
    // Entries pushed onto `effects` directly have no flag; the flags are kept in step from here on.
    alive.resize(effects.size());
    effects.push_back(&effect);
    alive.push_back(effect.AliveFlag());
}

void Effects::Reset() {
    TransformExtensions::DestroyAllChildren(GetTransform());
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const bool gone = i < alive.size() && alive[i] && !*alive[i];
        if (effects[i] && !gone) effects[i]->Destroy();
    }
    effects.clear();
    alive.clear();
}

} // namespace game
