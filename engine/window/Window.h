// The desktop or phone window with its GL context, and the queue of platform events the main loop reads.
// The window owns SDL's video subsystem and the context: GL 3.3 core on desktop, GLES 3.0 when asked for
// (phones). The view fills the drawable while its shape lies between the narrowest and the widest aspect
// allowed; outside that range (a landscape desktop window) it is the largest rectangle of the nearest
// allowed shape, centred, and the renderer fills the bars around it with its backdrop. Peers: the Renderer
// presents through Swap(); the app polls events and hands fingers and keys to the input layer.
#pragma once

#include "engine/window/WindowEvent.h"

#include <deque>
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowSettings {
    std::string title = "River Sweep";
    int width = 720; // screen coordinates; the drawable may be larger on high-DPI screens
    int height = 1280;
    bool resizable = true;
    bool highDpi = true;
    bool gles = false; // GLES 3.0 instead of GL 3.3 core
    bool vsync = true; // asked for; some drivers (GLX under Xvfb) refuse, which is harmless
    bool hidden = false;
    // The mouse's left button becomes finger 0 (desktop): gameplay reads fingers only.
    bool mouseAsFinger = true;
    // Width over height the view may take: a drawable between them is filled edge to edge, one outside is
    // boxed to the nearer bound. A bound of 0 or less leaves that side open.
    float minAspect = 9.0f / 22.0f;
    float maxAspect = 3.0f / 4.0f;
};

// A rectangle in pixels. For the GL viewport the origin is the bottom left of the drawable.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Window {
public:
    // Opens the window and makes its context current. On failure logs why and returns null.
    static std::unique_ptr<Window> Create(const WindowSettings& settings);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Next event of the queue, reading SDL's events first when the queue is empty. False when none is left.
    bool PollEvent(WindowEvent& out);
    // Moves every pending SDL event into the queue.
    void PumpEvents();

    // Shows the frame drawn since the last swap.
    void Swap();
    void MakeCurrent();
    // Drops the GL context and makes a new one, current, as a phone may hand the app back a fresh context
    // when it returns: every GL object of the old context is gone with it (Renderer::ContextReplaced makes
    // them again). False, with no context at all, when the new one cannot be made.
    bool RecreateContext();

    glm::ivec2 Size() const { return size; }
    glm::ivec2 DrawableSize() const { return drawableSize; }
    // The view in drawable pixels (GL viewport, origin bottom left).
    PixelRect View() const { return Fit(drawableSize, settings.minAspect, settings.maxAspect); }
    // A window position normalised 0..1 from the top left, normalised to the view instead.
    glm::vec2 WindowToView(glm::vec2 windowNormalized) const;

    bool IsGles() const { return settings.gles; }
    bool VsyncActive() const { return vsyncActive; }
    bool IsPaused() const { return !focused || minimized || background; }
    bool QuitRequested() const { return quitRequested; }
    const std::string& GlVersion() const { return glVersion; }
    const std::string& GlRenderer() const { return glRenderer; }
    const WindowSettings& Settings() const { return settings; }
    SDL_Window* Handle() const { return window; }

    // The largest rectangle of width/height `aspect` centred in `area`; the whole area when aspect <= 0.
    static PixelRect Letterbox(glm::ivec2 area, float aspect);
    // The whole area when its aspect lies in [minAspect, maxAspect], else the letterbox of the nearer bound.
    static PixelRect Fit(glm::ivec2 area, float minAspect, float maxAspect);

private:
    explicit Window(const WindowSettings& settings) : settings(settings) {}
    void Translate(const SDL_Event& event);
    void RefreshSizes();
    // The context of the settings, current, with the swap interval set; false (logged) when none is made.
    bool CreateContext();
    void UpdatePause(bool wasPaused);
    void FillPointer(WindowEvent& event, float windowX, float windowY) const;

    WindowSettings settings;
    SDL_Window* window = nullptr;
    void* context = nullptr; // SDL_GLContext
    bool videoStarted = false;
    std::deque<WindowEvent> queue;
    glm::ivec2 size{0};
    glm::ivec2 drawableSize{0};
    bool vsyncActive = false;
    bool focused = true; // assumed until told otherwise: offscreen drivers never report focus
    bool minimized = false;
    bool background = false;
    bool quitRequested = false;
    std::string glVersion;
    std::string glRenderer;
};

} // namespace engine
