/*
 * Answers a double-gem request by running the failure callback, if there is one, before returning.
 */
#include "game/services/ObrikAds.h"

namespace game {

void ObrikAds::ShowDoubleGemVideo(const std::function<void()>& /*onOK*/,
                                  const std::function<void()>& onFail) {
    if (onFail) onFail();
}

} // namespace game
