// The boat's tuning as a data file (data/tuning/boat.json): the driving values of Boat and the size of the
// hull its collider is made from. Each field has its default beside it; a member that is present but wrong
// logs one error naming it and keeps the default, and a file that does not load gives one error and all the
// defaults, so the game always drives.
// Peers: GameScene loads it and applies it to the boat it builds.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace game {

class Boat;

class BoatTuning {
public:
    static constexpr int FORMAT_VERSION = 1;

    // Top speed in about a quarter of a second; released at top speed the boat stops within about one hull
    // length (8² / (2 × 20) = 1.6 units).
    float maxSpeed = 8.0f;          // world units per second
    float acceleration = 32.0f;     // units per second²
    float deceleration = 20.0f;     // units per second²
    float finishSpeed = 0.6f;       // factor on the top speed on the finish circle
    float advanceDirection = 0.01f; // length fraction of look-ahead for the bank
    float rollAmount = 1.2f;        // degrees of bank per degree of bend at full speed
    float rollLimit = 12.0f;        // degrees
    float pitchAmount = 5.0f;       // degrees of bow lift at top speed
    float hullLength = 1.6f;        // world units, bow to stern
    float hullWidth = 0.8f;         // world units, side to side

    bool operator==(const BoatTuning&) const = default;

    static BoatTuning Load(const std::filesystem::path& file, std::string_view shown);
    // The file's form, every field under its own name.
    nlohmann::ordered_json ToJson() const;
    bool Save(const std::filesystem::path& file, std::string_view shown) const;
    // The driving values onto `boat` (the hull size is the scene's business).
    void ApplyTo(Boat& boat) const;
};

} // namespace game
