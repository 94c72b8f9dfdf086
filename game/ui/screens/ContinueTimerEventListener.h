// Turns the end of an animation into an event the screen's layout binds: an animation event at the end of a
// clip calls OnAnimDone(), which raises OnTimerDone for whatever the layout subscribed to it (nothing, unless
// the layout says so). Hooks: none of its own; the Animator on the same object sends its events here when the
// layout wires them. Peers: the layout that builds the game-over screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class ContinueTimerEventListener : public engine::Component {
public:
    // The listeners bound by the layout.
    engine::Event<> OnTimerDone;

    // Meant for the animation event at the end of the count-down animation.
    void OnAnimDone();
};

} // namespace game
