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
    // The application installs the real opener; tests install a recorder.
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    // Evaluates a script in the hosting page (web builds); logged elsewhere.
    static void EvalInHostPage(const std::string& script);
    static void SetHostPageEvaluator(std::function<void(const std::string&)> evaluator);

    // The user's language setting as a locale name ("zh_CN.UTF-8"); empty when unknown.
    static std::string SystemLocale();

    // The display, as the windowed application provides it; without one,
    // full screen is never on and switching it does nothing (false).
    static bool SetFullScreen(bool on, int width, int height);
    static bool IsFullScreen();
    static void SetDisplay(std::function<bool(bool, int, int)> setFullScreen, std::function<bool()> isFullScreen);
};

}  // namespace wk
