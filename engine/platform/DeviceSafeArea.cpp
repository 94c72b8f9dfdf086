#include "engine/platform/DeviceSafeArea.h"

namespace engine {

// Android's is in AndroidActivity.cpp.
#if !defined(__ANDROID__)
std::optional<DeviceInsets> DeviceSafeArea::Read() {
    return std::nullopt;
}
#endif

} // namespace engine
