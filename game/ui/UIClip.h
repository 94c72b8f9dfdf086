// Animator clips for UI elements, made in code: a curve that scales a child of the animated element (found
// by its path of names) on all three axes, and a looping clip of such curves.
//   auto pulse = UIClip::Loop("Pulse", 1.2f, {UIClip::Scale("Ring", {{0, 1}, {0.6f, 1.07f}, {1.2f, 1}})});
#pragma once

#include "engine/render/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class UIClip {
public:
    UIClip() = delete;

    static engine::ClipCurve Scale(std::string path, std::vector<engine::FloatCurve::Key> keys);
    static std::shared_ptr<engine::AnimationClip> Loop(std::string name, float length,
                                                       std::vector<engine::ClipCurve> curves);
};

} // namespace game
