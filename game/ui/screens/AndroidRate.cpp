/*
 * Runs the rating dialog. OnSetup binds the taps, Show empties the stars and starts their pulse,
 * and ShowAnimation pops the dialog and its close button in by scale instead of the base fade. A
 * star tap stores its number in lastStarCount, which decides both which rate button is active and
 * whether OnRateButton opens the store page. Rating ends in the same path as closing:
 * OnCloseButton enters MainMenu through the owner.
 */
#include "game/ui/screens/AndroidRate.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/UIRect.h"
#include "game/core/BuildInfo.h"
#include "game/services/HapticFeedback.h"
#include "game/services/ObrikTracker.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/MainMenu.h"

#include <string>

namespace game {

namespace {

void SetActive(engine::SceneObject* object, bool active) {
    if (object) object->SetActive(active);
}

engine::Button* ButtonIn(engine::SceneObject* object) {
    return object ? object->GetComponentInChildren<engine::Button>(true) : nullptr;
}

} // namespace

std::string AndroidRate::StorePageUrl() {
    return std::string(STORE_PAGE_PREFIX) + std::string(BuildInfo::ApplicationId());
}

void AndroidRate::OnSetup() {
    UIPanel::OnSetup();
    clicks.clear();
    // Each handler keeps its own copy of the zero-based index; OnStarClick adds one, so the fourth
    // star passes 3 and gives a rating of 4.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (engine::Button* button = stars[i].owner ? ButtonIn(&stars[i].owner->Object()) : nullptr)
            clicks.push_back(button->OnClick.Subscribe([this, i] { OnStarClick(static_cast<int>(i)); }));
    if (engine::Button* rate = ButtonIn(rateButtonEnabled))
        clicks.push_back(rate->OnClick.Subscribe([this] { OnRateButton(); }));
    if (engine::Button* close = exitButton ? ButtonIn(&exitButton->Object()) : nullptr)
        clicks.push_back(close->OnClick.Subscribe([this] { OnCloseButton(); }));
}

void AndroidRate::Show(bool with_animation) {
    // The base call activates the object and runs ShowAnimation, so the pop has already started
    // when the stars are reset below.
    UIPanel::Show(with_animation);
    for (const Star& star : stars)
        SetStarDisabled(star);
    // lastStarCount is kept: a second showing in the same run remembers the earlier choice.
    if (auto* tweens = engine::TweenManager::Find(GetEngine())) {
        // The pulses are appended, so the stars swell one after another: with five stars a round
        // takes 5 x 0.3 = 1.5 s.
        engine::SequenceHandle invitation = tweens->Sequence();
        for (std::size_t i = 0; i < stars.size(); ++i)
            invitation.Append(GetStarPopAnimation(static_cast<int>(i)));
        invitation.SetLoops(-1).TieTo(*this);
        // Kept because OnStarClick needs the handle to stop the loop.
        starAnimation = invitation;
    }
    UpdateRateButton();
}

engine::TweenHandle AndroidRate::GetStarPopAnimation(int i) {
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (!tweens || i < 0 || i >= static_cast<int>(stars.size()) || !stars[static_cast<std::size_t>(i)].owner)
        return {};
    engine::Transform& star = stars[static_cast<std::size_t>(i)].owner->GetTransform();
    return tweens->Sequence()
        .Append(tweens->Scale(star, STAR_PULSE_SCALE, STAR_PULSE_HALF))
        .Append(tweens->Scale(star, 1.0f, STAR_PULSE_HALF));
}

void AndroidRate::ShowAnimation(bool with_animation) {
    if (!IsSetUp("the show")) return;
    auto* tweens = engine::TweenManager::Find(GetEngine());
    if (tweens) {
        // These tweens are found by the transforms, not by TweenTarget(), so the StopOwnTweens in
        // Show does not reach them. A pop left from an earlier show would otherwise compete for
        // the same scale and finish the show a second time.
        if (popup) tweens->KillTarget(&popup->GetTransform());
        if (exitButton) tweens->KillTarget(&exitButton->GetTransform());
    }
    // HideAnimation leaves the opacity at 0, and only the scales are animated here.
    canvasGroup->alpha = 1.0f;
    if (!with_animation || !tweens) {
        // A pop killed above may have stopped at any size, so the full size is set outright.
        if (popup) popup->GetTransform().SetLocalScale(glm::vec3(1.0f));
        if (exitButton) exitButton->GetTransform().SetLocalScale(glm::vec3(1.0f));
        OnShowFinished();
        return;
    }
    if (popup) {
        popup->GetTransform().SetLocalScale(glm::vec3(0.0f));
        tweens->Scale(popup->GetTransform(), 1.0f, POPUP_DURATION)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([this] { OnShowFinished(); });
    } else {
        // With no dialog to animate there is no completion to wait for, and the show must still be
        // finished.
        OnShowFinished();
    }
    if (exitButton) {
        // Stays at zero size through the 2 s delay, then grows for 0.5 s; CanClose reads this
        // scale.
        exitButton->GetTransform().SetLocalScale(glm::vec3(0.0f));
        tweens->Scale(exitButton->GetTransform(), 1.0f, EXIT_DURATION)
            .SetEase(engine::Ease::OutElastic, EXIT_AMPLITUDE, EXIT_PERIOD)
            .SetDelay(EXIT_DELAY);
    }
}

void AndroidRate::OnShowFinished() {
    UIPanel::OnShowFinished();
    if (particles) {
        // Off and on again, so that an object still active from an earlier show is activated anew.
        particles->SetActive(false);
        particles->SetActive(true);
    }
}

void AndroidRate::HideAnimation(bool) {
    if (!IsSetUp("the hide")) return;
    canvasGroup->alpha = 0.0f;
    OnHideFinished();
}

void AndroidRate::SetStarEnabled(const Star& star) {
    SetActive(star.filled, true);
    SetActive(star.empty, false);
}

void AndroidRate::SetStarDisabled(const Star& star) {
    SetActive(star.filled, false);
    SetActive(star.empty, true);
}

void AndroidRate::UpdateRateButton() {
    SetActive(rateButtonDisabled, lastStarCount == 0);
    SetActive(rateButtonEnabled, lastStarCount != 0);
}

void AndroidRate::OnStarClick(int star) {
    if (stars.empty() || lastStarCount == star + 1) return;
    lastStarCount = star + 1;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // Every star is set, not just the tapped one: going from 5 to 2 must also empty the third
        // to the fifth.
        if (static_cast<int>(i) <= star)
            SetStarEnabled(stars[i]);
        else
            SetStarDisabled(stars[i]);
    }
    UpdateRateButton();
    if (starAnimation.IsActive()) {
        // The loop can stop in mid-pulse, say at 1.1, so all stars go back to full size. Later
        // taps find no active pulse and skip this.
        starAnimation.Kill();
        starAnimation = {};
        for (const Star& each : stars)
            if (each.owner) each.owner->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
}

void AndroidRate::OnRateButton() {
    // Every rating is tracked, also one too low to open the store page.
    ObrikTracker::GameRateAndroid(lastStarCount);
    if (lastStarCount >= GOOD_RATING) {
        const std::string url = StorePageUrl();
        if (auto* opener = engine::UrlOpener::Find(GetEngine()))
            opener->Open(url);
        else
            engine::Log::Warning("[AndroidRate] No way to open addresses in this run; the store page " + url +
                                 " is not opened");
    }
    OnCloseButton();
}

void AndroidRate::OnCloseButton() {
    HapticFeedback::Emit(1, HapticFeedback::Place::Button);
    if (owner) owner->EnterPanel<MainMenu>(true);
}

bool AndroidRate::CanClose() const {
    // Past half its size the button is plainly there; its elastic pop dips and swells around full size.
    return IsInteractable() && (!exitButton || exitButton->GetTransform().LocalScale().x > 0.5f);
}

} // namespace game
