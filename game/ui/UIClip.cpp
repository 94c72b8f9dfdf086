/*
 * Packs scale keys and a child's path into a curve, then gathers such curves into a shared clip
 * that repeats.
 */
#include "game/ui/UIClip.h"

#include <utility>

namespace game {

engine::ClipCurve UIClip::Scale(std::string path, std::vector<engine::FloatCurve::Key> keys) {
    engine::ClipCurve curve;
    curve.path = std::move(path);
    curve.property = engine::AnimatedProperty::ScaleUniform;
    curve.curve = engine::FloatCurve(std::move(keys));
    return curve;
}

std::shared_ptr<engine::AnimationClip> UIClip::Loop(std::string name, float length,
                                                    std::vector<engine::ClipCurve> curves) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::move(name);
    // Not worked out from the keys: curves whose last key is at 1.2 need 1.2 here.
    clip->length = length;
    clip->loop = true;
    clip->curves = std::move(curves);
    return clip;
}

} // namespace game
