// Checks for the scripted run of the real game in a window (scripts/xrun): whether a screenshot is a real
// picture of the game, whether two screenshots show different frames, and which level index a save folder
// holds, read the way the game reads it.
//   xrun_check image FILE WIDTH HEIGHT   the size matches and the picture is neither blank nor mostly black
//   xrun_check differ FILE FILE          the two pictures differ in a good share of their pixels
//   xrun_check alike FILE FILE           the two pictures show the same frame, up to rounding
//   xrun_check level-index SAVE_DIR      prints the stored level index of the save folder's preference file
// Exits 0 when the check holds, 1 when it fails and 2 on a usage error; says why on standard output. Read a
// save folder only while no game runs on it: opening the store tidies the temporaries of unfinished saves.
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/PixelImage.h"
#include "game/services/PersistentData.h"
#include "game/ui/screens/StoredLevel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <optional>
#include <set>
#include <string>

namespace {

// Limits that every frame of the game clears by far: sky, river, banks and the UI give thousands of colours
// and hardly any black, while a frame drawn before the 3D view or with no GL output is one flat colour or
// mostly black.
constexpr double MAX_DARK_SHARE = 0.25;
constexpr std::size_t MIN_COLOURS = 200;
constexpr double MIN_DIFFERENT_SHARE = 0.02;
// Two renderers of one frame (GL 3.3 and GLES 3.0 on the same driver) differ only by the rounding of their
// precisions: a channel off by a few steps here and there, never a shape moved or a colour changed.
constexpr int ALIKE_CHANNEL_STEPS = 24;
constexpr double MAX_UNALIKE_SHARE = 0.005;
constexpr double MAX_MEAN_CHANNEL_STEPS = 1.0;

int Fail(const std::string& why) {
    std::printf("FAIL: %s\n", why.c_str());
    return 1;
}

std::optional<engine::PixelImage> Load(const std::string& file) {
    if (!std::filesystem::is_regular_file(file)) return std::nullopt;
    return engine::PixelImage::Load(file);
}

int CheckImage(const std::string& file, int width, int height) {
    const std::optional<engine::PixelImage> image = Load(file);
    if (!image) return Fail(file + ": not a readable picture");
    if (image->Width() != width || image->Height() != height)
        return Fail(
            fmt::format("{}: {}x{}, expected {}x{}", file, image->Width(), image->Height(), width, height));
    std::size_t dark = 0;
    std::set<unsigned> colours;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::u8vec4 p = image->At(x, y);
            if (p.r < 16 && p.g < 16 && p.b < 16) ++dark;
            // Five bits a channel: the gradients of the sky and the water still count, noise does not.
            colours.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        }
    }
    const double darkShare = static_cast<double>(dark) / (static_cast<double>(width) * height);
    std::printf("%s: %dx%d, %zu colours, %.1f%% near black\n", file.c_str(), width, height, colours.size(),
                darkShare * 100.0);
    if (darkShare > MAX_DARK_SHARE) return Fail(file + ": mostly black");
    if (colours.size() < MIN_COLOURS) return Fail(file + ": too few colours for a frame of the game");
    return 0;
}

int CheckDiffer(const std::string& a, const std::string& b) {
    const std::optional<engine::PixelImage> first = Load(a);
    const std::optional<engine::PixelImage> second = Load(b);
    if (!first || !second) return Fail("both pictures must be readable: " + a + ", " + b);
    if (first->Width() != second->Width() || first->Height() != second->Height()) return 0;
    std::size_t different = 0;
    for (int y = 0; y < first->Height(); ++y)
        for (int x = 0; x < first->Width(); ++x)
            different += first->At(x, y) != second->At(x, y);
    const double share =
        static_cast<double>(different) / (static_cast<double>(first->Width()) * first->Height());
    std::printf("%s / %s: %.1f%% of the pixels differ\n", a.c_str(), b.c_str(), share * 100.0);
    if (share < MIN_DIFFERENT_SHARE) return Fail("the two pictures show the same frame");
    return 0;
}

int CheckAlike(const std::string& a, const std::string& b) {
    const std::optional<engine::PixelImage> first = Load(a);
    const std::optional<engine::PixelImage> second = Load(b);
    if (!first || !second) return Fail("both pictures must be readable: " + a + ", " + b);
    if (first->Width() != second->Width() || first->Height() != second->Height())
        return Fail(fmt::format("{}x{} and {}x{} cannot show the same frame", first->Width(), first->Height(),
                                second->Width(), second->Height()));
    std::size_t unalike = 0;
    double steps = 0.0;
    for (int y = 0; y < first->Height(); ++y) {
        for (int x = 0; x < first->Width(); ++x) {
            const glm::ivec4 p = first->At(x, y);
            const glm::ivec4 q = second->At(x, y);
            const glm::ivec4 d = glm::abs(p - q);
            steps += d.r + d.g + d.b;
            unalike += std::max({d.r, d.g, d.b}) > ALIKE_CHANNEL_STEPS;
        }
    }
    const double pixels = static_cast<double>(first->Width()) * first->Height();
    const double share = static_cast<double>(unalike) / pixels;
    const double mean = steps / (3.0 * pixels);
    std::printf("%s / %s: %.2f%% of the pixels clearly differ, %.2f steps a channel on average\n", a.c_str(),
                b.c_str(), share * 100.0, mean);
    if (share > MAX_UNALIKE_SHARE || mean > MAX_MEAN_CHANNEL_STEPS)
        return Fail("the two pictures do not show the same frame");
    return 0;
}

int PrintLevelIndex(const std::filesystem::path& saveDir) {
    // The game's save file name; a missing or unreadable store is a failure, not the fresh index 0.
    const std::filesystem::path file = saveDir / "prefs.json";
    if (!std::filesystem::is_regular_file(file)) return Fail(file.string() + ": no preference file");
    engine::Prefs prefs;
    if (prefs.Load(file) != engine::Prefs::LoadResult::Loaded) return Fail(file.string() + ": not readable");
    game::PersistentData::SetStore(&prefs);
    const int index = game::StoredLevel::Index();
    game::PersistentData::SetStore(nullptr);
    std::printf("%d\n", index);
    return 0;
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: xrun_check image FILE WIDTH HEIGHT | differ FILE FILE | alike FILE FILE | level-index "
        "SAVE_DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Problems are reported on standard output by the checks themselves.
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Error);
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "image" && argc == 5) return CheckImage(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (command == "differ" && argc == 4) return CheckDiffer(argv[2], argv[3]);
    if (command == "alike" && argc == 4) return CheckAlike(argv[2], argv[3]);
    if (command == "level-index" && argc == 3) return PrintLevelIndex(argv[2]);
    return Usage();
}
