// The remote game configuration record. Field names are the remote keys; every field has its default so a key
// the remote side does not send keeps it. The publisher SDK owns one instance (Obrik::gameConfig()); most
// values are read through ObrikConfigAccess, which parses the list texts and clamps the numbers.
// Overlay() and OverlayFromFile() lay a JSON object of remote keys over the record, warning about unknown
// keys and keeping the default of a value of the wrong type.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace game {

struct ObrikGameConfig {
    // Not read by the game.
    int none = -1;
    // Level index that skips the after-game interstitial and from which the rate screen is offered.
    int rate_us_after_level = 2;
    // Continues per level; the reader clamps it to 1..3.
    int continue_count = 1;
    // Seconds before the decline button fades in on the game-over and game-win screens.
    float no_thanks_delay = 3.0f;
    // Offset added to the environment index when choosing the visual preset.
    int environment_color = 0;
    // 1: the environment index advances between levels; anything else: it does not.
    int environment_rotation_enabled = 0;
    // JSON array of visual preset indices; empty: the presets' own order.
    std::string environment_rotation_list = "[]";
    // Completed levels after which the environment may change.
    int environment_rotation_threshold = 1;
    // JSON array of 0/1 per haptic place, indexed by the place.
    std::string haptic_enabled = "[1,1,1,1,1]";
    // Not read by the game.
    int disabled_levels_version = -1;
    // Camera preset applied at start.
    int camera_index = 0;
    // Fraction of the path the boat must exceed for a continue to be offered.
    float continue_min_progress_required = 0.25f;
    // Win rewards in coins at the shortest and the longest level length.
    int reward_gamewinbasic_min = 15;
    int reward_gamewinbasic_max = 30;
    int reward_gamewinspecial_min = 50;
    int reward_gamewinspecial_max = 60;
    // JSON array of the coin prices of the first customization page's random unlocks.
    std::string customize_prices_firstpage = "[250, 500, 1000, 1500, 2000, 3000, 4000, 5000]";

    bool operator==(const ObrikGameConfig&) const = default;

    // Overwrites each field that `remote` carries. `origin` names the source in warnings ("file: key: ...").
    // A `remote` that is not an object logs one error and changes nothing.
    void Overlay(const nlohmann::json& remote, std::string_view origin);
    // The remote settings are a few hundred bytes; an override file past this is refused unread.
    static constexpr std::uintmax_t MAX_OVERRIDE_BYTES = 64u * 1024u;
    // Reads a JSON object of remote keys from `file` (comments allowed) and overlays it. A missing,
    // special (folder, device, pipe), oversized or malformed file logs one error naming the file and leaves
    // the record as it was; returns whether the file was read.
    bool OverlayFromFile(const std::filesystem::path& file);
    // Every field under its remote key; overlaying the result on a fresh record gives an equal record.
    nlohmann::json ToJson() const;
};

} // namespace game
