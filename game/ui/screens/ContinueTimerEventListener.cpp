/*
 * Passes the end of an animation on to OnTimerDone's subscribers.
 */
#include "game/ui/screens/ContinueTimerEventListener.h"

namespace game {

void ContinueTimerEventListener::OnAnimDone() {
    OnTimerDone.Raise();
}

} // namespace game
