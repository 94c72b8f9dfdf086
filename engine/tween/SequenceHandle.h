// A safe reference to a sequence: a timeline of nested tweens and callbacks that plays as one tween, with
// its own delay, loops, callbacks, id and target, and no ease of its own. Nested tweens are controlled by
// their sequence: their own real-time flag and pause state are ignored, lookups by id or target skip them,
// and their timing must be set before they are added. Build the sequence before it starts (before the next
// frame's tween update); items added later are refused with a warning.
//   auto seq = tweens.Sequence();
//   seq.Append(tweens.Scale(t, 1.1f, 0.2f)).AppendInterval(1.0f).AppendCallback([] {}).SetLoops(-1);
#pragma once

#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <functional>

namespace engine {

class SequenceHandle : public TweenControl<SequenceHandle> {
public:
    SequenceHandle() = default;
    operator TweenHandle() const { return TweenHandle(manager, index, generation); }

    // At the end of the timeline.
    SequenceHandle Append(TweenHandle tween) const;
    // At the start, moving everything else later by its length.
    SequenceHandle Prepend(TweenHandle tween) const;
    // At the same time as the tween added last by Append, Prepend, Join or Insert.
    SequenceHandle Join(TweenHandle tween) const;
    SequenceHandle Insert(float time, TweenHandle tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(std::function<void()> callback) const;
    SequenceHandle PrependCallback(std::function<void()> callback) const;
    SequenceHandle InsertCallback(float time, std::function<void()> callback) const;

private:
    friend class TweenManager;
    template <typename> friend class TweenControl;
    SequenceHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : TweenControl(manager, index, generation) {}
    SequenceHandle Add(double time, TweenHandle tween, bool shiftOthers) const;
    SequenceHandle AddCallback(double time, std::function<void()> callback) const;
};

} // namespace engine
