// Fades a UI subtree as one: its opacity multiplies into every element below it, and it can make the subtree
// ignore input or stop it from blocking input. Faders nest; the effective values combine down the tree.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GroupFader : public Component {
public:
    float alpha = 1.0f; // 0..1
    // Children take presses, clicks, enters and drag starts; when cleared they are still hit, and so still
    // block what lies under them and count as "over UI".
    bool interactable = true;
    // Children are hit by the pointer at all; when cleared, touches pass through to what lies under them.
    bool blocksInput = true;

    // Combined with every enabled fader above this one (a disabled fader counts as absent); alpha is taken
    // within 0..1. The UI pass computes the same values for every element (UIRect::EffectiveAlpha and
    // friends).
    float EffectiveAlpha() const;
    bool EffectiveInteractable() const;
    bool EffectiveBlocksInput() const;
};

} // namespace engine
