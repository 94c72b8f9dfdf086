#include "game/level/Effects.h"

#include "engine/core/SceneObject.h"
#include "game/util/TransformExtensions.h"

namespace game {

void Effects::Add(engine::SceneObject& effect) {
    effects.push_back(&effect);
}

void Effects::Reset() {
    TransformExtensions::DestroyAllChildren(GetTransform());
    for (engine::SceneObject* effect : effects)
        if (effect) effect->Destroy();
    effects.clear();
}

} // namespace game
