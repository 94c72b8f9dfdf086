/*
 * Opens an SDL window with a GL context and turns SDL's events into a queue of plain WindowEvents.
 * Create runs its steps in a fixed order (hints, subsystems, context attributes, window, context,
 * sizes), and the destructor undoes whatever part of that was reached. Reading goes from PollEvent
 * through PumpEvents to Translate, which also keeps the focus, minimised and background flags that
 * decide between Pause and Resume. Fit and Letterbox are pure geometry, used here to map pointer
 * positions into the view.
 */
#include "engine/window/Window.h"

#include "engine/core/Log.h"

#include "engine/gl/GlApi.h"

#include <SDL.h>
#include <cmath>
#include <fmt/format.h>

namespace engine {

namespace {

// Context attributes are SDL's global settings: they are set again before every context is made.
void SetContextAttributes(const WindowSettings& settings) {
    // Clears what an earlier call left behind: the GLES branch sets no context flags, so a
    // forward-compatible flag would otherwise carry over.
    SDL_GL_ResetAttributes();
    if (settings.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// Start and quit must name the same set, since SDL counts users per subsystem.
constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

} // namespace

// An area wider than the aspect keeps its height and gets bars at the sides; otherwise it keeps
// its width and gets them above and below. For example 1280x720 at 0.75 gives 540x720 at x 370,
// and 720x1280 gives 720x960 at y 160.
PixelRect Window::Letterbox(glm::ivec2 area, float aspect) {
    PixelRect r{0, 0, area.x, area.y};
    if (aspect <= 0.0f || area.x <= 0 || area.y <= 0) return r;
    const float areaAspect = static_cast<float>(area.x) / static_cast<float>(area.y);
    if (areaAspect > aspect) {
        r.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(area.y) * aspect)));
        r.x = (area.x - r.width) / 2;
    } else {
        r.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(area.x) / aspect)));
        r.y = (area.y - r.height) / 2;
    }
    return r;
}

// With the default bounds of 9/22 (about 0.41) and 0.75, 720x1280 (0.5625) is used whole, while
// 1280x720 (1.78) is cut to 540x720.
PixelRect Window::Fit(glm::ivec2 area, float minAspect, float maxAspect) {
    if (area.x <= 0 || area.y <= 0) return {0, 0, area.x, area.y};
    const float areaAspect = static_cast<float>(area.x) / static_cast<float>(area.y);
    if (maxAspect > 0.0f && areaAspect > maxAspect) return Letterbox(area, maxAspect);
    if (minAspect > 0.0f && areaAspect < minAspect) return Letterbox(area, minAspect);
    return {0, 0, area.x, area.y};
}

// The Window exists before anything is started, so each early return of null runs the destructor,
// which frees only the parts already made.
std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    std::unique_ptr<Window> w(new Window(settings));
    // Both hints are read when the video subsystem starts. The desktop mouse becomes finger 0; real touches
    // also arrive as mouse events marked SDL_TOUCH_MOUSEID, which Translate drops.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, settings.mouseAsFinger ? "1" : "0");
    // A phone's back button arrives as the back key (SDLK_AC_BACK) for the game to answer, instead of closing
    // the activity behind its back.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SUBSYSTEMS) != 0) {
        Log::Error(fmt::format("Window: SDL video could not start: {}", SDL_GetError()));
        return nullptr;
    }
    w->videoStarted = true;

    // Must come before SDL_CreateWindow, which picks the window's pixel format from the colour,
    // depth and double-buffer attributes.
    SetContextAttributes(settings);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 std::max(1, settings.width), std::max(1, settings.height), flags);
    if (!w->window) {
        Log::Error(fmt::format("Window: could not open a {}x{} window: {}", settings.width, settings.height,
                               SDL_GetError()));
        return nullptr;
    }
    if (!w->CreateContext()) return nullptr;
    // The system may grant another size than the one asked for, and until this first read both
    // sizes are 0 and the view is empty.
    w->RefreshSizes();
    Log::Info(fmt::format("Window: {}x{} (drawable {}x{}), {} on {}", w->size.x, w->size.y, w->drawableSize.x,
                          w->drawableSize.y, w->glVersion, w->glRenderer));
    return w;
}

