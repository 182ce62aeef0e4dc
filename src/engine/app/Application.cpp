/*
 * Opens an SDL window with a GL context where the mode needs one, starts the renderer on it, and
 * drives the engine frame by frame. Open comes first, then Run, which calls Frame until its count
 * is used up or quit_ is set; Frame polls events, runs the engine and shows the picture. The mode
 * in config_ decides at nearly every step what is done or skipped, and a null window_ or renderer_
 * marks what was not opened. The destructor undoes Open in reverse, also after an Open that failed
 * halfway.
 */
#include "engine/app/Application.h"

#include "engine/core/Platform.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include "engine/render/gl/GlApi.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

namespace wk {

// The SDL window and its GL context; hidden for offscreen runs.
class Window {
public:
    // Frees in the reverse order of creation and skips what was not reached, so Open can return at
    // any failure and leave the cleaning up to this.
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set after SDL_InitSubSystem succeeds; SDL counts starts and quits of a subsystem, so a quit
    // without its start would upset another user's count.
    bool videoStarted = false;
};

// Keeps a reference to the engine and uses it even in the destructor, so the engine must outlive
// this object.
Application::Application(Engine& engine, AppConfig config) : engine_(engine), config_(std::move(config)) {}

Application::~Application() {
    if (config_.mode == AppMode::Windowed && window_) {
        // The display callbacks capture this object, so they are withdrawn before it goes.
        Platform::SetDisplay(nullptr, nullptr);
        Platform::SetUrlOpener(nullptr);
        Platform::SetHostPageEvaluator(nullptr);
    }
    if (renderer_) renderer_->SetInterfaceCallback(nullptr);
    // The engine lives on after this object, and its flag must not claim a picture that can no
    // longer be drawn.
    engine_.rendering = false;
    // The renderer's GL objects go with the context: drop the device first.
    if (renderer_) renderer_->Shutdown();
    window_.reset();
}

// Until window_ takes over the local Window, an early return frees it; a later failure leaves
// window and renderer to the destructor. The engine's rendering flag turns true only once
// everything has succeeded.
bool Application::Open(std::string* error) {
    engine_.rendering = false;
#if defined(__EMSCRIPTEN__)
    config_.gles = true;  // the browser offers WebGL 2 only
#endif
    if (config_.mode == AppMode::Headless) return true;
    auto w = std::make_unique<Window>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = std::string("Cannot open a display: ") + SDL_GetError();
        return false;
    }
    w->videoStarted = true;
    // Without a display SDL may fall back to its offscreen driver: fine for
    // pictures, but a player would get an invisible window.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (config_.mode == AppMode::Windowed && (driver == "offscreen" || driver == "dummy")) {
        if (error) *error = "Cannot open a display: SDL found only its '" + driver + "' video driver (is DISPLAY set?)";
        return false;
    }
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        config_.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, config_.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.mode == AppMode::Offscreen) flags |= SDL_WINDOW_HIDDEN;
    else flags |= SDL_WINDOW_RESIZABLE;
    // The offscreen picture lives in the renderer's own framebuffer, set to the configured size
    // further down, so the hidden window can stay tiny.
    int ww = config_.mode == AppMode::Offscreen ? 64 : config_.width;
    int wh = config_.mode == AppMode::Offscreen ? 64 : config_.height;
    w->window = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!w->window) {
        if (error) *error = std::string("Cannot open a window: ") + SDL_GetError();
        return false;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        if (error)
            *error = std::string("Cannot create an ") + (config_.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
                     " context: " + SDL_GetError();
        return false;
    }
    // The swap interval and the renderer's start below both work on the current context.
    SDL_GL_MakeCurrent(w->window, w->context);
    if (config_.mode == AppMode::Windowed && config_.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Warning(std::string("No vsync: ") + SDL_GetError());
    if (config_.mode == AppMode::Offscreen) SDL_GL_SetSwapInterval(0);
    // Has to come before the full screen and pixel size calls below, which test window_.
    window_ = std::move(w);

    renderer_ = engine_.Get<Renderer>();
    if (!renderer_) renderer_ = &engine_.AddService<Renderer>(engine_);
    std::string why;
    if (!renderer_->Initialize(&why, config_.gles)) {
        if (error) *error = "Cannot start the renderer: " + why;
        return false;
    }
    if (config_.mode == AppMode::Offscreen) {
        if (!renderer_->SetOffscreen(config_.width, config_.height)) {
            if (error) *error = "Cannot make an offscreen picture of " + std::to_string(config_.width) + "x" +
                                std::to_string(config_.height);
            return false;
        }
    } else {
        // The result is not needed: if the switch fails, play goes on in the window. The screen
        // size is read afterwards because the switch may change it.
        if (config_.fullScreen) SetFullScreen(true, config_.width, config_.height);
        renderer_->SetScreenSize(pixelWidth(), pixelHeight());
    }
    // Input gets window units, not pixels, because SDL reports the mouse in those. On a high-DPI
    // screen a window 1280 wide may have 2560 pixels across.
    if (Input* input = engine_.Get<Input>()) {
        int iw = config_.width, ih = config_.height;
        if (config_.mode == AppMode::Windowed) SDL_GetWindowSize(window_->window, &iw, &ih);
        input->SetWindowSize(iw, ih);
    }
    Log::Message("Renderer: " + renderer_->DeviceVersion());
    engine_.rendering = true;
    if (config_.mode == AppMode::Windowed) {
        Platform::SetDisplay([this](bool on, int w, int h) { return SetFullScreen(on, w, h); },
                             [this] { return fullScreen(); });
        Platform::SetUrlOpener([](const std::string& address) {
            if (SDL_OpenURL(address.c_str()) != 0) Log::Warning("Cannot open " + address + ": " + SDL_GetError());
        });
#if defined(__EMSCRIPTEN__)
        // A script the page cannot run is the page's problem: say so, play on.
        Platform::SetHostPageEvaluator([](const std::string& script) {
            // Calling eval through the comma expression runs the script in the page's global scope
            // instead of inside this function.
            EM_ASM({
                try {
                    (0, eval)(UTF8ToString($0));
                } catch (e) {
                    console.warn("The page could not run " + UTF8ToString($0) + ": " + e);
                }
            }, script.c_str());
        });
#endif
    }
    return true;
}

bool Application::SetFullScreen(bool on, int width, int height) {
    if (!window_ || config_.mode != AppMode::Windowed) return false;
    SDL_Window* w = window_->window;
    if (on) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(w), &mode) != 0) return false;
        if (width > 0 && height > 0) {
            // The search starts from the desktop mode, so its refresh rate and pixel format count
            // as wishes too. If the display has nothing large enough, SDL returns null and the
            // desktop mode stays in use.
            SDL_DisplayMode want = mode, closest;
            want.w = width;
            want.h = height;
            if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(w), &want, &closest)) mode = closest;
        }
        SDL_SetWindowDisplayMode(w, &mode);
