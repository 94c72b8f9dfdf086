#include "engine/ui/GroupFader.h"

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
const GroupFader* ParentFader(const GroupFader& fader) {
    const SceneObject* parent = fader.Object().Parent();
    return parent ? parent->GetComponentInParent<GroupFader>() : nullptr;
}
} // namespace

float GroupFader::EffectiveAlpha() const {
    const GroupFader* parent = ParentFader(*this);
    return alpha * (parent ? parent->EffectiveAlpha() : 1.0f);
}

bool GroupFader::EffectiveInteractable() const {
    const GroupFader* parent = ParentFader(*this);
    return interactable && (!parent || parent->EffectiveInteractable());
}

bool GroupFader::EffectiveBlocksInput() const {
    const GroupFader* parent = ParentFader(*this);
    return blocksInput && (!parent || parent->EffectiveBlocksInput());
}

} // namespace engine
