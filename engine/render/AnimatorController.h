// The state machine an Animator runs, as shared data: parameters (floats, bools and triggers) with their
// defaults, states that each play a clip at a speed, and transitions between them. A transition fires when
// all its conditions hold and, if it has an exit time, once its state has played that far (in clip lengths:
// 1 is the end of the clip, 2 the end of a looping clip's second round). It can cross-fade over `duration`
// seconds. Transitions from ANY_STATE are tried before those of the current state; within each group the
// first in order that holds wins. A trigger that lets a transition fire is used up by it.
#pragma once

#include "engine/render/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController {
public:
    static constexpr int ANY_STATE = -1;

    enum class ParameterType { Float, Bool, Trigger };
    enum class ConditionMode {
        If,      // bool true or trigger set
        IfNot,   // bool false
        Greater, // float above threshold
        Less,    // float below threshold
    };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        float defaultValue = 0.0f; // bools and triggers: 0 or 1
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip; // may be null: the state animates nothing
        float speed = 1.0f;
    };
    struct Condition {
        int parameter = 0;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = ANY_STATE;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f; // in clip lengths
        float duration = 0.0f; // cross-fade seconds
        // Any-state transitions only: whether one may restart the state it leads to while it plays.
        bool canTransitionToSelf = false;

        Transition& When(int parameter, ConditionMode mode = ConditionMode::If, float threshold = 0.0f) {
            conditions.push_back({parameter, mode, threshold});
            return *this;
        }
        Transition& AtExitTime(float time = 1.0f) {
            hasExitTime = true;
            exitTime = time;
            return *this;
        }
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int AddParameter(std::string parameterName, ParameterType type, float defaultValue = 0.0f);
    int AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    Transition& AddTransition(int from, int to, float duration = 0.0f);

    // Index by name, or -1.
    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;
};

} // namespace engine
