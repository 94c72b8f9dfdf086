// Objects that belong to one phone system only: before its first frame and on Check() the `android` object
// is active only on Android and the `ios` object only on iOS; an unset one is left alone. Hooks:
// OnFirstFrame. Peers: engine::DeviceInfo (a desktop when it is not installed).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class PlatformEnabledObjects : public engine::Component {
public:
    // Either may be null; both must outlive this component or be cleared.
    engine::SceneObject* android = nullptr;
    engine::SceneObject* ios = nullptr;

    void Check();
    void OnFirstFrame() override;
};

} // namespace game
