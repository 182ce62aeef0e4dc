#pragma once
// One web request (http, https or file), fetched in the background and
// polled on the main thread: libcurl on a thread of its own on the desktop,
// the browser's fetch in a page (http and https only; Wait() cannot block
// there and returns at once).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace wk {

class WebRequest {
public:
    // Starts fetching at once.
    static std::shared_ptr<WebRequest> Get(const std::string& anAddress);
    // A request that has already ended with this body or error (stand-ins
    // for a network in tests and offline builds).
    static std::shared_ptr<WebRequest> Finished(const std::string& anAddress, std::string aBody, std::string anError);
    explicit WebRequest(std::string anAddress, bool aStart = true);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool isDone() const { return done_.load(); }
    float progress() const { return progress_.load(); }
    const std::string& address() const { return address_; }
    // After isDone(): empty on success, else what failed. The message names
    // the scheme and host only, never the query (it may hold credentials).
    std::string error() const;
    // After isDone(): the body (empty on failure).
    std::string text() const;
    // Blocks until the fetch has ended.
    void Wait();

private:
    // The address without its query and fragment, for messages.
    static std::string Shown(const std::string& anAddress);
    void Run();
    std::string address_;
    std::atomic<bool> done_{false};
    std::atomic<float> progress_{0};
    mutable std::mutex mutex_;
    std::string error_, body_;
    std::thread thread_;
};

}  // namespace wk
