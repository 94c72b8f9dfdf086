#include "game/startup/GameApp.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugGraph.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputReplay.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/DeviceSafeArea.h"
#include "engine/platform/PrefsFlusher.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/UserFolder.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIScreen.h"
#include "engine/uirender/UIFontMetrics.h"
#include "engine/uirender/UIRenderPass.h"
#include "engine/uirender/UIScreenFollower.h"
#include "engine/window/FrameTimer.h"
#include "engine/window/Window.h"
#include "engine/window/WindowInput.h"
#include "game/campaign/LevelController.h"
#include "game/core/DataFolder.h"
#include "game/core/StaticHelper.h"
#include "game/devtools/DeveloperTools.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikApp.h"
#include "game/services/ObrikStandIn.h"
#include "game/services/ObrikSystem.h"
#include "game/services/PersistentData.h"

#include <SDL.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

namespace game {

namespace {
constexpr const char* PREFS_FILE = "prefs.json";
// The shipped font's baked atlas, kept so later starts need not bake it again.
constexpr const char* FONT_ATLAS_FILE = "font-atlas.bin";
} // namespace

GameApp::GameApp(LaunchOptions launchOptions, StartupTimeline::Clock::time_point started)
    : options(std::move(launchOptions)), timeline(started) {}

GameApp::~GameApp() {
    if (engine) engine->Shutdown();
    engine.reset();
    StaticHelper::Clear();
    PersistentData::SetStore(nullptr);
    Obrik::Reset();
}

std::filesystem::path GameApp::DefaultSaveDir() {
    return engine::UserFolder::ForApp("riversweep", "riversweep");
}

bool GameApp::Start() {
    saveDir = options.saveDir.empty() ? DefaultSaveDir() : std::filesystem::path(options.saveDir);
    if (!saveDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(saveDir, error);
        if (error) {
            engine::Log::Error(
                fmt::format("Save folder {} cannot be created ({}); progress is kept in memory only.",
                            saveDir.string(), error.message()));
            saveDir.clear();
        }
    }
    if (!saveDir.empty()) {
        std::string why;
        if (!saveDirLock.Take(saveDir, why)) {
            folderInUse = true;
            engine::Log::Error(
                fmt::format("Save folder {} is in use: {}; this game does not start. Close the "
                            "other one or give another --save-dir.",
                            saveDir.string(), why));
            return false;
        }
        prefs.Load(saveDir / PREFS_FILE);
    }
    timeline.Mark("save folder");
    // The scenes put the save folder's files (screenshots) where the store is, default folder included.
    options.saveDir = saveDir.string();

    std::optional<engine::InputRecording> replay;
    if (!options.replayFile.empty()) {
        replay = engine::InputRecording::Read(options.replayFile);
        if (!replay) return false;
        // A replay is only the same run with the same random draws: take the recorded seed unless one is
        // given.
        const auto recordedSeed = replay->header.find("seed");
        if (recordedSeed != replay->header.end() && recordedSeed->is_number_unsigned()) {
            const auto seed = recordedSeed->get<unsigned>();
            if (!options.seed) {
                options.seed = seed;
                engine::Log::Info(fmt::format("[Startup] Replay seed {}", seed));
            } else if (*options.seed != seed) {
                engine::Log::Warning(fmt::format(
                    "--seed {} differs from the replay's seed {}; the run may differ", *options.seed, seed));
            }
        }
    }
    engine::Log::Info(fmt::format("[Startup] River Sweep starting ({}), saves in {}",
                                  options.headless ? "headless" : "windowed",
                                  saveDir.empty() ? std::string("memory") : saveDir.string()));
    options.dataDir = DataFolder::Resolve(options.dataDir).string();
    engine::Log::Info(fmt::format("[Startup] Data files from {}", options.dataDir));

    if (!options.headless) {
        engine::WindowSettings settings;
        settings.width = options.windowWidth;
        settings.height = options.windowHeight;
        settings.gles = options.gles;
        window = engine::Window::Create(settings);
        if (!window) {
            engine::Log::Error(
                "No window could be opened (see above); run with --headless, or under xvfb-run.");
            return false;
        }
        timeline.Mark("window");
    }
    // A screenshot run steps the virtual clock too, so the frame it captures is the same on every machine; so
    // do recording and replaying runs, so that a recording's frame numbers mean the same steps when replayed.
    engine = std::make_unique<engine::Engine>(options.headless || !options.screenshotFile.empty() ||
                                              !options.recordFile.empty() || !options.replayFile.empty());
    InstallSystems();
    if (replay) engine::InputReplay::Install(*engine, std::move(*replay));
    if (!options.recordFile.empty()) {
        nlohmann::json header = nlohmann::json::object();
        if (options.seed) header["seed"] = *options.seed;
        if (!engine::InputRecorder::Install(*engine, options.recordFile, header)) return false;
    }
    BindServices();
    RegisterScenes();
    if (!options.showAdPlace.empty()) PreviewAdOnGameScene();
    timeline.Mark("services");
    const bool loaded = engine->LoadSceneNow(LoadingScene::NAME);
    timeline.Mark("loading scene");
    return loaded;
}

void GameApp::InstallSystems() {
    // Order matters within a frame: platform events first, then input delivery, the publisher services'
    // callbacks, and rendering and saving last.
    if (window) {
        windowInput = &engine->AddSystem(std::make_unique<engine::WindowInput>(*window));
        flushOnPause = windowInput->OnPause.Subscribe([this] { prefs.Flush(); });
        flushOnLowMemory = windowInput->OnLowMemory.Subscribe([this] {
            engine::Log::Warning("[Lifecycle] The system is short of memory; the save is flushed now");
            prefs.Flush();
        });
    }
    engine::TouchInput::Install(*engine);
    engine::Keyboard::Install(*engine);
    engine::DeviceInfo::Install(*engine);
    // Headless runs have no system to hand an address to: it is logged instead.
    engine::UrlOpener::Install(*engine, window != nullptr);
    // The sound device opens as the second frame begins: nothing sounds in the loading scene's first frame,
    // which is on screen sooner without waiting for the driver.
    engine::AudioDevice& audio = engine::AudioDevice::Install(
        *engine, options.headless ? engine::AudioDevice::Output::None : engine::AudioDevice::Output::Default,
        true);
    // Nothing is heard from an app in the background; its sounds go on from where they were on return.
    if (windowInput) audio.Follow(windowInput->OnPause, windowInput->OnResume);
    timeline.Mark("audio");
    engine->AddSystem(std::make_unique<ObrikSystem>());
    engine::PhysicsWorld::Install(*engine);
    engine::DebugGraph::Install(*engine);
    engine::TweenManager& tweens = engine::TweenManager::Install(*engine);
    if (options.seed) tweens.SetRandomSeed(*options.seed);
    // The UI pass runs before rendering, and answers the touch input's question whether a finger landed on
    // the interface. The screen is the window's view, followed through every resize; the safe area comes
    // from --safe-area on a desktop.
    engine::PointerRouter& router = engine::PointerRouter::Install(*engine);
    engine::UIScreen& screen = router.Screen();
    engine::SafeAreaInsets device{static_cast<float>(options.safeAreaTop),
                                  static_cast<float>(options.safeAreaBottom), 0.0f, 0.0f};
    // A phone reports its own insets (a desktop reports none and keeps --safe-area's).
    if (const std::optional<engine::DeviceInsets> phone = engine::DeviceSafeArea::Read())
        device = {static_cast<float>(phone->top), static_cast<float>(phone->bottom),
                  static_cast<float>(phone->left), static_cast<float>(phone->right)};
    screen.SetSafeAreaInsets(device);
    std::unique_ptr<engine::Renderer> created =
        window ? engine::Renderer::CreateForWindow(*window)
               : engine::Renderer::CreateNull({options.windowWidth, options.windowHeight});
    timeline.Mark("renderer");
    if (window) {
        // The insets are the phone's; a view boxed inside the window keeps only what reaches past its bars.
        engine::UIScreenFollower::Install(*engine, *windowInput, screen, window->View())
            .SetDeviceInsets(device);
        // The canvas is drawn inside the renderer's frame, over the 3D view, with the shipped font; headless
        // runs keep the router's monospace stand-in, which measures the same on every machine.
        engine::UIRenderPass& pass = engine::UIRenderPass::Install(*engine, router, *created);
        const std::filesystem::path fontFile =
            std::filesystem::path(options.dataDir) / engine::UIFontMetrics::DEFAULT_FONT_FILE;
        // Without a save folder the atlas is baked on every start.
        const std::filesystem::path atlasCache =
            saveDir.empty() ? std::filesystem::path() : saveDir / FONT_ATLAS_FILE;
        if (auto font = engine::Font::Load(fontFile.string(), {}, engine::FileSource::Platform(), atlasCache))
            pass.Fonts().AddFont(engine::UIFontMetrics::DEFAULT_FONT_NAME, std::move(font));
        timeline.Mark("font");
    } else {
        screen.SetSize({static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
    }
    renderer = &engine->AddSystem(std::move(created));
    engine->AddSystem(std::make_unique<engine::PrefsFlusher>(prefs));
}

void GameApp::BindServices() {
    PersistentData::SetStore(&prefs);
    ObrikStandInSettings settings;
    settings.adsAvailable = options.adsAvailable;
    settings.rewardEarned = options.adOutcomeEarned;
    settings.initDelay = options.sdkInitDelay;
    settings.configFile = options.configFile;
    settings.consentDialog = options.consentDialog;
    settings.ratePrompt = options.ratePrompt;
    settings.gdprApplicable = options.gdprApplicable;
    settings.saveDir = saveDir.string();
    Obrik::Install(std::make_unique<ObrikStandIn>(settings, &engine->GetClock()));
    // The services start when the application has loaded, before the first scene's first frame.
    ObrikApp::init();
}

void GameApp::RegisterScenes() {
    const LaunchOptions& launch = options;
    engine->RegisterScene(LoadingScene::NAME, [&launch](engine::Scene& scene) {
        LoadingScene::Build(scene, launch);
        DeveloperTools::AttachToLoading(scene, launch);
    });
    engine->RegisterScene(GameScene::NAME, [&launch](engine::Scene& scene) {
        GameScene::Build(scene, launch);
        DeveloperTools::Attach(scene, launch);
    });
}

void GameApp::PreviewAdOnGameScene() {
    adPreview = engine->OnSceneLoaded.Subscribe([this](engine::Scene& scene) {
        if (scene.Name() != GameScene::NAME) return;
        const std::string place = options.showAdPlace;
        adPreview.Reset();
        const bool interstitial = place == ObrikApp::AD_INTERSTITIAL_LEVEL_COMPLETED ||
                                  place == ObrikApp::AD_INTERSTITIAL_LEVEL_FAILED;
        engine::Log::Info(fmt::format("[Startup] --show-ad: requesting {}", place));
        if (interstitial)
            Obrik::showInterstitial(place);
        else
            Obrik::showRewarded(place, [](bool) {});
    });
}

void GameApp::Frame() {
    engine->Frame();
    NoteFirstFrame();
}

void GameApp::NoteFirstFrame() {
    if (firstFrameNoted) return;
    firstFrameNoted = true;
    timeline.Mark("first frame");
    engine::Log::Info(fmt::format("[Startup] Loading scene's first frame {} after {}",
                                  window ? "presented" : "done", timeline.Summary()));
}

int GameApp::Run() {
    if (!engine && !Start()) return 1;
    if (window) {
        RunWindowed();
    } else {
        // Headless runs step a virtual clock as fast as they can.
        for (long long frame = 1; !engine->QuitRequested(); ++frame) {
            if (frame == options.frames && !options.screenshotFile.empty())
                renderer->RequestScreenshot(options.screenshotFile);
            Frame();
            if (options.frames > 0 && frame >= options.frames) break;
        }
    }
    engine::Log::Info(fmt::format("[Startup] Stopped after {} frames in scene '{}'",
                                  engine->GetClock().FrameCount(), engine->ActiveScene().Name()));
    // A game scene without a level has nothing to play; that is a failed run, not a quiet one.
    const bool noLevel = engine->ActiveScene().Name() == GameScene::NAME && StaticHelper::levelController &&
                         !StaticHelper::levelController->currentLevel;
    engine->Shutdown();
    prefs.Flush();
    if (!prefs.File().empty() && prefs.IsDirty()) {
        engine::Log::Error(
            fmt::format("Progress of this run was not saved: the preference store {} could not "
                        "be written (see above)",
                        prefs.File().string()));
        return EXIT_UNSAVED;
    }
    if (window && !options.screenshotFile.empty()) {
        std::error_code missing;
        if (!std::filesystem::is_regular_file(options.screenshotFile, missing)) {
            engine::Log::Error(
                fmt::format("--screenshot {}: no picture was written (see above)", options.screenshotFile));
            return EXIT_NO_SCREENSHOT;
        }
    }
    if (noLevel) {
        engine::Log::Error(
            fmt::format("No level could be played: the level lists in {} are missing or hold no "
                        "playable level (see above)",
                        options.dataDir));
        return EXIT_NO_LEVEL;
    }
    return 0;
}

void GameApp::ReplaceContext() {
    engine::Log::Info("[Lifecycle] The GL context is replaced; every GPU resource is made again");
    if (!window->RecreateContext()) {
        engine::Log::Error("[Lifecycle] No new GL context could be made; the game quits");
        engine->Quit();
        return;
    }
    renderer->ContextReplaced();
}

void GameApp::RunWindowed() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    engine::FrameTimer timer;
    for (long long frame = 1; !engine->QuitRequested();) {
        if (windowInput->Paused()) {
            // Paused in the background: no game time passes and nothing is drawn until the window returns.
            SDL_Delay(50);
            windowInput->Poll(*engine);
            timer.Restart();
            continue;
        }
        if (frame == options.newContextAt) ReplaceContext();
        if (frame == options.frames && !options.screenshotFile.empty())
            renderer->RequestScreenshot(options.screenshotFile);
        const Uint64 now = SDL_GetPerformanceCounter();
        engine->Frame(timer.Lap());
        NoteFirstFrame();
        if (options.frames > 0 && frame >= options.frames) break;
        ++frame;
        // Hold the target frame rate ourselves: some drivers refuse vsync and some never throttle the swap.
        // With a working vsync the swap has already used the frame's time and nothing is slept.
        const int fps = engine->GetClock().TargetFrameRate();
        const double budget = fps > 0 ? 1.0 / fps : 0.0;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent + 0.001 < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
}

} // namespace game