#if defined(__EMSCRIPTEN__)
        // A page goes full screen at the screen's size, the canvas following it.
        const Uint32 fullScreenFlag = SDL_WINDOW_FULLSCREEN_DESKTOP;
#else
        const Uint32 fullScreenFlag = SDL_WINDOW_FULLSCREEN;
#endif
        if (SDL_SetWindowFullscreen(w, fullScreenFlag) != 0) {
            Log::Warning(std::string("Full screen failed: ") + SDL_GetError());
            return false;
        }
    } else {
        SDL_SetWindowFullscreen(w, 0);
        if (width > 0 && height > 0) SDL_SetWindowSize(w, width, height);
    }
    // Tells the renderer at once, without waiting for the size event to come through PollEvents.
    if (renderer_) renderer_->SetScreenSize(pixelWidth(), pixelHeight());
    return true;
}

// SDL's desktop full screen flag contains this bit as well, so one test covers both kinds.
bool Application::fullScreen() const {
    return window_ && (SDL_GetWindowFlags(window_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Offscreen answers with the configured size, since the hidden window's own size says nothing
// about the picture.
int Application::pixelWidth() const {
    if (config_.mode == AppMode::Offscreen || !window_) return config_.width;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_->window, &w, &h);
    return w;
}

int Application::pixelHeight() const {
    if (config_.mode == AppMode::Offscreen || !window_) return config_.height;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_->window, &w, &h);
    return h;
}

// Empties the whole queue each frame. Input sees every event first, including the ones acted on
// here.
void Application::PollEvents() {
    if (!window_) return;
    Input* input = engine_.Get<Input>();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (input) input->HandleSdlEvent(e);
        if (e.type == SDL_QUIT) {
            quit_ = true;
        } else if (e.type == SDL_KEYDOWN && config_.mode == AppMode::Windowed && !e.key.repeat &&
                   (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0))) {
            // Key repeats are filtered out above, so holding F11 toggles once. Without a size this
            // picks the desktop mode, or leaves the window size to SDL on the way back.
            SetFullScreen(!fullScreen());
        } else if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (renderer_ && config_.mode == AppMode::Windowed) renderer_->SetScreenSize(pixelWidth(), pixelHeight());
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Limited to windowed mode, so that a hidden window's focus cannot pause an
                    // offscreen run.
                    if (config_.mode == AppMode::Windowed) engine_.NotifyPause(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (config_.mode == AppMode::Windowed) engine_.NotifyPause(false);
                    break;
                default:
                    break;
            }
        }
    }
}

