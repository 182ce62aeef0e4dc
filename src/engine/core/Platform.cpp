/*
 * Passes requests to the host through callbacks that the application installs, and answers
 * questions about the platform from the build target or the environment. The callbacks live in
 * function-local statics, created on first use, so they can be installed before this code's other
 * statics matter. Without a callback, an accepted address is only logged, a script is dropped and
 * full screen reports false.
 */
#include "engine/core/Platform.h"

#include <cstdlib>

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace wk {
namespace {
std::function<void(const std::string&)>& Opener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}
std::function<void(const std::string&)>& Evaluator() {
    static std::function<void(const std::string&)> evaluator;
    return evaluator;
}
struct Display {
    std::function<bool(bool, int, int)> set;
    std::function<bool()> is;
};
Display& TheDisplay() {
    static Display display;
    return display;
}
bool IsWebAddress(const std::string& a) {
    auto starts = [&](const char* p) { return a.rfind(p, 0) == 0; };
    if (!starts("http://") && !starts("https://")) return false;
    // Refuses control characters, spaces, quotes, backslashes and backticks. The cast matters
    // where char is signed: bytes of 0x80 and above would turn negative and be refused as control
    // characters.
    for (char c : a)
        if (static_cast<unsigned char>(c) < 0x21 || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    return true;
}
}  // namespace

// Only a text without "://" gets the https prefix; one with another scheme, such as ftp, keeps it
// and is refused. The scheme test is case-sensitive, so an upper-case HTTP is refused too.
std::string Platform::WebAddress(const std::string& anAddress) {
    // Data texts cannot hold "//", so their addresses come without a scheme.
    const std::string address = anAddress.find("://") == std::string::npos ? "https://" + anAddress : anAddress;
    if (IsWebAddress(address)) return address;
    Log::Warning("Refusing to open an address that is not a web page: " + address);
    return "";
}

bool Platform::OpenURL(const std::string& anAddress) {
    const std::string address = WebAddress(anAddress);
    if (address.empty()) return false;
    // The result says that the address was accepted, not that a browser opened it: it is true even
    // when the address is only logged.
    if (Opener()) Opener()(address);
    else Log::Message("Open URL: " + address);
    return true;
}

void Platform::SetUrlOpener(std::function<void(const std::string&)> opener) { Opener() = std::move(opener); }

void Platform::EvalInHostPage(const std::string& script) {
    if (Evaluator()) Evaluator()(script);
}

void Platform::SetHostPageEvaluator(std::function<void(const std::string&)> evaluator) { Evaluator() = std::move(evaluator); }

bool Platform::HostPageOpensLinks() {
#if defined(__EMSCRIPTEN__) || defined(_WIN32) || defined(__APPLE__)
    return true;
#else
    return false;
#endif
}

bool Platform::HasTouchScreen() {
#if defined(__EMSCRIPTEN__)
    return EM_ASM_INT(return navigator.maxTouchPoints > 0 ? 1 : 0;) != 0;
#else
    return false;
#endif
}

void Platform::StoredFilesChanged() {
#if defined(__EMSCRIPTEN__)
    // The hook is optional: a page that does not define it is left alone.
    EM_ASM(if (Module.wildkartPersist) Module.wildkartPersist(););
#endif
}

bool Platform::SetFullScreen(bool on, int width, int height) {
    return TheDisplay().set ? TheDisplay().set(on, width, height) : false;
}

bool Platform::IsFullScreen() { return TheDisplay().is ? TheDisplay().is() : false; }

void Platform::SetDisplay(std::function<bool(bool, int, int)> setFullScreen, std::function<bool()> isFullScreen) {
    TheDisplay() = {std::move(setFullScreen), std::move(isFullScreen)};
}

std::string Platform::SystemLocale() {
    // The first variable that is set and not empty wins, so LC_ALL overrides the other two.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return "";
}

}  // namespace wk
