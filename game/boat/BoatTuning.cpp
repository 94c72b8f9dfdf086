/*
 * Moves the boat's tuning between a JSON file, a BoatTuning and a live Boat. Load begins with the
 * field defaults and lets the file's members overwrite them, Save writes what ToJson builds, and
 * ApplyTo copies the driving values onto a boat.
 */
#include "game/boat/BoatTuning.h"

#include "engine/data/DataReader.h"
#include "game/boat/Boat.h"
#include "game/util/DataFile.h"

#include <optional>

namespace game {

BoatTuning BoatTuning::Load(const std::filesystem::path& file, std::string_view shown) {
    BoatTuning tuning;
    engine::DataReader reader{std::string(shown)};
    const std::optional<nlohmann::json> root = reader.ReadFile(file);
    if (!root || !reader.IsObject(*root) || !reader.ExactVersion(*root, FORMAT_VERSION)) return tuning;
    using Range = engine::DataReader::Range;
    // Each result is ignored on purpose: members stand alone, so a maxSpeed of 200, outside 0.01
    // to 100, leaves 8 in place and the next members are still read.
    reader.Number(*root, "", "maxSpeed", tuning.maxSpeed, Range::Closed(0.01, 100.0));
    reader.Number(*root, "", "acceleration", tuning.acceleration, Range::Closed(0.01, 10000.0));
    reader.Number(*root, "", "deceleration", tuning.deceleration, Range::Closed(0.01, 10000.0));
    // A factor, not a speed: 0.6 with a maxSpeed of 8 means 4.8 units per second.
    reader.Number(*root, "", "finishSpeed", tuning.finishSpeed, Range::Closed(0.01, 4.0));
    reader.Number(*root, "", "advanceDirection", tuning.advanceDirection, Range::Closed(0.0, 0.5));
    reader.Number(*root, "", "rollAmount", tuning.rollAmount, Range::Closed(0.0, 20.0));
    reader.Number(*root, "", "rollLimit", tuning.rollLimit, Range::Closed(0.0, 90.0));
    reader.Number(*root, "", "pitchAmount", tuning.pitchAmount, Range::Closed(-45.0, 45.0));
    reader.Number(*root, "", "hullLength", tuning.hullLength, Range::Closed(0.05, 20.0));
    reader.Number(*root, "", "hullWidth", tuning.hullWidth, Range::Closed(0.05, 10.0));
    return tuning;
}

nlohmann::ordered_json BoatTuning::ToJson() const {
    // The ordered type keeps this order in the file. A new field needs an entry here and a read in
    // Load under the same name, or it is lost between saving and loading.
    return {
        {"version", FORMAT_VERSION},    {"maxSpeed", maxSpeed},       {"acceleration", acceleration},
        {"deceleration", deceleration}, {"finishSpeed", finishSpeed}, {"advanceDirection", advanceDirection},
        {"rollAmount", rollAmount},     {"rollLimit", rollLimit},     {"pitchAmount", pitchAmount},
        {"hullLength", hullLength},     {"hullWidth", hullWidth}};
}

bool BoatTuning::Save(const std::filesystem::path& file, std::string_view shown) const {
    return DataFile::Write(file, ToJson(), shown);
}

void BoatTuning::ApplyTo(Boat& boat) const {
    boat.maxSpeed = maxSpeed;
    boat.acceleration = acceleration;
    boat.deceleration = deceleration;
    boat.finishSpeed = finishSpeed;
    boat.advanceDirection = advanceDirection;
    boat.rollAmount = rollAmount;
    boat.rollLimit = rollLimit;
    boat.pitchAmount = pitchAmount;
}

} // namespace game
