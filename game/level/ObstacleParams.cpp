/*
 * Turns an obstacle's level record into JSON and back, checking the fields on the way in.
 * Animation steps are written only when the record has its own, so a record without them reads
 * back without them.
 */
#include "game/level/ObstacleParams.h"

#include "engine/data/DataReader.h"

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json ObstacleParams::ToJson() const {
    nlohmann::json json = {
        {"type", type}, {"offset", offset}, {"rotation", rotation}, {"scale", scale}, {"delay", delay}};
    if (anims) json["anims"] = AnimEntry::ListToJson(*anims);
    return json;
}

std::optional<ObstacleParams> ObstacleParams::Read(engine::DataReader& reader, const nlohmann::json& data,
                                                   const std::string& path) {
    using engine::DataReader;
    using Range = DataReader::Range;
    // Has to stay in scope for all the reads below, so that an error from any of them gets this
    // ending.
    const DataReader::Outcome skipped(reader, "the obstacle is skipped");
    if (!reader.IsObject(data, path)) return std::nullopt;
    ObstacleParams params;
    if (!reader.String(data, path, "type", params.type, DataReader::Need::Required) ||
        !reader.Number(data, path, "offset", params.offset, Range::Any()) ||
        !reader.Number(data, path, "rotation", params.rotation, Range::Any()) ||
        !reader.Number(data, path, "scale", params.scale, Range::Above(0.0)) ||
        !reader.Number(data, path, "delay", params.delay, Range::AtLeast(0.0)))
        return std::nullopt;
    // A missing key is fine, but a list that fails to read rejects the whole obstacle instead of
    // falling back to the kind's own animation.
    if (const auto anims = data.find("anims"); anims != data.end()) {
        params.anims = AnimEntry::ReadList(reader, *anims, DataReader::Member(path, "anims"));
        if (!params.anims) return std::nullopt;
    }
    return params;
}

} // namespace game
