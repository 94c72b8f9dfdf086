/*
 * Owns the game's run from launch options to shutdown. Start() settles the save folder, loads the
 * preferences, creates the engine and then installs systems, binds services and registers scenes
 * before loading the first one. Run() steps frames until a quit or the frame limit, while Frame()
 * advances a single one for callers with their own loop. The preferences are a member that the
 * flusher system and PersistentData both use, so the destructor detaches them.
 */
#include "game/core/GameApp.h"

#include "engine/core/Log.h"
#include "engine/debug/DebugGraph.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PrefsFlusher.h"
#include "engine/platform/UserFolder.h"
#include "engine/tween/TweenManager.h"
#include "game/core/StaticHelper.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikApp.h"
#include "game/services/ObrikStandIn.h"
#include "game/services/ObrikSystem.h"
#include "game/services/PersistentData.h"

#include <fmt/format.h>
#include <system_error>

namespace game {

namespace {
constexpr const char* kPrefsFile = "prefs.json";
}

GameApp::GameApp(LaunchOptions launchOptions) : options(std::move(launchOptions)) {}

GameApp::~GameApp() {
    // The engine goes first, while the registry, the store and the services are still in place for
    // whatever runs during its teardown. PersistentData must then drop its pointer, because prefs
    // is destroyed as a member right after this body.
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
            // From here on an empty path stands for memory only: nothing is loaded, the log says
            // so, and the services are handed an empty folder too.
            saveDir.clear();
        }
    }
    if (!saveDir.empty()) prefs.Load(saveDir / kPrefsFile);
    engine::Log::Info(fmt::format("[Startup] River Sweep starting ({}), saves in {}",
                                  options.headless ? "headless" : "windowed",
                                  saveDir.empty() ? std::string("memory") : saveDir.string()));

    // The three steps below dereference the engine, and BindServices() also needs the final
    // saveDir. Scenes have to be registered before one can be loaded by name.
    engine = std::make_unique<engine::Engine>(options.headless);
    InstallSystems();
    BindServices();
    RegisterScenes();
    return engine->LoadSceneNow(LoadingScene::kName);
}

void GameApp::InstallSystems() {
    // Order matters within a frame: input first, then the publisher services' callbacks, saving last.
    engine::TouchInput::Install(*engine);
    engine::Keyboard::Install(*engine);
    engine->AddSystem(std::make_unique<ObrikSystem>());
    engine::PhysicsWorld::Install(*engine);
    engine::DebugGraph::Install(*engine);
    engine::TweenManager& tweens = engine::TweenManager::Install(*engine);
    // The test is whether a seed was given, not its value, so a seed of 0 counts.
    if (options.seed) tweens.SetRandomSeed(*options.seed);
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
    // The builders run later, at each scene load, and hold a reference to the options member
    // rather than a copy. This object must therefore outlive the engine's last scene load.
    const LaunchOptions& launch = options;
    engine->RegisterScene(LoadingScene::kName,
                          [&launch](engine::Scene& scene) { LoadingScene::Build(scene, launch); });
    engine->RegisterScene(GameScene::kName,
                          [&launch](engine::Scene& scene) { GameScene::Build(scene, launch); });
}

void GameApp::Frame() {
    // Start() must have run first, as it creates the engine.
    engine->Frame();
}

int GameApp::Run() {
    // A caller that has already called Start() keeps its engine; otherwise the game starts here,
    // and a failed start gives exit code 1.
    if (!engine && !Start()) return 1;
    // Headless runs step a virtual clock as fast as they can; a windowed loop comes with the window.
    for (long long frame = 0; !engine->QuitRequested(); ++frame) {
        // With frames = 3 the loop runs frames 0, 1 and 2 and stops when the counter reaches 3.
        // With 0 only a quit request ends it, which is checked before each frame.
        if (options.frames > 0 && frame >= options.frames) break;
        engine->Frame();
    }
    engine::Log::Info(fmt::format("[Startup] Stopped after {} frames in scene '{}'",
                                  engine->GetClock().FrameCount(), engine->ActiveScene().Name()));
    engine->Shutdown();
    return 0;
}

} // namespace game
