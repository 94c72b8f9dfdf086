// The publisher services' consent dialog as the local stand-in shows it in the loading scene. It stays open
// until the player answers with a tap or the Return key; closing deactivates its object, which is what the
// loading controller waits for. It draws nothing itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class ObrikConsentDialog : public engine::Component {
public:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void Close();

private:
    engine::Subscription fingerUp;
};

} // namespace game
