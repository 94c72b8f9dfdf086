// The safe-area insets the phone itself reports, in pixels of the window: on Android the display cutout's
// safe insets from the activity (RiverSweepActivity.safeAreaInsets over JNI). A desktop reports none; there
// the insets come from --safe-area.
#pragma once

#include <optional>

namespace engine {

struct DeviceInsets {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

class DeviceSafeArea {
public:
    DeviceSafeArea() = delete;
    // Nothing off Android, or when the activity cannot be asked.
    static std::optional<DeviceInsets> Read();
};

} // namespace engine
