/*
 * Runs one simulated ad at a time as a small state machine: Present moves Idle to Counting,
 * OnFrame moves a rewarded ad on to Earned, and Finish brings either state back to Idle. The state
 * is set on each of these steps, and IsShowing, Refresh and the close button decide by it. The
 * elements are made once in Build and kept hidden between ads, so Present just fills in texts and
 * shows the card. Time is measured as differences of the clock's exact real time, since game time
 * is held while an ad is open.
 */
#include "game/ui/ObrikAdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/services/Obrik.h"
#include "game/ui/UIBuilder.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace game {

namespace {

using B = UIBuilder;

// Keeps the virtual clock's binary rounding from making a countdown of whole frames one frame longer.
constexpr double TIME_TOLERANCE = 1e-9;

// Canvas units of the 1080x1920 reference.
constexpr glm::vec2 CARD_SIZE{920.0f, 900.0f};
constexpr float CLOSE_SIZE = B::MIN_TOUCH_TARGET;
constexpr glm::vec2 BAR_SIZE{720.0f, 40.0f};

const glm::vec4 BACKDROP_COLOR{0.05f, 0.07f, 0.12f, 1.0f};
const glm::vec4 CARD_COLOR{0.13f, 0.18f, 0.30f, 1.0f};
const glm::vec4 CLOSE_COLOR{0.86f, 0.88f, 0.92f, 1.0f};
const glm::vec4 MUTED_COLOR{0.72f, 0.78f, 0.88f, 1.0f};
const glm::vec4 TRACK_COLOR{0.06f, 0.09f, 0.16f, 1.0f};

// A line of the card, `y` below its top edge.
engine::Text& Line(engine::SceneObject& parent, std::string name, glm::vec2 size, float fontSize, float y) {
    // Created with empty text; Build or a later Present and Refresh fills it in, and the fitted
    // label shrinks long text such as a placement id to the box.
    engine::Text& text = B::FittedLabel(parent, std::move(name), "", size, fontSize);
    // The pivot is on the top centre too, so y = -70 puts the line's top edge 70 units under the
    // card's top edge.
    B::Pin(B::RectOf(text), {0.5f, 1.0f}, {0.0f, y});
    return text;
}

} // namespace

ObrikAdOverlay& ObrikAdOverlay::Create(engine::Scene& scene) {
    engine::Canvas& canvas = B::Canvas(scene, "AdOverlayCanvas", SORT_ORDER);
    return canvas.Object().AddComponent<ObrikAdOverlay>();
}

void ObrikAdOverlay::OnCreate() {
    Build();
}

void ObrikAdOverlay::Build() {
    engine::SceneObject& self = Object();
    card = &engine::UIRect::Create(self, "SimulatedAd");
    card->FillParent();
    // The backdrop is a raycast target over the whole screen, so no touch reaches what lies underneath.
    engine::Image& backdrop = card->Object().AddComponent<engine::Image>();
    backdrop.color = BACKDROP_COLOR;
    // The panel and the close button go inside the safe frame, while the backdrop stays on the
    // card itself and so also covers the area behind notches.
    engine::SceneObject& safe = B::SafeFrame(card->Object()).Object();

    engine::Image& panel = B::Box(safe, "Card", CARD_SIZE, CARD_COLOR, B::BUTTON_CORNER_RADIUS);
    B::RectOf(panel).anchoredPosition = {0.0f, 80.0f};
    engine::SceneObject& inside = panel.Object();
    // One margin on each side: 920 - 2 * 48 = 824 units for each line.
    const float width = CARD_SIZE.x - 2 * B::MARGIN;
    engine::Text& title = Line(inside, "Title", {width, 170.0f}, B::TITLE_FONT_SIZE, -70.0f);
    title.text = TITLE;
    kindLine = &Line(inside, "Kind", {width, 80.0f}, B::TEXT_FONT_SIZE, -260.0f);
    kindLine->color = MUTED_COLOR;
    placement = &Line(inside, "Placement", {width, 70.0f}, 48.0f, -350.0f);
    placement->color = MUTED_COLOR;
    countdown = &Line(inside, "Countdown", {width, 140.0f}, 110.0f, -500.0f);

    const B::BarParts bar =
        B::FillBar(inside, "ProgressTrack", "ProgressFill", BAR_SIZE, TRACK_COLOR, B::COIN_COLOR);
    B::Pin(B::RectOf(bar.track), {0.5f, 1.0f}, {0.0f, -700.0f});
    // BarParts holds references, so this is the address of the Image itself and stays good after
    // the local struct is gone.
    progress = &bar.fill;

    hint = &Line(inside, "Hint", {width, 70.0f}, 44.0f, -780.0f);
    hint->color = MUTED_COLOR;

    // A child of the safe frame rather than of the panel, so the pin below puts it in the corner
    // of the safe area.
    closeButton = &B::RoundedButton(safe, "Close", "X", glm::vec2(CLOSE_SIZE));
    engine::Image& closeBack = *closeButton->Object().GetComponent<engine::Image>();
    closeBack.color = CLOSE_COLOR;
    // Half the side of a square button makes a disc: 144 / 2 = 72.
    closeBack.cornerRadius = CLOSE_SIZE / 2;
    // A plain dark cross on the light disc: the close control must read at a glance.
    engine::Text& cross = *closeButton->Object().GetComponentInChildren<engine::Text>();
    cross.color = B::OUTLINE_COLOR;
    cross.outlineWidth = 0.0f;
    B::Pin(B::RectOf(*closeButton), {1.0f, 1.0f}, {-B::MARGIN, -B::MARGIN});
    closeClicked = closeButton->OnClick.Subscribe([this] { CloseByPlayer(); });

    // Hidden until Present. The overlay's own object stays active, so OnFrame does not depend on
    // the card being shown.
    card->Object().SetActive(false);
}

