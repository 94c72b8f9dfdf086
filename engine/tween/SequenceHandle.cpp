/*
 * Builds a sequence through chained calls that work out a start time and pass the work to the
 * TweenManager. Each call looks the sequence up again with Live() and returns the same handle, so
 * a chain on a dead sequence runs through without effect.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

#include <utility>

namespace engine {

SequenceHandle SequenceHandle::Add(double time, TweenHandle tween, bool prepend) const {
    Tween* sequence = Live();
    Tween* child = tween.Live();
    // Tested before the child, so a dead sequence is ignored without the warning.
    if (!sequence) return *this;
    if (!child || tween.manager != manager) {
        Log::Warning(
            "Sequence: the tween to add is no longer alive or belongs to another engine; nothing is added.");
        return *this;
    }
    manager->Nest(*sequence, *child, time, prepend);
    return *this;
}

SequenceHandle SequenceHandle::AddCallback(double time, std::function<void()> callback) const {
    if (Tween* sequence = Live()) manager->NestCallback(*sequence, time, std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
    const Tween* sequence = Live();
    // The time is read before nesting, so the tween starts at the sequence's current end. The 0.0
    // is just a filler, as Add checks the sequence again.
    return Add(sequence ? sequence->duration : 0.0, tween, false);
}

SequenceHandle SequenceHandle::Prepend(TweenHandle tween) const {
    // The prepend flag is all that sets this apart from Insert at time 0.
    return Add(0.0, tween, true);
}

SequenceHandle SequenceHandle::Join(TweenHandle tween) const {
    const Tween* sequence = Live();
    // Starts at the recorded lastTweenTime rather than at the end, unlike Append.
    return Add(sequence ? sequence->lastTweenTime : 0.0, tween, false);
}

SequenceHandle SequenceHandle::Insert(float time, TweenHandle tween) const {
    return Add(time, tween, false);
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    if (Tween* sequence = Live()) manager->AppendInterval(*sequence, seconds);
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    if (Tween* sequence = Live()) manager->PrependInterval(*sequence, seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(std::function<void()> callback) const {
    const Tween* sequence = Live();
    return AddCallback(sequence ? sequence->duration : 0.0, std::move(callback));
}

SequenceHandle SequenceHandle::PrependCallback(std::function<void()> callback) const {
    // There is no prepend flag for callbacks, so this equals InsertCallback at time 0.
    return AddCallback(0.0, std::move(callback));
}

SequenceHandle SequenceHandle::InsertCallback(float time, std::function<void()> callback) const {
    return AddCallback(time, std::move(callback));
}

} // namespace engine
