#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct HttpResponse {
    bool ok = false;  // the transfer finished and, for http(s), the status is 2xx
    long status = 0;  // the HTTP status; 0 for file:// and for transfers that never got one
    std::string body;
    std::string error;  // why it failed; empty when ok
};

struct HttpRequest {
    std::string url;
    std::string method = "GET";        // "GET" or "POST"
    std::string body;                  // POST only
    std::string contentType;           // POST only; empty sends none
    double timeoutSeconds = 30;        // the whole transfer, connection included
    double connectTimeoutSeconds = 0;  // the connection alone; 0 leaves libcurl's own limit
    size_t maxBodyBytes = 0;           // a longer body fails the transfer; 0: no limit
    bool webOnly = false;              // http and https only (no file://), redirects alike
};

// HTTP GET and POST with libcurl, each transfer on a worker thread. Callbacks never run on the
// worker: they are delivered by Update, which the engine calls once a frame on the main thread.
// A request made while Device::IsReachable() is false fetches nothing and completes with an
// error at the next Update. Accepted schemes: http, https and file (redirects to http(s) only);
// a web-only request takes http and https alone.
class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Each returns the request's id (from 1).
    static uint64_t Get(std::string url, Callback callback, double timeoutSeconds = 30);
    static uint64_t Post(std::string url, std::string body, std::string contentType,
                         Callback callback, double timeoutSeconds = 30);
    static uint64_t Send(HttpRequest request, Callback callback);

    // Runs the callbacks of the finished requests, in the order they were made; returns how many
    // ran. Main thread only. A callback may start new requests.
    static int Update();
    // Requests whose callback has not run yet.
    static size_t Pending();
    // Aborts running transfers, waits for the workers and drops the callbacks not delivered.
    static void Shutdown();
};

}  // namespace engine