void ObrikAdOverlay::OnActivate() {
    Obrik::StandIn().SetPresenter(this);
}

void ObrikAdOverlay::OnDeactivate() {
    // An ad cannot stay open behind an overlay that is gone: it closes unearned, which also lets the stand-in
    // answer its caller and show the next ad.
    if (IsShowing()) Finish(false);
    ObrikStandIn& standIn = Obrik::StandIn();
    // Unplugs itself only while it is still the presenter, so another overlay that has taken the
    // place since is left plugged in.
    if (standIn.GetPresenter() == this) standIn.SetPresenter(nullptr);
}

void ObrikAdOverlay::Present(ObrikAdKind adKind, const std::string& place,
                             std::function<void(bool earned)> onClosed) {
    // The stand-in shows one ad at a time, so this only guards a second caller of our own.
    if (IsShowing() || !card) {
        // The refused caller is answered within this call, and an ad already open keeps its own
        // callback and timing.
        if (onClosed) onClosed(false);
        return;
    }
    kind = adKind;
    closed = std::move(onClosed);
    engine::Clock& clock = GetEngine().GetClock();
    shownAt = clock.RealTimeExact();
    state = State::Counting;
    clock.HoldGameTime();
    // Finish releases the hold by this flag, so one hold is matched by one release.
    holdingGameTime = true;
    // The keyboard system may be absent; the flag is set only when the keys were really held, and
    // Finish then has nothing to undo otherwise.
    if (auto* keys = GetEngine().GetSystem<engine::Keyboard>()) {
        keys->HoldKeys();
        holdingKeys = true;
    }
    const bool rewarded = kind == ObrikAdKind::Rewarded;
    kindLine->text = rewarded ? "Rewarded video" : "Interstitial";
    placement->text = place;
    hint->text = rewarded ? "Closing early earns no reward" : "Closes by itself when the time is up";
    card->Object().SetActive(true);
    // Sets the number, colours and bar now, so the card does not open with the last ad's countdown
    // or full bar.
    Refresh();
}

void ObrikAdOverlay::CloseByPlayer() {
    // The argument is worked out before Finish resets the state, so a reward already earned is
    // kept. A click with no ad open does nothing.
    if (IsShowing()) Finish(state == State::Earned);
}

double ObrikAdOverlay::Elapsed() const {
    return GetEngine().GetClock().RealTimeExact() - shownAt;
}

double ObrikAdOverlay::Duration() const {
    return kind == ObrikAdKind::Rewarded ? REWARDED_SECONDS : INTERSTITIAL_SECONDS;
}

void ObrikAdOverlay::OnFrame() {
    // Reading the clock can give 4.9999999999 s for a full 5 s; adding 1e-9 lets that frame count
    // as the end instead of waiting for the next one.
    if (state == State::Counting && Elapsed() + TIME_TOLERANCE >= Duration()) {
        if (kind == ObrikAdKind::Interstitial) {
            Finish(false);
            return;
        }
        state = State::Earned;
        // The closing delay is measured from here, not from shownAt: an ad that earns at 5.0 s
        // closes by itself at about 6.5 s.
        earnedAt = GetEngine().GetClock().RealTimeExact();
    } else if (state == State::Earned &&
               GetEngine().GetClock().RealTimeExact() - earnedAt + TIME_TOLERANCE >= EARNED_SECONDS) {
        Finish(true);
        return;
    }
    Refresh();
}

void ObrikAdOverlay::Refresh() {
    if (state == State::Idle) return;
    if (state == State::Earned) {
        countdown->text = REWARD_EARNED;
        hint->text = "Closing now keeps the reward";
        countdown->color = B::ACCENT_COLOR;
        progress->color = B::ACCENT_COLOR;
        progress->SetFillAmount(1.0f);
        return;
    }
    // Held at 0 so an overdue frame cannot show a negative number or push the bar past full.
    const double left = std::max(0.0, Duration() - Elapsed());
    // Rounds up, so 3.8 s left reads 4. The tolerance keeps 4.0000000001 from reading 5 when
    // exactly four seconds remain.
    const int seconds = static_cast<int>(std::ceil(left - TIME_TOLERANCE));
    countdown->text = kind == ObrikAdKind::Rewarded ? fmt::format("Reward in {}", seconds)
                                                    : fmt::format("Closes in {}", seconds);
    countdown->color = B::COIN_COLOR;
    progress->color = B::COIN_COLOR;
    // The share of time gone by: 1.5 s into a 3 s interstitial leaves 1.5, and 1 - 1.5 / 3 fills
    // half the bar.
    progress->SetFillAmount(static_cast<float>(1.0 - left / Duration()));
}

void ObrikAdOverlay::Finish(bool earned) {
    // Idle comes first and the callback last, so a Present made from inside the callback is
    // accepted and takes fresh holds after these are released.
    state = State::Idle;
    if (card) card->Object().SetActive(false);
    if (holdingGameTime) {
        holdingGameTime = false;
        GetEngine().GetClock().ReleaseGameTime();
    }
    if (holdingKeys) {
        holdingKeys = false;
        if (auto* keys = GetEngine().GetSystem<engine::Keyboard>()) keys->ReleaseKeys();
    }
    // Taken out first: the answer may open the next ad on this overlay.
    std::function<void(bool)> answer = std::exchange(closed, nullptr);
    if (answer) answer(earned);
}

} // namespace game
