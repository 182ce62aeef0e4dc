#pragma once
// Runs an engine in one of three modes:
//  - Windowed: an SDL2 window with a GL context and the renderer; the loop
//    runs until quit (window closed or engine.RequestQuit()). Focus loss
//    and return reach behaviours as OnApplicationPause(true/false); F11 or
//    Alt+Enter toggles full screen at the desktop resolution.
//  - Headless: no window, no renderer; frames at a fixed frame time.
//  - Offscreen: a hidden window and GL context drawing into an offscreen
//    framebuffer of a chosen size, frames at a fixed frame time; for
//    screenshots (works under Xvfb with Mesa llvmpipe).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Image.h"

namespace wk {

class Renderer;
class Window;

enum class AppMode { Windowed, Headless, Offscreen };

struct AppConfig {
    AppMode mode = AppMode::Windowed;
    std::string title = "Wildkart";
    int width = 1280;  // window size, or the offscreen picture size
    int height = 720;
    bool fullScreen = false;
    bool vsync = true;
    // An OpenGL ES 3.0 context and the ES shader header (what WebGL2 gets).
    bool gles = false;
    float fixedFrameTime = 1.0f / 60.0f;  // headless and offscreen frames
};

class Application {
public:
    Application(Engine& engine, AppConfig config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window, context and renderer the mode needs (none headless).
    // False with a message, e.g. "Cannot open a display: <SDL error>".
    bool Open(std::string* error);
    // Windowed: loops until quit. Headless and offscreen: runs `frames`
    // frames at the fixed frame time (until quit when frames < 0).
    int Run(int frames = -1);
    // One frame of dt seconds: events, input, engine frame, swap.
    void Frame(float dt);
    void Quit() { quit_ = true; }
    bool quitting() const { return quit_; }

    // Full screen at the given resolution (the closest mode the display
    // offers; 0 x 0: the desktop's), or back to a window of that size.
    bool SetFullScreen(bool on, int width = 0, int height = 0);
    bool fullScreen() const;
    // Drawable size in pixels (high-DPI aware), or the offscreen size.
    int pixelWidth() const;
    int pixelHeight() const;

    // Called after each frame's picture is shown (windowed) or drawn.
    void SetPresented(std::function<void()> callback) { presented_ = std::move(callback); }

    // The last drawn picture (offscreen or window).
    Image Capture();
    Engine& engine() { return engine_; }
    Renderer* renderer() { return renderer_; }
    const AppConfig& config() const { return config_; }

private:
    void PollEvents();
    Engine& engine_;
    AppConfig config_;
    std::unique_ptr<Window> window_;
    Renderer* renderer_ = nullptr;
    bool quit_ = false;
    std::function<void()> presented_;
};

}  // namespace wk
