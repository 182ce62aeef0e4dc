// A page's requests: the browser's fetch, answered on the main thread
// between frames.
#if defined(__EMSCRIPTEN__)
#include <emscripten/fetch.h>

#include <cstdint>
#include <cstring>
#include <map>

#include "engine/net/WebRequest.h"

namespace wk {
namespace {

// Requests still alive, each with a serial number: a reply that comes after
// its request was dropped (or its memory reused) is closed and forgotten.
std::map<const WebRequest*, uint64_t>& Live() {
    static std::map<const WebRequest*, uint64_t> live;
    return live;
}

struct Pending {
    WebRequest* request;
    uint64_t serial;
};

WebRequest* Owner(emscripten_fetch_t* fetch) {
    auto* p = static_cast<Pending*>(fetch->userData);
    auto it = Live().find(p->request);
    return it != Live().end() && it->second == p->serial ? p->request : nullptr;
}

}  // namespace

WebRequest::WebRequest(std::string anAddress, bool aStart) : address_(std::move(anAddress)) {
    static uint64_t serial = 0;
    Live()[this] = ++serial;
    if (aStart) Run();
}

WebRequest::~WebRequest() { Live().erase(this); }

void WebRequest::Wait() {}

void WebRequest::Run() {
    if (address_.rfind("http://", 0) != 0 && address_.rfind("https://", 0) != 0) {
        error_ = Shown(address_) + ": only http and https can be fetched in a page";
        progress_ = 1.0f;
        done_ = true;
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = 60000;
    attr.userData = new Pending{this, Live()[this]};
    // Ends the request: the body on a 2xx status, else the failure.
    auto finish = [](emscripten_fetch_t* fetch) {
        if (WebRequest* self = Owner(fetch)) {
            std::lock_guard<std::mutex> lock(self->mutex_);
            if (fetch->status >= 200 && fetch->status < 300) {
                self->body_.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
            } else if (fetch->status == 0) {
                self->error_ = Shown(self->address_) + ": no answer (network, timeout or refused by the page's rules)";
            } else {
                self->error_ = Shown(self->address_) + ": the server answered " + std::to_string(fetch->status);
            }
            self->progress_ = 1.0f;
            self->done_ = true;
        }
        delete static_cast<Pending*>(fetch->userData);
        emscripten_fetch_close(fetch);
    };
    attr.onsuccess = finish;
    attr.onerror = finish;
    attr.onprogress = [](emscripten_fetch_t* fetch) {
        WebRequest* self = Owner(fetch);
        if (self && fetch->totalBytes > 0)
            self->progress_ = static_cast<float>(fetch->dataOffset + fetch->numBytes) / static_cast<float>(fetch->totalBytes);
    };
    emscripten_fetch(&attr, address_.c_str());
}

}  // namespace wk
#endif
