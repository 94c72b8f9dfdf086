/*
 * Turns the program's arguments into LaunchOptions, or into an exit code when the program should
 * end instead. CLI11 writes plain options straight into the result; those needing a stricter check
 * or a conversion go into local variables first. After parsing, the version request is answered,
 * then the local values are checked and converted. The exit code is set only on paths that end the
 * run: help, a parse error, the version or a refused value.
 */
#include "game/startup/CommandLine.h"

#include "game/core/BuildInfo.h"
#include "game/services/ObrikApp.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <fmt/format.h>
#include <iostream>
#include <string_view>
#include <system_error>

namespace game {

namespace {

// A whole number of zero or more and nothing else, within `out`'s type.
template <typename Number> bool ParseWhole(std::string_view text, Number& out) {
    // std::from_chars accepts a minus sign for signed types, so the first character must be a
    // digit.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    // Stopping before the end means trailing text: "12x" stops at the x and is refused, although
    // `out` is then already 12. A number too large for the type is reported through `error`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Two whole numbers joined by `separator` and nothing else: no sign, no blank, no trailing text, each
// within an int.
bool ParsePair(const std::string& text, char separator, int& first, int& second) {
    // Splits at the first separator: "720x1280" gives 720 and 1280, while "1x2x3" leaves "2x3" for
    // the second number and is refused. `first` may already be changed when the second half fails,
    // so callers must not use either value after false.
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    const std::string_view all(text);
    return ParseWhole(all.substr(0, at), first) && ParseWhole(all.substr(at + 1), second);
}

} // namespace

// Ends with a line break of its own, so Parse prints it as it is. An empty build type is shown as
// "default".
std::string CommandLine::VersionText() {
    return fmt::format("riversweep {}\nbuild type: {}\npublisher app key: {}\ndeveloper tools: {}\n",
                       BuildInfo::Version(),
                       BuildInfo::BuildType().empty() ? "default" : BuildInfo::BuildType(),
                       BuildInfo::AndroidAppKey(), BuildInfo::DeveloperTools() ? "on" : "off");
}

CommandLineResult CommandLine::Parse(int argc, const char* const* argv) {
    CommandLineResult result;
    // A reference into the result, so what CLI11 stores through it is already in place when the
    // result is returned.
    LaunchOptions& o = result.options;
    CLI::App cli{"River Sweep: hold to drive the boat along the river, lift to coast.", "riversweep"};
    cli.get_formatter()->column_width(34);

    bool version = false;
    // These start values are the defaults: capture_default_str copies them into the help text, so
    // they must be set before the options are added. They also pass through the checks below like
    // typed values, so a new default has to satisfy them.
    std::string window = "720x1280";
    std::string ads = "available";
    std::string adOutcome = "earned";
    std::string ratePrompt = "no";
    std::string gdpr = "unknown";
    std::string safeArea = "0,0";
    unsigned seed = 0;

    cli.add_flag("--version", version, "Print the version and build settings");
    cli.add_flag("--headless", o.headless, "No window, GPU or audio device; virtual 60 Hz clock");
    cli.add_option("--window", window, "Window size WxH")->capture_default_str();
    cli.add_flag("--gles", o.gles, "Render through a GLES 3.0 context, as phones do, instead of GL 3.3 core");
    // Held as text so that ParseWhole decides what counts as a number, and a refused value gets
    // the message written below.
    std::string frames = "0";
    std::string levels = "0";
    cli.add_option("--frames", frames, "Quit after N frames (0: run until quit)")->capture_default_str();
    cli.add_option("--save-dir", o.saveDir,
                   "Folder of the preference file, tracking log and screenshots (default: per-user folder)");
    cli.add_option("--config", o.configFile,
                   "Remote game configuration override (JSON object of remote keys)");
    // The option is kept so that the end of Parse can tell whether --seed was given at all.
    auto* seedOption = cli.add_option("--seed", seed, "Seed of every random draw, for reproducible runs");
    cli.add_option("--ads", ads, "Rewarded and interstitial ads: available|unavailable")
        ->check(CLI::IsMember({"available", "unavailable"}))
        ->capture_default_str();
    cli.add_option("--ad-outcome", adOutcome, "Outcome of a rewarded ad: earned|declined")
        ->check(CLI::IsMember({"earned", "declined"}))
        ->capture_default_str();
    // The default shown in the help is whatever LaunchOptions gives this field, so changing it
    // there changes the help too.
    cli.add_option("--sdk-init-delay", o.sdkInitDelay,
                   "Seconds before the publisher services report initialised (negative: never)")
        ->capture_default_str();
    cli.add_flag("--consent-dialog", o.consentDialog, "Show the consent dialog in the loading scene");
    cli.add_option("--rate-prompt", ratePrompt, "Whether the services ask for the rate screen: yes|no")
        ->check(CLI::IsMember({"yes", "no"}))
        ->capture_default_str();
    cli.add_option("--gdpr", gdpr, "Consent applicability: yes|no|unknown")
        ->check(CLI::IsMember({"yes", "no", "unknown"}))
        ->capture_default_str();
    cli.add_option("--safe-area", safeArea, "Simulated safe-area insets TOP,BOTTOM in pixels")
        ->capture_default_str();
    cli.add_option("--screenshot", o.screenshotFile, "Write a PNG of the frame given by --frames");
    cli.add_option("--data-dir", o.dataDir,
                   "Folder of the levels and tuning files (default: beside the executable, else the source "
                   "tree's data folder)");
    cli.add_flag("--autoplay", o.autoplay, "The bot plays, printing one line per level and a total");
    cli.add_option("--levels", levels, "With --autoplay: quit after N finished or lost levels (0: no limit)")
        ->capture_default_str();
    cli.add_option("--autoplay-policy", o.autoplayPolicy,
                   "With --autoplay: 'obstacles' waits for the obstacles ahead; 'hold' drives straight on "
                   "and crashes into them, for the game-over screen and the continues")
        ->check(CLI::IsMember({"obstacles", "hold"}))
        ->capture_default_str();
    cli.add_flag("--autoplay-shop", o.autoplayShop,
                 "With --autoplay: the bot buys a random unlock on the customize screen whenever it can "
                 "afford one, and its total adds the unlocks and prices");
    cli.add_option("--new-context-at", o.newContextAt,
                   "Developer aid: before frame N drop the GL context and carry on in a new one, as a phone "
                   "may hand back on return (0: never)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    // No default is shown: without this option the placement keeps its value from LaunchOptions.
    // The accepted names are the ObrikApp constants, so a placement added there must be listed
    // here before it can be requested.
    cli.add_option("--show-ad", o.showAdPlace,
                   "Developer aid: request the ad of this placement as the game scene opens")
        ->check(CLI::IsMember({ObrikApp::AD_INTERSTITIAL_LEVEL_COMPLETED,
                               ObrikApp::AD_INTERSTITIAL_LEVEL_FAILED, ObrikApp::AD_VIDEO_REVIVE_1,
                               ObrikApp::AD_VIDEO_REVIVE_2, ObrikApp::AD_VIDEO_REVIVE_3,
                               ObrikApp::AD_VIDEO_WIN_COIN_MULTIPLY, ObrikApp::AD_VIDEO_GET_MAPS_1}));
    cli.add_option("--record", o.recordFile, "Record finger input with frame numbers to FILE (JSON lines)");
    cli.add_option("--replay", o.replayFile, "Play back finger input recorded with --record");
    cli.footer(
        "Environment: ALSOFT_DRIVERS=null runs audio silently; SDL_VIDEODRIVER=offscreen renders with no X "
        "server.");

    try {
        // CLI11 also throws for --help. cli.exit prints the help or the error and returns the
        // matching code, 0 for help.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        result.exitCode = cli.exit(e);
        return result;
    }
    // Answered before the checks below, so "--version --window 1x1" still prints the version. An
    // unknown option beside it has already failed in the parser.
    if (version) {
        std::cout << VersionText();
        result.exitCode = 0;
        return result;
    }

    // Captures the result by reference and returns a copy with exit code 2. Its options may be
    // only partly filled in by then.
    auto fail = [&](const std::string& message) {
        std::cerr << message << "\n";
        result.exitCode = 2;
        return result;
    };
    // The parse comes first in the condition, so the sizes are compared only once both are set.
    // "64x16384" is accepted, "63x1280" is not.
    if (!ParsePair(window, 'x', o.windowWidth, o.windowHeight) || o.windowWidth < 64 || o.windowHeight < 64 ||
        o.windowWidth > 16384 || o.windowHeight > 16384)
        return fail("--window: expected WxH with both sides between 64 and 16384, got '" + window + "'");
    // "40,20" means 40 pixels at the top and 20 at the bottom. A blank after the comma is refused,
    // since ParseWhole wants a digit first.
    if (!ParsePair(safeArea, ',', o.safeAreaTop, o.safeAreaBottom) || o.safeAreaTop < 0 ||
        o.safeAreaBottom < 0)
        return fail("--safe-area: expected TOP,BOTTOM in pixels, got '" + safeArea + "'");
    if (!ParseWhole(frames, o.frames))
        return fail("--frames: expected a whole number of zero or more, got '" + frames + "'");
    if (!ParseWhole(levels, o.levels))
        return fail("--levels: expected a whole number of zero or more, got '" + levels + "'");
    // The test for an empty name lets through a run that neither records nor replays, where both
    // names may be empty and so equal.
    if (!o.recordFile.empty() && o.recordFile == o.replayFile)
        return fail("--record and --replay name the same file; the recording would overwrite the replay");
    // Set only when the option was given, so "--seed 0" is a real seed and differs from no seed.
    if (*seedOption) o.seed = seed;
    // The parser has already limited these texts to their listed words, so one comparison settles
    // each of them.
    o.adsAvailable = ads == "available";
    o.adOutcomeEarned = adOutcome == "earned";
    o.ratePrompt = ratePrompt == "yes";
    // For "unknown" the field is left untouched, which keeps that case apart from a plain yes or
    // no.
    if (gdpr != "unknown") o.gdprApplicable = gdpr == "yes";
    return result;
}

} // namespace game
