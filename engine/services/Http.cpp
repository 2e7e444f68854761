/*
 * Runs each accepted request on its own thread with libcurl and delivers the results on the thread
 * that calls Update. Send queues a Job and starts a worker, Perform fills in the response, and the
 * done flag hands the job back to Update, which joins the worker and runs the callback. Requests
 * refused up front enter the same queue already done, so their callbacks also come from Update and
 * not from inside Send. Without calls to Update no callback runs.
 */
#include "engine/services/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/services/Device.h"

namespace engine {
namespace {

// Held by unique_ptr so its address stays fixed while the list grows or is reordered; the worker
// keeps a raw pointer to it. The response belongs to the worker until done is true.
struct Job {
    uint64_t id = 0;
    HttpRequest request;
    Http::Callback callback;
    HttpResponse response;
    std::thread worker;
    std::atomic<bool> done{false};
};

struct HttpState {
    // Guards jobs and nextId. Workers do not take it; they share just the abort flag and their own
    // job.
    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> jobs;  // in request order
    uint64_t nextId = 0;
    std::atomic<bool> abort{false};

    ~HttpState();
};

// Aborts running transfers, joins their workers and drops what was not delivered.
void StopAll(HttpState& s) {
    std::vector<std::unique_ptr<Job>> jobs;
    {
        std::lock_guard lock(s.mutex);
        // Taking the list out under the lock lets the joins below run without it, so other callers
        // are not held up.
        jobs.swap(s.jobs);
    }
    s.abort = true;
    for (auto& job : jobs)
        if (job->worker.joinable()) job->worker.join();
    // Lowered after the joins: any earlier and a worker could miss it and run on to its timeout.
    s.abort = false;
}

// Workers must be joined before the process exits, or std::thread ends it.
HttpState::~HttpState() {
    StopAll(*this);
}

HttpState& State() {
    static HttpState state;
    return state;
}

// Where the body goes, and how long it may grow.
struct BodySink {
    std::string* body;
    size_t maxBytes;  // 0: no limit
    bool overflowed = false;
};

// libcurl calls this for each chunk received. With a limit of 1000 and 900 bytes stored, a chunk
// of 200 is refused whole, while one of 100 still fits.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    if (sink->maxBytes != 0 && sink->body->size() + size * count > sink->maxBytes) {
        sink->overflowed = true;
        return 0;  // less than given: libcurl stops the transfer
    }
    sink->body->append(data, size * count);
    return size * count;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;  // non-zero aborts the transfer
}

// Blocks the worker until the transfer ends, and leaves either ok set or an error text.
void Perform(Job& job, std::atomic<bool>& abort) {
    HttpResponse& response = job.response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "cannot start a transfer (libcurl)";
        return;
    }
    // libcurl writes here during the transfer, so it must outlive the handle's use. Starting empty
    // lets the code below tell whether a message was written.
    char errorText[CURL_ERROR_SIZE] = "";
    const HttpRequest& request = job.request;
    const double timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : 30;
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for timeouts, which does not work with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000));
    if (request.connectTimeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(request.connectTimeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR,
                     request.webOnly ? "http,https" : "http,https,file");
    // Redirects are held to web protocols even when file URLs are allowed, so a server cannot send
    // the request on to a local file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "slingball");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    BodySink sink{&response.body, request.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Stops early when the server announces a size over the limit; WriteBody catches bodies whose
    // length was not announced.
    if (request.maxBodyBytes != 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(request.maxBodyBytes));
    // Progress is not called unless this is 0, and without it abort would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort);
    curl_slist* headers = nullptr;
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl does not copy this data; it stays valid because the job owns the request. The
        // explicit size lets a body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        if (!request.contentType.empty())
            headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    CURLcode rc = curl_easy_perform(curl);
    // Stays 0 for a file URL, which has no HTTP status; the checks below accept that as success.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // Checked first, since a body refused by WriteBody also sets rc to a write error, which would
    // hide the real cause. The partial body is dropped here, whereas an HTTP error status keeps
    // its body.
    if (sink.overflowed || rc == CURLE_FILESIZE_EXCEEDED) {
        response.error = "body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        response.body.clear();
    } else if (rc != CURLE_OK) {
        response.error = *errorText ? errorText : curl_easy_strerror(rc);
    } else if (response.status != 0 && (response.status < 200 || response.status > 299)) {
        response.error = "HTTP status " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

}  // namespace

uint64_t Http::Get(std::string url, Callback callback, double timeoutSeconds) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    return Send(std::move(request), std::move(callback));
}

uint64_t Http::Post(std::string url, std::string body, std::string contentType, Callback callback,
                    double timeoutSeconds) {
    HttpRequest request;
    request.url = std::move(url);
    request.method = "POST";
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    request.timeoutSeconds = timeoutSeconds;
    return Send(std::move(request), std::move(callback));
}

uint64_t Http::Send(HttpRequest request, Callback callback) {
    // Not thread-safe itself, so done once before any worker exists.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;

    HttpState& s = State();
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    job->callback = std::move(callback);
    // job is moved into the list below, so the worker and the return value go through this
    // pointer.
    Job* raw = job.get();

    // Held to the end of the function. A worker may finish before its job is listed, but Update
    // cannot take and destroy the job until its id has been read for the return.
    std::lock_guard lock(s.mutex);
    job->id = ++s.nextId;
    if (!initialised) {
        job->response.error = "libcurl could not be initialised";
        job->done = true;
    } else if (job->request.method != "GET" && job->request.method != "POST") {
        job->response.error = "unsupported method " + job->request.method;
        job->done = true;
    } else if (!Device::IsReachable()) {
        job->response.error = "network not reachable";
        job->done = true;
    } else {
        job->worker = std::thread([raw, &s] {
            Perform(*raw, s.abort);
            raw->done = true;
        });
    }
    s.jobs.push_back(std::move(job));
    return raw->id;
}

int Http::Update() {
    HttpState& s = State();
    std::vector<std::unique_ptr<Job>> finished;
    {
        std::lock_guard lock(s.mutex);
        // Brings finished jobs to the front in request order: with 1 and 3 running and 2 and 4
        // done, the list becomes 2, 4, 1, 3, and the first two are taken out.
        auto firstPending = std::stable_partition(s.jobs.begin(), s.jobs.end(),
                                                  [](const auto& job) { return job->done.load(); });
        std::move(s.jobs.begin(), firstPending, std::back_inserter(finished));
        s.jobs.erase(s.jobs.begin(), firstPending);
    }
    // The lock is released by now, so a callback may call Send or Pending without deadlock. A
    // request made there waits for a later Update.
    for (auto& job : finished) {
        // The wait is short, as setting done is the worker's last step. Refused jobs have no
        // thread to join.
        if (job->worker.joinable()) job->worker.join();
        if (job->callback) job->callback(job->response);
    }
    return static_cast<int>(finished.size());
}

// Includes jobs that have finished but still wait for Update.
size_t Http::Pending() {
    std::lock_guard lock(State().mutex);
    return State().jobs.size();
}

// Callbacks of dropped jobs are not run. Requests can be sent again afterwards, since StopAll
// lowers the abort flag.
void Http::Shutdown() {
    StopAll(State());
}

}  // namespace engine
