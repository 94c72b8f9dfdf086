/*
 * Resolves the platform to one value, then sets each assigned object active or inactive by
 * comparing against it.
 */
#include "game/ui/PlatformEnabledObjects.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceInfo.h"

namespace game {

void PlatformEnabledObjects::OnFirstFrame() {
    Check();
}

void PlatformEnabledObjects::Check() {
    using Platform = engine::DeviceInfo::Platform;
    const engine::DeviceInfo* device = engine::DeviceInfo::Find(GetEngine());
    // With no DeviceInfo installed the build's platform decides; on a desktop both assigned
    // objects end up inactive.
    const Platform platform = device ? device->platform : engine::DeviceInfo::BuildPlatform();
    if (android) android->SetActive(platform == Platform::Android);
    if (ios) ios->SetActive(platform == Platform::IOS);
}

} // namespace game
