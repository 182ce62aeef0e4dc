#pragma once
// Services of the host platform that the application layer provides.
#include <functional>
#include <string>

namespace wk {

class Platform {
public:
    // Opens a web address in the user's browser. Only http and https
    // addresses are opened (one without a scheme is taken as https);
    // anything else is refused and logged.
    static bool OpenURL(const std::string& address);
    // The address as OpenURL would open it, or "" (logged) when it would refuse it.
    static std::string WebAddress(const std::string& address);
    // The application installs the real opener; tests install a recorder.
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    // Evaluates a script in the hosting page (web builds); logged elsewhere.
    static void EvalInHostPage(const std::string& script);
    static void SetHostPageEvaluator(std::function<void(const std::string&)> evaluator);
    // Whether a portal branding's links are opened by a script in the hosting
    // page: in a web page, and by the Windows and macOS players.
    static bool HostPageOpensLinks();

    // The user's language setting as a locale name ("zh_CN.UTF-8"); empty when unknown.
    static std::string SystemLocale();

    // Whether the player has a touch screen: a page asks the browser; the
    // desktop build drives with keys, mouse and pads and says no.
    static bool HasTouchScreen();

    // Stored files changed: a page copies its stored folder to the browser's
    // lasting store (IndexedDB) soon after; nothing to do on the desktop.
    static void StoredFilesChanged();

    // The display, as the windowed application provides it; without one,
    // full screen is never on and switching it does nothing (false).
    static bool SetFullScreen(bool on, int width, int height);
    static bool IsFullScreen();
    static void SetDisplay(std::function<bool(bool, int, int)> setFullScreen, std::function<bool()> isFullScreen);
};

}  // namespace wk
