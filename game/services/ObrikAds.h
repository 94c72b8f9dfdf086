// The double-gem ad hooks. No double-gem ad exists, so it is never available and a request fails at once.
// No screen uses them.
#pragma once

#include <functional>

namespace game {

class ObrikAds {
public:
    static bool IsDoubleGemAvailable() { return false; }
    static void ShowDoubleGemVideo(const std::function<void()>& onOK, const std::function<void()>& onFail);
};

} // namespace game