// Undoes Create in reverse: the context needs the window and the window needs the video subsystem.
// Each part is tested, since a failed Create can stop between them.
Window::~Window() {
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) {
        SDL_QuitSubSystem(SUBSYSTEMS);
        // The last user of SDL also releases its global state (hints, the GL library).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

bool Window::CreateContext() {
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(fmt::format("Window: no {} context: {}", settings.gles ? "GLES 3.0" : "GL 3.3 core",
                               SDL_GetError()));
        return false;
    }
    SDL_GL_MakeCurrent(window, context);

    // Drivers hand back the highest compatible version, so compare numbers, never strings.
    const int version = gl::ContextVersion();
    const bool desktop = gl::IsDesktopContext();
    // The kind must match as well as the number: a desktop 4.6 context passes for GL 3.3 but is
    // turned down when GLES was asked for.
    const bool enough = settings.gles ? (!desktop && version >= 30) : (desktop && version >= 33);
    const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* rendererText = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    glVersion = versionText ? versionText : "";
    glRenderer = rendererText ? rendererText : "";
    if (!enough) {
        Log::Error(fmt::format("Window: the context is '{}', but {} is needed", glVersion,
                               settings.gles ? "GLES 3.0" : "GL 3.3 core"));
        return false;
    }

    // GLX under Xvfb refuses any swap interval; that only means swaps are not throttled.
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        Log::Info(fmt::format("Window: vsync unavailable ({})", SDL_GetError()));
    // Read back instead of copied from the settings, because a driver may refuse the request or
    // force its own interval.
    vsyncActive = SDL_GL_GetSwapInterval() != 0;
    return true;
}

// Keeps the window and replaces only the context. The old one is unbound and deleted before the
// new one is asked for, so the two never exist together. CreateContext also refreshes the version
// strings and applies the swap interval again.
bool Window::RecreateContext() {
    SDL_GL_MakeCurrent(window, nullptr);
    if (context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    context = nullptr;
    SetContextAttributes(settings);
    if (!CreateContext()) return false;
    Log::Info(fmt::format("Window: a new {} context on {}", glVersion, glRenderer));
    return true;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window);
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context));
}

// The window size is in screen coordinates and serves pointer positions; the drawable size is in
// pixels and serves GL. At a display scale of 2, a 720x1280 window can have a 1440x2560 drawable.
void Window::RefreshSizes() {
    SDL_GetWindowSize(window, &size.x, &size.y);
    SDL_GL_GetDrawableSize(window, &drawableSize.x, &drawableSize.y);
}

// Goes from window fractions to screen coordinates, then to fractions of the view. In a 1280x720
// window with the default bounds the view is 540 wide at x 370: 0.5 becomes (640 - 370) / 540 =
// 0.5, and 0.25 becomes (320 - 370) / 540, about -0.09, over the left bar. Nothing is clamped, so
// callers can tell a bar from the view.
glm::vec2 Window::WindowToView(glm::vec2 windowNormalized) const {
    // The view is centred, so the offset from the top equals the offset from the bottom (up to the odd
    // pixel, which is below the precision that matters for pointers).
    const PixelRect view = Fit(size, settings.minAspect, settings.maxAspect);
    if (view.width <= 0 || view.height <= 0) return windowNormalized;
    const float px = windowNormalized.x * static_cast<float>(size.x);
    const float py = windowNormalized.y * static_cast<float>(size.y);
    return {(px - static_cast<float>(view.x)) / static_cast<float>(view.width),
            (py - static_cast<float>(view.y)) / static_cast<float>(view.height)};
}

void Window::FillPointer(WindowEvent& event, float windowX, float windowY) const {
    event.x = windowX;
    event.y = windowY;
    const glm::vec2 v = WindowToView({windowX, windowY});
    event.viewX = v.x;
    event.viewY = v.y;
}

// SDL is read only once the queue has run dry, so order is kept across calls. The second test is
// needed because many SDL events translate to nothing; `out` is then left untouched.
bool Window::PollEvent(WindowEvent& out) {
    if (queue.empty()) PumpEvents();
    if (queue.empty()) return false;
    out = queue.front();
    queue.pop_front();
    return true;
}

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Translate(event);
}

