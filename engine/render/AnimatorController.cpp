/*
 * Builds the state machine's tables by appending and looks entries up by name. Adding a parameter
 * or state returns its index, the handle transitions and conditions refer to. It stays right as
 * long as nothing is removed or reordered.
 */
#include "engine/render/AnimatorController.h"

namespace engine {

int AnimatorController::AddParameter(std::string parameterName, ParameterType type, float defaultValue) {
    parameters.push_back({std::move(parameterName), type, defaultValue});
    return static_cast<int>(parameters.size()) - 1;
}

int AnimatorController::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
    states.push_back({std::move(stateName), std::move(clip), speed});
    return static_cast<int>(states.size()) - 1;
}

// The reference points into `transitions`, so finish its When and AtExitTime calls before adding
// another: growth may move the elements.
AnimatorController::Transition& AnimatorController::AddTransition(int from, int to, float duration) {
    Transition& t = transitions.emplace_back();
    t.from = from;
    t.to = to;
    t.duration = duration;
    return t;
}

// With duplicate names the lowest index wins.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

} // namespace engine
