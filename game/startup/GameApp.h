// The application around the engine: builds the engine with the systems the game uses, binds the static
// services (preference store, publisher services), registers the scenes (the game scene with the developer
// aids of DeveloperTools on top) and runs the frame loop headless or in a window until the frame limit or a
// quit.
#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Prefs.h"
#include "game/core/LaunchOptions.h"
#include "game/startup/StartupTimeline.h"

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
    // `started` is when the process began its work (main's entry), the origin of the start-up timings.
    explicit GameApp(LaunchOptions options,
                     StartupTimeline::Clock::time_point started = StartupTimeline::Clock::now());
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Exit status of a run that ended with progress it could not save.
    static constexpr int EXIT_UNSAVED = 3;
    // Exit status of a start refused because another game holds the save folder.
    static constexpr int EXIT_FOLDER_IN_USE = 4;
    // Exit status of a run whose game scene had no level to play (missing or broken level lists).
    static constexpr int EXIT_NO_LEVEL = 5;
    // Exit status of a windowed --screenshot run whose picture was not written.
    static constexpr int EXIT_NO_SCREENSHOT = 6;

    // Opens the loading scene. Returns false when start-up cannot go on (logged).
    bool Start();
    // Runs frames until the frame limit of the options or a quit; returns the process exit code: 0, or
    // EXIT_UNSAVED when changes of this run could not be saved, EXIT_NO_LEVEL when the game scene had no
    // level to play (both logged as errors).
    int Run();
    // One frame (tests step the game with this).
    void Frame();

    const StartupTimeline& Timeline() const { return timeline; }

    engine::Engine& GetEngine() { return *engine; }
    engine::Prefs& GetPrefs() { return prefs; }
    const LaunchOptions& Options() const { return options; }
    const std::filesystem::path& SaveDir() const { return saveDir; }

    static std::filesystem::path DefaultSaveDir();
    // The exit status a failed Start() means.
    int StartFailureStatus() const { return folderInUse ? EXIT_FOLDER_IN_USE : 1; }

private:
    void InstallSystems();
    void BindServices();
    void RegisterScenes();
    // --show-ad: requests the ad as the game scene opens, so its look can be checked without playing.
    void PreviewAdOnGameScene();
    // Logs the start-up timings once the loading scene's first frame is done (presented, in a window).
    void NoteFirstFrame();

    LaunchOptions options;
    StartupTimeline timeline;
    bool firstFrameNoted = false;
    std::filesystem::path saveDir;
    // One game per save folder: two would each overwrite the other's progress.
    engine::FolderLock saveDirLock;
    bool folderInUse = false;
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