// Queues an event only when the combined state flips, so reasons can overlap. If focus is lost and
// then the window is minimised, the first gives Pause and the second nothing more; Resume waits
// until both are undone. The caller must take wasPaused before it changes a flag.
void Window::UpdatePause(bool wasPaused) {
    if (wasPaused == IsPaused()) return;
    WindowEvent e;
    e.type = IsPaused() ? WindowEventType::Pause : WindowEventType::Resume;
    queue.push_back(e);
}

void Window::Translate(const SDL_Event& event) {
    WindowEvent e;
    const bool wasPaused = IsPaused();
    const float w = static_cast<float>(std::max(1, size.x));
    const float h = static_cast<float>(std::max(1, size.y));
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quitRequested = true;
        e.type = WindowEventType::Quit;
        queue.push_back(e);
        return;
    case SDL_APP_LOWMEMORY:
        e.type = WindowEventType::LowMemory;
        queue.push_back(e);
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        background = true;
        UpdatePause(wasPaused);
        return;
    case SDL_APP_DIDENTERFOREGROUND:
        background = false;
        UpdatePause(wasPaused);
        return;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != SDL_GetWindowID(window)) return;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused = false;
            e.type = WindowEventType::FocusLost;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused = true;
            e.type = WindowEventType::FocusGained;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized = true;
            e.type = WindowEventType::Minimized;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            minimized = false;
            e.type = WindowEventType::Restored;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // One event per change of any cause (user, system, DPI); SDL_WINDOWEVENT_RESIZED would double it.
            RefreshSizes();
            e.type = WindowEventType::Resized;
            e.width = size.x;
            e.height = size.y;
            break;
        default:
            return;
        }
        // The cause goes in before its effect: FocusLost is read before the Pause it brings.
        queue.push_back(e);
        UpdatePause(wasPaused);
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e.type = event.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
        e.key = event.key.keysym.sym;
        e.repeat = event.key.repeat != 0;
        queue.push_back(e);
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        e.type = event.type == SDL_FINGERDOWN ? WindowEventType::FingerDown
                 : event.type == SDL_FINGERUP ? WindowEventType::FingerUp
                                              : WindowEventType::FingerMotion;
        e.fingerId = event.tfinger.fingerId;
        FillPointer(e, event.tfinger.x, event.tfinger.y);
        queue.push_back(e);
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL mirrors real touches as mouse events; the finger events already carry them.
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        e.type = event.type == SDL_MOUSEBUTTONDOWN ? WindowEventType::MouseDown : WindowEventType::MouseUp;
        e.button = event.button.button;
        // SDL makes a finger of the left button only. Marking the other buttons too would lose
        // them to readers that skip marked events.
        e.alsoFinger = settings.mouseAsFinger && event.button.button == SDL_BUTTON_LEFT;
        FillPointer(e, static_cast<float>(event.button.x) / w, static_cast<float>(event.button.y) / h);
        queue.push_back(e);
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        e.type = WindowEventType::MouseMotion;
        e.alsoFinger = settings.mouseAsFinger && (event.motion.state & SDL_BUTTON_LMASK) != 0;
        FillPointer(e, static_cast<float>(event.motion.x) / w, static_cast<float>(event.motion.y) / h);
        queue.push_back(e);
        return;
    // SDL also sends this at start for pads already plugged in, and button events come only from
    // opened pads. Here `which` is a device index, not the instance id that button events carry.
    case SDL_CONTROLLERDEVICEADDED:
        // Opened for its buttons; SDL closes every controller when the subsystem stops.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which))
            Log::Info(fmt::format("Window: game controller '{}' connected", SDL_GameControllerName(pad)));
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        e.type = event.type == SDL_CONTROLLERBUTTONDOWN ? WindowEventType::ControllerButtonDown
                                                        : WindowEventType::ControllerButtonUp;
        e.button = event.cbutton.button;
        queue.push_back(e);
        return;
    case SDL_MOUSEWHEEL:
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        e.type = WindowEventType::MouseWheel;
        e.wheelY = event.wheel.preciseY;
        queue.push_back(e);
        return;
    default:
        return;
    }
}

} // namespace engine