// One frame: device events into the input service, the engine's frame
// (input roll, physics, hooks, routines, destruction, scene changes, then
// the renderer's cameras and interface), then the picture is shown.
void Application::Frame(float dt) {
    PollEvents();
    engine_.RunFrame(dt);
    // A quit request ends the loop after this frame, which is still shown.
    if (engine_.QuitRequested()) quit_ = true;
    if (window_ && config_.mode == AppMode::Windowed) SDL_GL_SwapWindow(window_->window);
    // Headless runs skip the callback, because rendering stays false without a picture.
    if (presented_ && engine_.rendering) presented_();
}

#if defined(__EMSCRIPTEN__)
namespace {
// The browser calls this once per displayed frame.
void BrowserFrame(void* app) {
    auto* a = static_cast<Application*>(app);
    // Set on the first call, so the first frame has a time step of about zero.
    static double last = emscripten_get_now();
    double now = emscripten_get_now();
    // A hidden tab gets no frames: the first one back counts as one slow frame.
    a->Frame(static_cast<float>(std::clamp((now - last) / 1000.0, 0.0, 0.1)));
    last = now;
    if (a->quitting()) {
        emscripten_cancel_main_loop();
        // Done here because Run does not return in a page and so cannot send it.
        a->engine().NotifyQuit();
    }
}
}  // namespace
#endif

int Application::Run(int frames) {
#if defined(__EMSCRIPTEN__)
    // In a page the browser drives the frames; this call does not return, and
    // the objects of the caller's stack stay alive with the page.
    if (config_.mode == AppMode::Windowed && frames < 0) emscripten_set_main_loop_arg(BrowserFrame, this, 0, 1);
#endif
    if (config_.mode != AppMode::Windowed) {
        // Game time does not depend on the machine's speed: 30 frames at the default 1/60 second
        // make half a second, however long they take to draw.
        for (int i = 0; (frames < 0 || i < frames) && !quit_; ++i) Frame(config_.fixedFrameTime);
    } else {
        Uint64 last = SDL_GetPerformanceCounter();
        double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        for (int i = 0; (frames < 0 || i < frames) && !quit_; ++i) {
            Uint64 now = SDL_GetPerformanceCounter();
            // A long stall (window dragged, breakpoint) counts as one slow frame.
            float dt = std::min(0.1f, static_cast<float>(static_cast<double>(now - last) / freq));
            last = now;
            Frame(dt);
        }
    }
    // Running out of frames is not a quit, so the engine hears nothing then.
    if (quit_) engine_.NotifyQuit();
    return 0;
}

// Gives an empty image when there is no started renderer, as in headless mode.
Image Application::Capture() {
    if (!renderer_ || !renderer_->initialized()) return {};
    return renderer_->ReadPixels();
}

}  // namespace wk
