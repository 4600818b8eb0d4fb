/*
 * Runs HTTP and HTTPS requests through libcurl, either on a small worker pool or directly on the
 * calling thread. An asynchronous call becomes a job stamped with the current generation; a worker
 * performs it and posts the answer to the main thread's dispatcher, so callbacks run there and not
 * on the worker. Failures travel in the response's error text rather than as exceptions. Stopping
 * works by raising the generation under the lock that guards the list of running transfers, then
 * waking those transfers, so a transfer either sees the new number or gets the wake-up.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include <curl/curl.h>

#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Counts header bytes over a whole transfer, redirects and interim answers included, because the
// running total is not reset between responses.
constexpr size_t MAX_HEADER_BYTES = 64 * 1024;
constexpr double DEFAULT_TIMEOUT_SECONDS = 30.0;
constexpr long MAX_REDIRECTS = 5;
// Longer time-outs are taken as this: a request that may wait for ever holds a worker for ever.
constexpr double MAX_TIMEOUT_SECONDS = 3600.0;

// GlobalInit writes g_curlReady inside call_once and readers call GlobalInit first, which is what
// makes the plain bool readable from several threads.
std::once_flag g_curlInit;
bool g_curlReady = false;

// A request belongs to the generation it was made in; AbandonAll starts a new one, and a request of an
// older generation stops where it is and is never delivered. The running transfers are listed so the
// stop can wake them out of their wait at once.
std::mutex g_transfersMutex;
// Atomic because Abandoned reads it without the mutex; the increment still happens under the mutex
// so that it cannot slip between RunTransfer's check and its entry in the list.
std::atomic<uint64_t> g_generation{0};
std::vector<CURLM*> g_transfers;

bool Abandoned(uint64_t generation) { return generation != g_generation.load(); }

// The lock is held through the wake-ups: RunTransfer takes its handle off the list under the same
// lock before destroying it, so no listed handle can be freed while it is being woken.
void WakeAndAbandonAll() {
    std::lock_guard lock(g_transfersMutex);
    ++g_generation;
    for (CURLM* multi : g_transfers) curl_multi_wakeup(multi);
}

// A small pool: at most MAX_WORKERS threads, started on demand, joined at exit.
class WorkerPool {
public:
    using Job = std::function<void()>;

    ~WorkerPool() {
        WakeAndAbandonAll();  // a worker inside a transfer returns at once, so the joins below are short
        {
            // stopping_ must change under the mutex. Otherwise a worker could test its wait
            // condition, miss the change, and go to sleep after notify_all has passed, and the
            // join would never end.
            std::lock_guard lock(mutex_);
            stopping_ = true;
            pending_ -= static_cast<int>(queue_.size());
            queue_.clear();
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

    // Forgets the jobs no worker has started.
    void DropQueued() {
        {
            std::lock_guard lock(mutex_);
            // Only jobs still in the queue are subtracted; a running job stays counted until its
            // worker takes it off in Loop. With 2 running and 3 queued, pending_ goes from 5 to 2.
            pending_ -= static_cast<int>(queue_.size());
            queue_.clear();
        }
        done_.notify_all();
    }

    // Once the pool is stopping the job is discarded without a word, so its callback never runs.
    void Submit(Job job) {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(job));
        ++pending_;
        // Idle workers count only until they wake: each waiting job needs one, or a held request could
        // keep the next one queued with workers still to spare.
        if (queue_.size() > static_cast<size_t>(idle_) && threads_.size() < static_cast<size_t>(Http::MAX_WORKERS))
            threads_.emplace_back([this] { Loop(); });
        wake_.notify_one();
    }

    int Pending() {
        std::lock_guard lock(mutex_);
        return pending_;
    }

    // Returns false if the time runs out first. Zero pending means the jobs have returned, and so
    // have posted their answers; the callbacks themselves may still be waiting in the dispatcher.
    bool WaitIdle(double seconds) {
        std::unique_lock lock(mutex_);
        return done_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return pending_ == 0; });
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        while (true) {
            ++idle_;
            // The predicate covers spurious wake-ups and also work queued before this thread first
            // got here, when the notification had no one to reach.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --idle_;
            if (stopping_) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            // The job runs unlocked, since a transfer can last as long as its time-out and would
            // otherwise block Submit, Pending and the other workers.
            lock.unlock();
            job();
            lock.lock();
            // Lowered only after the job returns, so a job being run still counts as pending.
            --pending_;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    std::vector<std::thread> threads_;
    int idle_ = 0;
    // Queued jobs plus running ones; guarded by mutex_ like the other members that change while
    // workers run.
    int pending_ = 0;
    bool stopping_ = false;
};

// Built on first use and destroyed at program exit, where the destructor stops and joins the
// workers.
WorkerPool& Pool() {
    static WorkerPool pool;
    return pool;
}

// What the libcurl callbacks share with PerformIn for one transfer. The two flags record why a
// callback aborted, which libcurl's own result code would not tell.
struct Transfer {
    HttpResponse* response;
    size_t maxBodyBytes;
    size_t headerBytes = 0;
    bool bodyTooLarge = false;
    bool headersTooLarge = false;
};

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return std::string(s.substr(b, e - b));
}

// A body of exactly maxBodyBytes passes. With a limit of 10 and 8 bytes held, a chunk of 3 makes
// 11 and is refused whole. The check comes before the append, so the stored body never grows past
// the limit.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->response->body.size() + n > t->maxBodyBytes) {
        t->bodyTooLarge = true;
        return 0;  // any short count makes libcurl abort the transfer
    }
    t->response->body.append(data, n);
    return n;
}

// libcurl calls this once per header line, status lines and the closing blank line included.
// Repeated names are kept as separate entries in order of arrival.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    t->headerBytes += n;
    if (t->headerBytes > MAX_HEADER_BYTES) {
        t->headersTooLarge = true;
        return 0;
    }
    std::string_view line(data, n);
    auto& headers = t->response->headers;
    if (line.starts_with("HTTP/")) {
        headers.clear();  // a redirect or an interim answer: keep only the final response's headers
        return n;
    }
    // A folded line continues the previous header: "a" followed by a line "  b" becomes "a b".
    // With no header before it, the line falls through to the ordinary parsing.
    if ((line.starts_with(" ") || line.starts_with("\t")) && !headers.empty()) {
        headers.back().second += ' ';
        headers.back().second += Trim(line);
        return n;
    }
    // Splits at the first colon, so a value such as a URL keeps its own colons. The blank line
    // that ends the headers has none and is skipped.
    auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    return n;
}

// These deleters let unique_ptr release the libcurl handles on every return path.
struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

// An owner of nullopt means the callback is tied to no object. An empty weak_ptr could not say
// that, as it looks just like an expired one.
void Deliver(HttpResponse response, uint64_t generation, std::optional<std::weak_ptr<void>> owner,
             Http::Callback callback) {
    if (!callback || Abandoned(generation)) return;
    // Checked again at the drain: a stop between this post and the drain drops the answer too.
    auto work = [response = std::move(response), generation, callback = std::move(callback)] {
        if (!Abandoned(generation)) callback(response);
    };
    if (owner)
        MainThreadDispatcher::PostIfAlive(std::move(*owner), std::move(work));
    else
        MainThreadDispatcher::Post(std::move(work));
}

HttpResponse PerformIn(const HttpRequest& request, uint64_t generation);

void Submit(HttpRequest request, std::optional<std::weak_ptr<void>> owner, Http::Callback callback) {
    Http::GlobalInit();  // before the first worker thread exists
    // Taken when the request is made, not when a worker picks it up, so a request that waited in
    // the queue across AbandonAll still counts as old.
    const uint64_t generation = g_generation.load();
    // The lambda is mutable because it moves the owner and callback out; that is fine as the pool
    // runs a job at most once.
    Pool().Submit([request = std::move(request), generation, owner = std::move(owner),
                   callback = std::move(callback)]() mutable {
        HttpResponse response = PerformIn(request, generation);
        Deliver(std::move(response), generation, std::move(owner), std::move(callback));
    });
}

// Time-outs of 0 or less, or not a number, take the default; larger than the cap take the cap (logged).
long TimeoutMilliseconds(double seconds, const std::string& url) {
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // lands here.
    if (!(seconds > 0)) return static_cast<long>(DEFAULT_TIMEOUT_SECONDS * 1000.0);
    if (seconds > MAX_TIMEOUT_SECONDS) {
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, seconds);
        Log::Warning("Http: a time-out of " + std::string(text, written.ptr) + " s for " + url +
                     " is above the cap; taken as " + std::to_string(static_cast<int>(MAX_TIMEOUT_SECONDS)) + " s");
        seconds = MAX_TIMEOUT_SECONDS;
    }
    // At least 1 ms: 0.0004 s would truncate to 0, which libcurl takes as no time-out at all.
    return std::max(1L, static_cast<long>(seconds * 1000.0));
}

HttpRequest MakeGet(const std::string& url, double timeoutSeconds) {
    HttpRequest r;
    r.url = url;
    r.timeoutSeconds = timeoutSeconds;
    return r;
}

HttpRequest MakePost(const std::string& url, const Http::FormFields& fields, double timeoutSeconds) {
    HttpRequest r = MakeGet(url, timeoutSeconds);
    r.method = HttpMethod::Post;
    r.body = Http::FormEncode(fields);
    return r;
}

}  // namespace

void Http::GlobalInit() {
    std::call_once(g_curlInit, [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        g_curlReady = rc == CURLE_OK;
        if (!g_curlReady) Log::Error(std::string("Http: curl_global_init failed: ") + curl_easy_strerror(rc));
    });
}

void Http::Get(const std::string& url, double timeoutSeconds, Callback callback) {
    Submit(MakeGet(url, timeoutSeconds), std::nullopt, std::move(callback));
}

void Http::Get(const std::string& url, double timeoutSeconds, std::weak_ptr<void> owner, Callback callback) {
    Submit(MakeGet(url, timeoutSeconds), std::move(owner), std::move(callback));
}

void Http::PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds, Callback callback) {
    Submit(MakePost(url, fields, timeoutSeconds), std::nullopt, std::move(callback));
}

void Http::PostForm(const std::string& url, const FormFields& fields, double timeoutSeconds,
                    std::weak_ptr<void> owner, Callback callback) {
    Submit(MakePost(url, fields, timeoutSeconds), std::move(owner), std::move(callback));
}

void Http::Send(HttpRequest request, Callback callback) {
    Submit(std::move(request), std::nullopt, std::move(callback));
}

void Http::Send(HttpRequest request, std::weak_ptr<void> owner, Callback callback) {
    Submit(std::move(request), std::move(owner), std::move(callback));
}

namespace {

// Runs the transfer on a multi handle of its own, listed while it runs so that AbandonAll can wake its
// wait; returns when it ends or once its generation is abandoned (then `abandoned` is set).
CURLcode RunTransfer(CURL* c, uint64_t generation, bool& abandoned) {
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), c) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    {
        // Checking and listing under one lock closes the gap between them: a stop before this
        // block is seen by the check, and one after it finds the handle in the list.
        std::lock_guard lock(g_transfersMutex);
        abandoned = Abandoned(generation);
        if (!abandoned) g_transfers.push_back(multi.get());
    }
    CURLcode rc = CURLE_OK;
    // Starts at 1 so that a transfer abandoned before the loop does not look finished below.
    int running = 1;
    while (!abandoned) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) break;
        // A stop after this check still wakes the poll: the wake-up stays pending until polled.
        if (Abandoned(generation)) {
            abandoned = true;
            break;
        }
        // One second is only the longest wait; socket activity, libcurl's own timers or
        // curl_multi_wakeup end it sooner.
        curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    if (running == 0) {
        int left = 0;
        // curl_multi_perform reports only on the multi handle; the transfer's own result, such as
        // a time-out or a failed connection, arrives in this message.
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &left))
            if (message->msg == CURLMSG_DONE) rc = message->data.result;
    }
    {
        // Must come before the multi handle is destroyed at return, or WakeAndAbandonAll could
        // wake a freed handle.
        std::lock_guard lock(g_transfersMutex);
        std::erase(g_transfers, multi.get());
    }
    curl_multi_remove_handle(multi.get(), c);
    return rc;
}

HttpResponse PerformIn(const HttpRequest& request, uint64_t generation) {
    HttpResponse response;
    if (!Http::IsHttpUrl(request.url)) {
        response.error = "only http and https URLs are fetched";
        Log::Warning("Http: refused URL " + request.url);
        return response;
    }
    Http::GlobalInit();
    if (!g_curlReady) {
        response.error = "HTTP is unavailable";
        return response;
    }
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        response.error = "could not create a transfer";
        return response;
    }
    CURL* c = easy.get();
    char errorText[CURL_ERROR_SIZE] = {};
    Transfer transfer{&response, request.maxBodyBytes};
    const long timeoutMs = TimeoutMilliseconds(request.timeoutSeconds, request.url);

    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    // Keeps libcurl from using signals for time-outs, which act on the whole process and do not
    // suit worker threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsHttpUrl sees only the first URL, so redirects need their own limit; a redirect to a file:
    // address fails here.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
#if LIBCURL_VERSION_NUM >= 0x075700
    // An abandoned transfer does not wait for its name look-up to finish (that can take many seconds).
    curl_easy_setopt(c, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Plankora/1.0");
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl keeps this pointer and does not copy the body, so the request must stay
        // unchanged until RunTransfer returns. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    std::unique_ptr<curl_slist, ListDeleter> headerList;
    for (const auto& [name, value] : request.headers) {
        std::string line = name + ": " + value;
        curl_slist* grown = curl_slist_append(headerList.get(), line.c_str());
        if (!grown) break;
        // Appending to a non-empty list returns the same head, so ownership is given up first; a
        // plain reset would free the list just extended.
        headerList.release();
        headerList.reset(grown);
    }
    if (headerList) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());

    bool abandoned = false;
    CURLcode rc = RunTransfer(c, generation, abandoned);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);

    // The order matters: an abandoned transfer still has CURLE_OK, and an aborting callback yields
    // only a general write error, so the specific causes are tested before rc.
    if (abandoned) {
        response.error = "abandoned: the application stopped";
        response.body.clear();
    } else if (transfer.bodyTooLarge) {
        response.error = "response body exceeds " + std::to_string(request.maxBodyBytes) + " bytes";
        response.body.clear();
    } else if (transfer.headersTooLarge) {
        response.error = "response headers exceed " + std::to_string(MAX_HEADER_BYTES) + " bytes";
        response.body.clear();
    } else if (rc != CURLE_OK) {
        response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
        // Drops whatever arrived before the failure, so a cut-off body is not taken for a whole
        // one.
        response.body.clear();
    } else if (response.status >= 400) {
        response.error = "HTTP " + std::to_string(response.status);
    }
    return response;
}

}  // namespace

// Blocks the calling thread and bypasses the pool, so it is not counted by PendingRequests, yet
// AbandonAll still stops it.
HttpResponse Http::Perform(const HttpRequest& request) { return PerformIn(request, g_generation.load()); }

bool Http::IsHttpUrl(const std::string& url) {
    auto hasScheme = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return hasScheme("http://") || hasScheme("https://");
}

std::string Http::UrlEncode(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    // Unsigned, since a negative char would be invalid for isalnum and a wrong index into HEX.
    // Each byte is encoded by itself: a space becomes %20 and UTF-8 "é" becomes %C3%A9.
    for (unsigned char ch : text) {
        if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.' || ch == '~') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += HEX[ch >> 4];
            out += HEX[ch & 15];
        }
    }
    return out;
}

// Names and values are encoded before joining, so an '&' or '=' inside them cannot split a field:
// {"a", "1&2"} and {"b", ""} give "a=1%262&b=".
std::string Http::FormEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += UrlEncode(name) + "=" + UrlEncode(value);
    }
    return out;
}

// The generation rises before the queue is emptied, so a job a worker grabs between the two steps
// is already old and ends without being delivered.
void Http::AbandonAll() {
    WakeAndAbandonAll();
    Pool().DropQueued();
}

int Http::PendingRequests() { return Pool().Pending(); }

bool Http::WaitIdle(double timeoutSeconds) { return Pool().WaitIdle(timeoutSeconds); }

}  // namespace engine
