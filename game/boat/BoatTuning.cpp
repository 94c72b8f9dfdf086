/*
 * Moves the boat's tuning between a JSON file, a BoatTuning value and a live Boat. Load starts
 * from a default object and overwrites fields one at a time, so a caller gets a usable tuning
 * whatever the file holds. ToJson and Save go the other way under the same member names, and
 * ApplyTo copies the driving values onto a boat.
 */
#include "game/boat/BoatTuning.h"

#include "game/boat/Boat.h"
#include "game/util/DataFile.h"

#include <optional>

namespace game {

BoatTuning BoatTuning::Load(const std::filesystem::path& file, std::string_view shown) {
    BoatTuning tuning;
    const std::optional<nlohmann::json> root = DataFile::Read(file, shown);
    // The untouched defaults go back to the caller, who gets no failure flag.
    if (!root) return tuning;
    if (!root->is_object()) {
        DataFile::Error(shown, "", "expected a JSON object; the boat keeps its default tuning");
        return tuning;
    }
    if (!DataFile::CheckVersion(*root, kFormatVersion, shown)) return tuning;
    // Each call names the member, the field to fill and the accepted range. The field already
    // holds its default, which is what remains when no value is taken.
    DataFile::ReadNumber(*root, "maxSpeed", tuning.maxSpeed, 0.01f, 100.0f, shown);
    DataFile::ReadNumber(*root, "acceleration", tuning.acceleration, 0.01f, 10000.0f, shown);
    DataFile::ReadNumber(*root, "deceleration", tuning.deceleration, 0.01f, 10000.0f, shown);
    DataFile::ReadNumber(*root, "finishSpeed", tuning.finishSpeed, 0.01f, 4.0f, shown);
    DataFile::ReadNumber(*root, "advanceDirection", tuning.advanceDirection, 0.0f, 0.5f, shown);
    DataFile::ReadNumber(*root, "rollAmount", tuning.rollAmount, 0.0f, 20.0f, shown);
    DataFile::ReadNumber(*root, "rollLimit", tuning.rollLimit, 0.0f, 90.0f, shown);
    DataFile::ReadNumber(*root, "pitchAmount", tuning.pitchAmount, -45.0f, 45.0f, shown);
    DataFile::ReadNumber(*root, "hullLength", tuning.hullLength, 0.05f, 20.0f, shown);
    DataFile::ReadNumber(*root, "hullWidth", tuning.hullWidth, 0.05f, 10.0f, shown);
    return tuning;
}

nlohmann::ordered_json BoatTuning::ToJson() const {
    // The keys must match those in Load, or a saved file would not read back to the same values.
    return {
        {"version", kFormatVersion},    {"maxSpeed", maxSpeed},       {"acceleration", acceleration},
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
