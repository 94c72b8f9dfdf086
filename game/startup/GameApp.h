// The application around the engine: builds the engine with the systems the game uses, binds the static
// services (preference store, publisher services), registers the scenes (the game scene with the developer
// aids of DeveloperTools on top) and runs the frame loop headless or in a window until the frame limit or a
// quit.
#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "game/core/LaunchOptions.h"

#include <filesystem>
#include <memory>

namespace engine {
class Renderer;
class Window;
class WindowInput;
} // namespace engine

namespace game {

class GameApp {
public:
    explicit GameApp(LaunchOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Opens the loading scene. Returns false when start-up cannot go on (logged).
    bool Start();
    // Runs frames until the frame limit of the options or a quit; returns the process exit code.
    int Run();
    // One frame (tests step the game with this).
    void Frame();

    engine::Engine& GetEngine() { return *engine; }
    engine::Prefs& GetPrefs() { return prefs; }
    const LaunchOptions& Options() const { return options; }
    const std::filesystem::path& SaveDir() const { return saveDir; }

    static std::filesystem::path DefaultSaveDir();

private:
    void InstallSystems();
    void BindServices();
    void RegisterScenes();
    // --show-ad: requests the ad as the game scene opens, so its look can be checked without playing.
    void PreviewAdOnGameScene();

    LaunchOptions options;
    std::filesystem::path saveDir;
    void RunWindowed();
    // The window's context dropped and made again, and the renderer's GPU copies with it.
    void ReplaceContext();

    // Declared before the engine so they outlive it: the engine's shutdown flushes into the store and
    // releases GPU objects while the window's context still exists.
    engine::Prefs prefs;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> engine;
    engine::Renderer* renderer = nullptr;
    engine::WindowInput* windowInput = nullptr;
    engine::Subscription flushOnPause;
    engine::Subscription flushOnLowMemory;
    engine::Subscription adPreview;
};

} // namespace game
