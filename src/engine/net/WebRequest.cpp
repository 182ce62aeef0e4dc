/*
 * Holds the parts of WebRequest that do not depend on how a fetch is made; error() and text() copy
 * their strings under the mutex that guards the writer.
 */
#include "engine/net/WebRequest.h"

namespace wk {

// Without "?" or "#" the search gives npos and the whole address is kept.
std::string WebRequest::Shown(const std::string& anAddress) { return anAddress.substr(0, anAddress.find_first_of("?#")); }

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& anAddress) {
    return std::make_shared<WebRequest>(anAddress);
}

std::shared_ptr<WebRequest> WebRequest::Finished(const std::string& anAddress, std::string aBody, std::string anError) {
    // Passing false starts no fetch, so the fields can be set without the lock.
    auto r = std::make_shared<WebRequest>(anAddress, false);
    r->body_ = std::move(aBody);
    r->error_ = std::move(anError);
    r->progress_ = 1.0f;
    r->done_ = true;
    return r;
}

std::string WebRequest::error() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

std::string WebRequest::text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return body_;
}

}  // namespace wk
