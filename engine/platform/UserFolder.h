// The per-user folder where a program may keep its saves, as the platform defines it (for example
// ~/.local/share/<app>/ on Linux, the app's internal storage on Android).
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

class UserFolder {
public:
    // Created when missing. Empty when the platform offers none (logged).
    static std::filesystem::path ForApp(std::string_view organisation, std::string_view app);
};

} // namespace engine
