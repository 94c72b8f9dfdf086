/*
 * Plays the publisher SDK locally from a settings record: start-up delay, configuration, ads,
 * consent and event tracking. Init comes first, and IsInitialized then turns true by being polled
 * against the clock. Ad requests pass through ShowAd, which puts every outcome in the `pending`
 * queue; Update empties it, so without regular Update calls no callback arrives and `adShowing`
 * stays set. Tracking is independent of that queue and writes at once.
 */
#include "game/services/ObrikStandIn.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>

namespace game {
namespace {

// Keeps the virtual clock's binary rounding from making a delay of whole frames take one frame longer.
constexpr double TIME_TOLERANCE = 1e-9;

const char* KindName(ObrikAdKind kind) {
    return kind == ObrikAdKind::Rewarded ? "showRewarded" : "showInterstitial";
}

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

} // namespace

ObrikStandIn::ObrikStandIn(ObrikStandInSettings settings, const engine::Clock* clock)
    : settings(std::move(settings)), clock(clock) {}

// Without a clock the time is a constant 0, which is also what tracking events are then stamped
// with.
double ObrikStandIn::Now() const {
    return clock ? clock->RealTimeExact() : 0.0;
}

void ObrikStandIn::Init(const ObrikConfig& withConfig) {
    if (started) {
        engine::Log::Warning("[Obrik] init called again; the SDK is already started");
        return;
    }
    started = true;
    startTime = Now();
    withConfig.CheckKeys();
    // The record is reset in place, so references from GameConfig() stay valid, but changes made
    // through them before Init are lost.
    gameConfig = ObrikGameConfig{};
    if (!settings.configFile.empty() && gameConfig.OverlayFromFile(settings.configFile))
        engine::Log::Info(fmt::format("[Obrik] gameConfig overlaid from {}", settings.configFile));
    if (settings.initDelay < 0.0)
        engine::Log::Info("[Obrik] init: the SDK will never report initialised (negative delay)");
    else if (!clock)
        engine::Log::Info("[Obrik] init: reports initialised at once (no clock)");
    else
        engine::Log::Info(
            fmt::format("[Obrik] init: reports initialised after {:.2f} s", settings.initDelay));
}

// The state is worked out on demand: with a start at 2.0 s and a delay of 0.5 s, the first call at
// 2.5 s or later logs the line and latches `initialized`. After that neither the clock nor its
// removal can turn it back.
bool ObrikStandIn::IsInitialized() {
    if (initialized) return true;
    if (!started || settings.initDelay < 0.0) return false;
    // Without a clock no time can pass, so the delay counts as elapsed.
    if (clock && Now() - startTime + TIME_TOLERANCE < settings.initDelay) return false;
    initialized = true;
    engine::Log::Info("[Obrik] initialised");
    return true;
}

bool ObrikStandIn::IsPremium() {
    engine::Log::Info(fmt::format("[Obrik] isPremium -> {}", YesNo(settings.premium)));
    return settings.premium;
}

void ObrikStandIn::ShowBanner() {
    bannerShown = true;
    engine::Log::Info("[Obrik] showBanner");
}

bool ObrikStandIn::IsRewardedAvailable(const std::string& place) {
    // An ad counts as showing until its queued result has run, so this is still false between the
    // ad's closing and the next Update.
    const bool available = settings.adsAvailable && !adShowing;
    engine::Log::Info(fmt::format("[Obrik] isRewardedAvailable {} -> {}", place, available));
    return available;
}

void ObrikStandIn::Defer(std::function<void()> call) {
    pending.push_back(std::move(call));
}

// Every path hands `done` to Defer instead of calling it. Refused requests queue false and leave
// `adShowing` alone, since it may belong to another ad. With a presenter, the result is queued
// only once the presenter calls back.
void ObrikStandIn::ShowAd(ObrikAdKind kind, const std::string& place, std::function<void(bool)> done) {
    const char* name = KindName(kind);
    if (adShowing) {
        engine::Log::Info(fmt::format("[Obrik] {} {} -> declined (an ad is already showing)", name, place));
        Defer([done = std::move(done)] { done(false); });
        return;
    }
    if (!settings.adsAvailable) {
        engine::Log::Info(fmt::format("[Obrik] {} {} -> unavailable", name, place));
        Defer([done = std::move(done)] { done(false); });
        return;
    }
    adShowing = true;
    if (!presenter) {
        const bool earned = kind == ObrikAdKind::Rewarded ? settings.rewardEarned : true;
        engine::Log::Info(
            fmt::format("[Obrik] {} {} -> {}", name, place,
                        kind == ObrikAdKind::Rewarded ? (earned ? "earned" : "declined") : "shown"));
        Defer([this, earned, done = std::move(done)] {
            adShowing = false;
            done(earned);
        });
        return;
    }
    engine::Log::Info(fmt::format("[Obrik] {} {} -> presenting", name, place));
    // The presenter may call back more than once, at once, or after the stand-in is gone; only the first
    // call of a live stand-in counts, and its result still waits for the main loop.
    auto fired = std::make_shared<bool>(false);
    // A weak pointer, because a shared one held by the presenter's callback would itself keep
    // `lifetime` from expiring.
    std::weak_ptr<int> alive = lifetime;
    presenter->Present(
        kind, place, [this, alive, fired, kind, name, place, done = std::move(done)](bool earned) {
            // This test must precede any use of `this`, which may dangle by now. `fired` lives on
            // the heap, so copies of the callback share it.
            if (alive.expired() || *fired) return;
            *fired = true;
            // An interstitial has nothing to earn and always gives false; ShowInterstitial drops
            // the value.
            const bool result = kind == ObrikAdKind::Rewarded && earned;
            engine::Log::Info(
                fmt::format("[Obrik] {} {} -> {}", name, place,
                            kind == ObrikAdKind::Rewarded ? (result ? "earned" : "declined") : "closed"));
            Defer([this, result, done] {
                adShowing = false;
                done(result);
            });
        });
}

void ObrikStandIn::ShowRewarded(const std::string& place, std::function<void(bool)> callback) {
    ShowAd(ObrikAdKind::Rewarded, place, [callback = std::move(callback)](bool earned) {
        // Calling an empty std::function throws, so a caller without interest in the result may
        // pass an empty one.
        if (callback) callback(earned);
    });
}

bool ObrikStandIn::ShowInterstitial(const std::string& place, std::function<void()> callback) {
    // Must be worked out before ShowAd, which sets `adShowing` and would make the answer false for
    // an ad that is in fact shown.
    const bool shown = settings.adsAvailable && !adShowing;
    // The callback comes once either way, so a caller waiting on it never waits forever.
    ShowAd(ObrikAdKind::Interstitial, place, [callback = std::move(callback)](bool) {
        if (callback) callback();
    });
    return shown;
}

bool ObrikStandIn::ShowCustomRateAppPopup() {
    engine::Log::Info(fmt::format("[Obrik] showCustomRateAppPopup -> {}", YesNo(settings.ratePrompt)));
    return settings.ratePrompt;
}

std::optional<bool> ObrikStandIn::IsGdprApplicable() {
    engine::Log::Info(fmt::format("[Obrik] isGdprApplicable -> {}",
                                  settings.gdprApplicable ? YesNo(*settings.gdprApplicable) : "unknown"));
    return settings.gdprApplicable;
}

// The state changes before the event is raised, so a listener already sees the consent as
// withdrawn and unanswered. An undetermined GDPR setting counts as not applicable and raises
// nothing.
void ObrikStandIn::RevokeGdprConsent() {
    consentRevoked = true;
    consentAnswer.reset();
    const bool applies = settings.gdprApplicable.value_or(false);
    engine::Log::Info(applies ? "[Obrik] revokeGdprConsent: consent withdrawn; asking again"
                              : "[Obrik] revokeGdprConsent: consent withdrawn");
    if (applies) OnConsentDialogRequested.Raise();
}

void ObrikStandIn::AnswerConsent(bool accepted) {
    consentAnswer = accepted;
    // Declining records the answer but leaves an earlier withdrawal standing; only accepting
    // clears it.
    if (accepted) consentRevoked = false;
    engine::Log::Info(accepted ? "[Obrik] consent accepted" : "[Obrik] consent declined");
}

void ObrikStandIn::TrackLevelStarted(int level) {
    Track("level_started", {{"level", level}});
}

void ObrikStandIn::TrackLevelCompleted(int level, int score) {
    Track("level_completed", {{"level", level}, {"score", score}});
}

void ObrikStandIn::TrackLevelFailed(int level, int score) {
    Track("level_failed", {{"level", level}, {"score", score}});
}

void ObrikStandIn::TrackEvent(const std::string& eventName, int eventParam) {
    Track(eventName, {{"value", eventParam}});
}

std::filesystem::path ObrikStandIn::TrackingFile() const {
    if (settings.saveDir.empty()) return {};
    return std::filesystem::path(settings.saveDir) / "tracking.jsonl";
}

void ObrikStandIn::Track(const std::string& eventName,
                         std::initializer_list<std::pair<const char*, int>> params) {
    // The ordered type keeps insertion order, so a line reads like
    // {"event":"level_started","params":{"level":3},"realTime":1.235}, here for a clock at 1.23456
    // s.
    nlohmann::ordered_json line;
    line["event"] = eventName;
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        line["params"][key] = value;
    // Milliseconds are plenty, and they keep the file free of binary rounding noise.
    line["realTime"] = std::round(Now() * 1000.0) / 1000.0;
    const std::string text = line.dump();
    engine::Log::Info("[Obrik] track " + text);

    const std::filesystem::path file = TrackingFile();
    if (file.empty() || trackingFailed) return;
    std::error_code ignored;
    // The error can be ignored because opening the file then fails too, and that is reported
    // below.
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Opened per event and in append mode, so lines from earlier runs remain. Binary mode keeps
    // the line end a single '\n' on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (out) out << text << '\n';
    // The line is buffered: a full disk only shows when the file is closed.
    out.close();
    // One test covers a failed open, write or close, as the stream keeps its error state.
    if (!out) {
        // Once is enough: the events are still in the log.
        trackingFailed = true;
        engine::Log::Error(fmt::format("{}: cannot append tracking events; they are only logged from now on",
                                       file.string()));
    }
}

void ObrikStandIn::Update() {
    if (pending.empty()) return;
    std::deque<std::function<void()>> due;
    due.swap(pending);
    // A callback may reset the SDK (tests do); the rest of the batch then belongs to nobody.
    const std::weak_ptr<int> alive = lifetime;
    for (auto& call : due) {
        if (alive.expired()) return;
        // A throwing callback is logged and the remaining ones still run.
        try {
            call();
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("[Obrik] an ad callback failed: {}", e.what()));
        } catch (...) {
            engine::Log::Error("[Obrik] an ad callback failed: unknown exception");
        }
    }
}

} // namespace game
