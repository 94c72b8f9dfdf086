// What the three kinds of screen view (UIPanel, UIPopup, UIHeader) share: the fader of the view's own object
// (`canvasGroup`), the director that owns it, the events of a finished show and hide, and the fades. A view
// is visible while its own object is active; it fades in and out through the fader on the real tween library
// (the library's default ease) and the finish steps deactivate a hidden view and raise the events.
// Derive screens from UIPanel, UIPopup or UIHeader, not from this. An override of ShowAnimation or
// HideAnimation replaces the fade and must end by calling OnShowFinished() or OnHideFinished() (at once when
// `with_animation` is false, at the end of its own animation otherwise).
// Tweens a screen starts on itself should use TweenTarget(), so that a new show or hide stops them.
// Peers: UIDirector calls Setup once before its first frame; GroupFader; TweenManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GroupFader;
class TweenManager;
} // namespace engine

namespace game {

class UIDirector;

class UIView : public engine::Component {
public:
    // The fader of the view's own object (opacity, interactable, blocks input); set by Setup.
    engine::GroupFader* canvasGroup = nullptr;
    engine::Event<> OnHidden;
    engine::Event<> OnShown;
    UIDirector* owner = nullptr;

    // Stores the owner and the fader of the view's object. A view without one is a set-up fault: it throws
    // std::runtime_error with "UI Panel <object> doesn't have canvas group." ("UI Popup ", "UI Header ").
    void Setup(UIDirector& owner);
    // The view's own object is active (its parents are not considered).
    bool IsVisible() const;
    // What the view's own tweens are found by: KillTarget(TweenTarget()) is what a show or hide stops.
    const void* TweenTarget() const { return static_cast<const UIView*>(this); }

    virtual void OnSetup() {}
    virtual void ShowAnimation(bool with_animation);
    virtual void Hide(bool with_animation) = 0;
    virtual void HideAnimation(bool with_animation);
    virtual void OnShowFinished();
    virtual void OnHideFinished();

protected:
    // `kind` starts the set-up error ("UI Panel "); the fades last `fadeDuration` seconds and the fade-in
    // waits `showDelay` seconds first.
    UIView(const char* kind, float fadeDuration, float showDelay);

    // False, with one logged error, for a view the director never set up (an earlier view's set-up failed):
    // such a view has no fader and no owner, so its shows and hides are skipped.
    bool IsSetUp(const char* operation) const;
    // Both fader flags: interactable and blocks input.
    void SetFaderFlags(bool on);
    // Stops, without completing, the tweens whose target is the view itself.
    void StopOwnTweens();
    // Moves the view's object to the last place among its siblings, so it draws over them.
    void BringToFront();

private:
    const char* kind;
    float fadeDuration;
    float showDelay;
};

} // namespace game
