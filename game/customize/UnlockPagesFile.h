// The pages of the unlock system as a data file (data/tuning/unlocks.json): the starter skin and, in
// display order, each page's id, kind, skins, prices and forced early unlocks, skins named by their file
// names in data/skins/.
//
//     {"version": 1, "starter": "tug",
//      "pages": [{"id": "Boats", "unlockType": "Coins", "items": ["tug", "canoe"],
//                 "requirements_0": [250, 500], "requirements_1": [],
//                 "earlyUnlocks": [["canoe"], ["duck", "raft"]]},
//                {"id": "Soon", "unlockType": "ComingSoon", "items": []}]}
//
// A name that is not among the loaded skins is reported (file and member) and left out; a page that is
// broken is left out; a missing starter falls back to the first skin of the first page. A file that cannot
// be read gives no pages, with one error, and the game runs on with the boat's own model.
// Peers: GameScene loads it into the scene's UnlockSystem.
#pragma once

#include "game/customize/UnlockSystem.h"

#include <filesystem>
#include <string_view>

namespace game {

class UnlockPagesFile {
public:
    static constexpr int FORMAT_VERSION = 1;

    // Fills `system.starter` and `system.pages` from the file; false when the file gave nothing usable.
    static bool Load(const std::filesystem::path& file, std::string_view shown,
                     const std::vector<UnlockSystem::Item>& skins, UnlockSystem& system);
    static bool Parse(std::string_view text, std::string_view shown,
                      const std::vector<UnlockSystem::Item>& skins, UnlockSystem& system);
};

} // namespace game
