// The store review request of the iOS build. This game ships for Android, where the rate panel
// (AndroidRate) asks for ratings itself, so the request does nothing and nothing calls it.
#pragma once

namespace game {

class iOSReviewRequest {
public:
    void Request() {}
};

} // namespace game
