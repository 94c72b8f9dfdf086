#include "engine/ui/GroupFader.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The nearest enabled fader above; a disabled fader has no effect, as in the UI pass.
const GroupFader* ParentFader(const GroupFader& fader) {
    for (const SceneObject* o = fader.Object().Parent(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (const auto* f = dynamic_cast<const GroupFader*>(c.get());
                f && f->IsEnabled() && !f->IsDestroyed())
                return f;
    return nullptr;
}
} // namespace

float GroupFader::EffectiveAlpha() const {
    const GroupFader* parent = ParentFader(*this);
    // Eases that overshoot (elastic, back) may push alpha out of range; opacity itself never leaves it.
    const float own = IsEnabled() ? (std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f) : 1.0f;
    return own * (parent ? parent->EffectiveAlpha() : 1.0f);
}

bool GroupFader::EffectiveInteractable() const {
    const GroupFader* parent = ParentFader(*this);
    return (interactable || !IsEnabled()) && (!parent || parent->EffectiveInteractable());
}

bool GroupFader::EffectiveBlocksInput() const {
    const GroupFader* parent = ParentFader(*this);
    return (blocksInput || !IsEnabled()) && (!parent || parent->EffectiveBlocksInput());
}

} // namespace engine
