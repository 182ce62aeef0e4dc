// The desktop's requests: libcurl on a thread of their own.
#if !defined(__EMSCRIPTEN__)
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

namespace wk {
namespace {

// libcurl delivers the body in pieces; returning any count other than the one received would abort
// the transfer.
size_t Append(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The total is 0 while the size is unknown, and progress then keeps its last value. A non-zero
// return would cancel the transfer.
int Progress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    if (total > 0) static_cast<std::atomic<float>*>(user)->store(static_cast<float>(now) / static_cast<float>(total));
    return 0;
}

}  // namespace

WebRequest::WebRequest(std::string anAddress, bool aStart) : address_(std::move(anAddress)) {
    if (aStart) thread_ = std::thread([this] { Run(); });
}

// The thread uses this object's members, so it must end first; dropping an unfinished request
// therefore blocks until the fetch ends.
WebRequest::~WebRequest() { Wait(); }

void WebRequest::Wait() {
    // Not joinable when no thread was started or it was already joined, so repeated calls do
    // nothing.
    if (thread_.joinable()) thread_.join();
}

void WebRequest::Run() {
    std::string body;
    std::string failure;
    CURL* curl = curl_easy_init();
    if (!curl) {
        failure = "could not start a web request";
    } else {
        char message[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(curl, CURLOPT_URL, address_.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress_);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        // Turns HTTP statuses of 400 and above into errors instead of delivering the error page as
        // a body.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Narrower than the line above, so a redirect cannot lead to a local file.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
        CURLcode rc = curl_easy_perform(curl);
        if (rc != CURLE_OK) failure = Shown(address_) + ": " + (message[0] ? message : curl_easy_strerror(rc));
        curl_easy_cleanup(curl);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = failure;
        body_ = std::move(body);
    }
    progress_ = 1.0f;
    // Set last, so a poller that sees isDone() finds the result already stored.
    done_ = true;
}

}  // namespace wk
#endif
