// Takes a debug-only object out of a phone's release build: before its first frame it deactivates its own
// object, unless this is a build with developer tools (desktops and every build but a phone's release;
// BuildInfo::DeveloperTools) or the debug menu's `enabledInRelease` is set.
// Hooks: OnFirstFrame. Peers: the registry's debugUI.
#pragma once

#include "engine/core/Component.h"
#include "game/core/BuildInfo.h"

namespace game {

class DisableIfReleaseBuild : public engine::Component {
public:
    // What the build says; set here only to try the other kind of build.
    bool developerBuild = BuildInfo::DeveloperTools();

    void OnFirstFrame() override;
};

} // namespace game
