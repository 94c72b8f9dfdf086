// Fades a UI subtree as one: its opacity multiplies into every element below it, and it can make the subtree
// ignore input or stop it from blocking input. Faders nest; the effective values combine down the tree.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GroupFader : public Component {
public:
    float alpha = 1.0f;       // 0..1
    bool interactable = true; // children take clicks and drags
    bool blocksInput = true;  // children are hit by the pointer at all

    // Alpha multiplied with every fader above this one.
    float EffectiveAlpha() const;
    bool EffectiveInteractable() const;
    bool EffectiveBlocksInput() const;
};

} // namespace engine
