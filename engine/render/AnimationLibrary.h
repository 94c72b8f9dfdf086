// Animation clips and animator controllers read from a JSON data file (comments allowed):
//   { "version": 1,
//     "clips": [ { "name": "Pulse", "length": 1, "loop": true,
//                  "curves": [ { "path": "Model", "property": "localScale", "tangent": "smooth",
//                                "keys": [ [0, 1], {"time": 0.5, "value": 1.2, "tangent": "linear"}, [1, 1] ]
//                                } ],
//                  "events": [ { "time": 1, "callback": "OnAnimDone" } ] } ],
//     "controllers": [ { "name": "Preview", "defaultState": "Idle",
//                        "parameters": [ { "name": "switch", "type": "bool", "default": false } ],
//                        "states": [ { "name": "Idle", "clip": "Pulse", "speed": 1 } ],
//                        "transitions": [ { "from": "Idle", "to": "Spin", "duration": 0.2, "exitTime": 1,
//                                           "conditions": [ { "parameter": "switch", "mode": "if" } ] } ] } ]
//                                           }
// Key tangents: smooth, linear, flat, constant, or free with "inTangent"/"outTangent". Curve wraps: "preWrap"
// and "postWrap" as clamp, loop or pingPong. Parameter types: float, bool, trigger. Condition modes: if,
// ifNot, greater, less (with "threshold"). A transition "from" "any" (or without "from") leaves any state;
// with an "exitTime" it waits for that many clip lengths. The checked loader never throws: every problem is
// logged as "file: path.to.field: what is wrong" and the item (a clip, curve, key, event, parameter, state,
// transition) is skipped or the field's default used. Controllers refer to clips of the same library.
#pragma once

#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationLibrary {
public:
    static constexpr int VERSION = 1;

    // A file that cannot be read or parsed is logged and gives an empty library.
    static AnimationLibrary Load(const std::string& path);
    static AnimationLibrary Parse(std::string_view text, const std::string& file);
    static AnimationLibrary FromJson(const nlohmann::json& root, const std::string& file);
    // The library as the loader reads it back.
    nlohmann::json ToJson() const;

    // Null when there is none of that name.
    std::shared_ptr<const AnimationClip> Clip(std::string_view name) const;
    std::shared_ptr<const AnimatorController> Controller(std::string_view name) const;
    const std::vector<std::shared_ptr<AnimationClip>>& Clips() const { return clips; }
    const std::vector<std::shared_ptr<AnimatorController>>& Controllers() const { return controllers; }
    // Replaces one of the same name.
    void Add(std::shared_ptr<AnimationClip> clip);
    void Add(std::shared_ptr<AnimatorController> controller);

private:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::vector<std::shared_ptr<AnimatorController>> controllers;
};

} // namespace engine
