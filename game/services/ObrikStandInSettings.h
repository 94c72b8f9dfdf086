// How the local publisher SDK stand-in behaves. A plain record: the command line fills it (each field names
// its flag), tests set fields directly. The defaults are those of a plain desktop run.
#pragma once

#include <optional>
#include <string>

namespace game {

struct ObrikStandInSettings {
    // --ads available|unavailable: a rewarded or interstitial ad is ready whenever one is asked for.
    bool adsAvailable = true;
    // --ad-outcome earned|declined: a shown rewarded ad pays out (headless: the answer without a presenter).
    bool rewardEarned = true;
    // --sdk-init-delay SECONDS: real time from init until the SDK reports initialised, on the clock the
    // stand-in is given (virtual when headless). Negative: it never does.
    double initDelay = 0.5;
    // --config FILE: JSON object of remote keys laid over the configuration defaults; empty: defaults only.
    std::string configFile;
    // --consent-dialog: the loading scene shows the SDK's consent dialog and waits for it to close.
    bool consentDialog = false;
    // --rate-prompt yes|no: the answer of showCustomRateAppPopup.
    bool ratePrompt = false;
    // --gdpr yes|no|unknown: the answer of isGdprApplicable; empty: not yet determined.
    std::optional<bool> gdprApplicable;
    // --save-dir DIR: folder of the tracking log ("tracking.jsonl", one JSON object per line); empty: the
    // events are only logged.
    std::string saveDir;
    // The premium state (no banner). No flag; for tests.
    bool premium = false;
};

} // namespace game
