/*
 * Runs HTTP HEAD requests through libcurl, loaded at run time with dlopen, on one worker thread
 * per client. StartHead puts a shared Transfer in the worker's pending list; the worker takes it
 * over, drives it on its multi handle and publishes the outcome through the done flag, which the
 * request handle polls. Aborting sets a flag and wakes the worker, so libcurl handles are used and
 * freed on the worker thread while it runs. Shutdown must stop and join that thread before the
 * multi handle is cleaned up.
 */
#include "engine/net/HttpClient.h"

#include <atomic>
#include <curl/curl.h>
#include <dlfcn.h>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/base/Log.h"

namespace eng {
namespace {

/// One transfer, shared by its handle and the worker. The worker writes the outcome, then sets done.
struct Transfer {
    std::string url;
    // A long because libcurl reads this option from a variadic argument as a long; an int passed
    // there would be undefined behaviour.
    long timeoutSeconds = 1;
    std::atomic<bool> abort{false};
    std::atomic<bool> done{false};
    HttpResult result = HttpResult::InProgress;
    int responseCode = 0;
    std::string error;
    // Worker only.
    CURL* easy = nullptr;
    // libcurl keeps a pointer to this buffer, so the Transfer must outlive its easy handle. The
    // worker's active list holds a reference until End has freed the handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Runs once per transfer. The release store pairs with the acquire load in
    // CurlRequest::IsDone, so a reader that sees done also sees the three plain fields; they must
    // not change afterwards.
    void Finish(HttpResult outcome, int code, std::string text) {
        result = outcome;
        responseCode = code;
        error = std::move(text);
        done.store(true, std::memory_order_release);
    }
};

// Sorts libcurl failures into the public results. What is not listed counts as a connection
// failure, for example a timeout, a failed name lookup or a refused connection. Complete handles
// CURLE_OK and callback aborts before it gets here.
HttpResult Classify(CURLcode code) {
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpResult::ProtocolError;
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_FILESIZE_EXCEEDED:
        return HttpResult::DataProcessingError;
    default:
        return HttpResult::ConnectionError;
    }
}

// Claims every byte as consumed: a smaller return value would make libcurl fail the transfer with
// CURLE_WRITE_ERROR, and with no callback set it would write to stdout.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// Called by libcurl on the worker thread during multiPerform. A nonzero return ends the transfer
// with CURLE_ABORTED_BY_CALLBACK, which Complete reports as aborted.
int Progress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(data)->abort.load() ? 1 : 0;
}

/// libcurl's calls, looked up when the first HTTP client starts: the library and the many it pulls in are
/// not loaded while the game starts, before its first frame.
struct CurlApi {
    CURLcode (*globalInit)(long);
    CURL* (*easyInit)();
    // Calls through this pointer are variadic and get no type checks, so each value must have the
    // exact type the option expects, such as 1L rather than 1.
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
    CURLM* (*multiInit)();
    CURLMcode (*multiAddHandle)(CURLM*, CURL*);
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
    CURLMcode (*multiPerform)(CURLM*, int*);
    CURLMsg* (*multiInfoRead)(CURLM*, int*);
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multiWakeup)(CURLM*);
    CURLMcode (*multiCleanup)(CURLM*);
};

constexpr const char* LIBCURL = "libcurl.so.4";

/// Loaded and initialised once, on first use; null (and logged once) when the library cannot be loaded.
const CurlApi* Curl() {
    // The static initialiser runs once even when several threads arrive together, and a failure is
    // kept too: later clients get the same null without another attempt.
    static const CurlApi* api = []() -> const CurlApi* {
        void* library = dlopen(LIBCURL, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            Log::ErrorF("[HttpClient] {} cannot be loaded: {}", LIBCURL, dlerror());
            return nullptr;
        }
        static CurlApi loaded{};
        bool found = true;
        // Casts each looked-up symbol to the type of the field it fills. One missing symbol clears
        // found for good, so the table is handed out complete or not at all.
        auto bind = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            found = found && call;
        };
        bind(loaded.globalInit, "curl_global_init");
        bind(loaded.easyInit, "curl_easy_init");
        bind(loaded.easySetopt, "curl_easy_setopt");
        bind(loaded.easyGetinfo, "curl_easy_getinfo");
        bind(loaded.easyCleanup, "curl_easy_cleanup");
        bind(loaded.easyStrerror, "curl_easy_strerror");
        bind(loaded.multiInit, "curl_multi_init");
        bind(loaded.multiAddHandle, "curl_multi_add_handle");
        bind(loaded.multiRemoveHandle, "curl_multi_remove_handle");
        bind(loaded.multiPerform, "curl_multi_perform");
        bind(loaded.multiInfoRead, "curl_multi_info_read");
        bind(loaded.multiPoll, "curl_multi_poll");
        bind(loaded.multiWakeup, "curl_multi_wakeup");
        bind(loaded.multiCleanup, "curl_multi_cleanup");
        if (!found) {
            Log::ErrorF("[HttpClient] {} lacks calls the client needs", LIBCURL);
            return nullptr;
        }
        loaded.globalInit(CURL_GLOBAL_DEFAULT);
        return &loaded;
    }();
    return api;
}

/// The worker thread and its multi handle. Shared with the request handles, which wake it on abort.
class CurlWorker {
public:
    // Without libcurl or a multi handle no thread is started and _multi stays null, which Submit
    // reports as false. The thread starts in the body, once the members it uses are set.
    CurlWorker() : _curl(Curl()) {
        _multi = _curl ? _curl->multiInit() : nullptr;
        if (_multi) _thread = std::thread([this] { Loop(); });
    }
    ~CurlWorker() { Stop(); }
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Hands the transfer to the worker. On false the worker has kept no reference, and the caller
    // must finish the transfer itself.
    bool Submit(std::shared_ptr<Transfer> transfer) {
        std::lock_guard lock(_mutex);
        if (!_multi || _stopping) return false;
        _pending.push_back(std::move(transfer));
        // An idle worker may sleep for up to a second in multiPoll. The wakeup is remembered if it
        // comes before the poll, so it is not lost; holding the lock keeps Stop from freeing the
        // multi handle meanwhile.
        _curl->multiWakeup(_multi);
        return true;
    }

    void Wake() {
        std::lock_guard lock(_mutex);
        if (_multi && !_stopping) _curl->multiWakeup(_multi);
    }

    void Stop() {
        {
            // The lock is released before the join, since Loop needs it to see _stopping; joining
            // while holding it would deadlock.
            std::lock_guard lock(_mutex);
            if (_stopping) return;
            _stopping = true;
            if (_multi) _curl->multiWakeup(_multi);
        }
        if (_thread.joinable()) _thread.join();
        std::lock_guard lock(_mutex);
        // These transfers never reached Begin and own no easy handle, so Finish is enough. Loop
        // has already ended the active ones, which leaves the multi handle empty for its cleanup.
        for (auto& transfer : _pending)
            transfer->Finish(HttpResult::ConnectionError, 0, "the HTTP client was shut down");
        _pending.clear();
        if (_multi) _curl->multiCleanup(_multi);
        _multi = nullptr;
    }

private:
    void Loop() {
        std::vector<std::shared_ptr<Transfer>> active;
        for (;;) {
            std::vector<std::shared_ptr<Transfer>> incoming;
            {
                // Only the swap happens under the lock, so Submit and Wake never wait for network
                // work.
                std::lock_guard lock(_mutex);
                if (_stopping) break;
                incoming.swap(_pending);
            }
            for (auto& transfer : incoming)
                if (Begin(*transfer)) active.push_back(std::move(transfer));

            int running = 0;
            _curl->multiPerform(_multi, &running);
            int left = 0;
            while (CURLMsg* message = _curl->multiInfoRead(_multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // Complete removes the easy handle from the multi handle, which invalidates
                // message, so nothing reads it after that call.
                for (auto it = active.begin(); it != active.end(); ++it) {
                    if ((*it)->easy != message->easy_handle) continue;
                    Complete(**it, message->data.result);
                    active.erase(it);
                    break;
                }
            }
            // Ends aborted transfers here as well, without waiting for libcurl to call Progress.
            // Those that completed above have already left the list, so none is ended twice.
            std::erase_if(active, [this](const std::shared_ptr<Transfer>& transfer) {
                if (!transfer->abort.load()) return false;
                End(*transfer, HttpResult::ConnectionError, 0, "aborted");
                return true;
            });
            // The timeout is only an upper limit: socket activity or a wakeup ends the wait
            // sooner.
            _curl->multiPoll(_multi, nullptr, 0, active.empty() ? 1000 : 100, nullptr);
        }
        for (auto& transfer : active)
            End(*transfer, HttpResult::ConnectionError, 0, "the HTTP client was shut down");
    }

    // Returns true once the transfer is on the multi handle. On false it is already finished and
    // must not enter the active list.
    bool Begin(Transfer& t) {
        if (t.abort.load()) {
            t.Finish(HttpResult::ConnectionError, 0, "aborted");
            return false;
        }
        t.easy = _curl->easyInit();
        if (!t.easy) {
            t.Finish(HttpResult::ConnectionError, 0, "could not create the request");
            return false;
        }
        CURL* e = t.easy;
        _curl->easySetopt(e, CURLOPT_URL, t.url.c_str());
        _curl->easySetopt(e, CURLOPT_NOBODY, 1L);
        _curl->easySetopt(e, CURLOPT_TIMEOUT, t.timeoutSeconds);
        // Keeps libcurl from using signals for timeouts, which is needed when it runs off the main
        // thread.
        _curl->easySetopt(e, CURLOPT_NOSIGNAL, 1L);
        _curl->easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is therefore the final answer: a 301 is below 400 and ends as Success with
        // code 301.
        _curl->easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        _curl->easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        _curl->easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // The device's own loopback never goes through a proxy.
        _curl->easySetopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        _curl->easySetopt(e, CURLOPT_WRITEFUNCTION, &Discard);
        // Progress callbacks are off by default; without this line Progress would never be called.
        _curl->easySetopt(e, CURLOPT_NOPROGRESS, 0L);
        _curl->easySetopt(e, CURLOPT_XFERINFOFUNCTION, &Progress);
        _curl->easySetopt(e, CURLOPT_XFERINFODATA, &t);
        _curl->easySetopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        // The handle did not join the multi handle, so it is cleaned up directly instead of
        // through End, which would remove it first.
        if (_curl->multiAddHandle(_multi, e) != CURLM_OK) {
            _curl->easyCleanup(e);
            t.easy = nullptr;
            t.Finish(HttpResult::ConnectionError, 0, "could not start the request");
            return false;
        }
        return true;
    }

    // An HTTP error status is not a libcurl error here, so the status decides: 204 becomes
    // Success, 404 a ProtocolError with the text "HTTP status 404". The status is read first
    // because End frees the easy handle.
    void Complete(Transfer& t, CURLcode code) {
        long status = 0;
        _curl->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (code == CURLE_OK && status >= 400) {
            End(t, HttpResult::ProtocolError, int(status), fmt::format("HTTP status {}", status));
        } else if (code == CURLE_OK) {
            End(t, HttpResult::Success, int(status), "");
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            End(t, HttpResult::ConnectionError, int(status), "aborted");
        } else {
            // The buffer usually holds more detail than the generic text for the code, but it can
            // be empty. The text is copied before End.
            std::string text = t.errorBuffer[0] ? t.errorBuffer : _curl->easyStrerror(code);
            End(t, Classify(code), int(status), std::move(text));
        }
    }

    // Removes the handle from the multi handle before freeing it, as libcurl requires, and
    // finishes last, so a done transfer holds no libcurl resources.
    void End(Transfer& t, HttpResult result, int status, std::string text) {
        _curl->multiRemoveHandle(_multi, t.easy);
        _curl->easyCleanup(t.easy);
        t.easy = nullptr;
        t.Finish(result, status, std::move(text));
    }

    const CurlApi* _curl;
    // Guards _pending, _stopping and the lifetime of _multi against Submit, Wake and Stop. Loop
    // uses _multi without it, because Stop clears the pointer only after the join.
    std::mutex _mutex;
    CURLM* _multi = nullptr;
    bool _stopping = false;
    std::vector<std::shared_ptr<Transfer>> _pending;
    std::thread _thread;
};

// The main thread's view of a transfer. Its weak reference lets a handle outlive the client
// without keeping the worker alive.
class CurlRequest : public HttpRequest {
public:
    CurlRequest(std::shared_ptr<Transfer> transfer, std::weak_ptr<CurlWorker> worker)
        : _transfer(std::move(transfer)), _worker(std::move(worker)) {}
    ~CurlRequest() override { Abort(); }

    bool IsDone() const override { return _transfer->done.load(std::memory_order_acquire); }
    HttpResult Result() const override { return IsDone() ? _transfer->result : HttpResult::InProgress; }
    int ResponseCode() const override { return IsDone() ? _transfer->responseCode : 0; }
    std::string ErrorText() const override { return IsDone() ? _transfer->error : std::string(); }
    // Returns without waiting, so the request stays InProgress until the worker finishes it. The
    // exchange makes repeated calls harmless. If the worker is gone, Stop has already finished the
    // transfer.
    void Abort() override {
        if (IsDone() || _transfer->abort.exchange(true)) return;
        if (auto worker = _worker.lock()) worker->Wake();
    }

private:
    std::shared_ptr<Transfer> _transfer;
    std::weak_ptr<CurlWorker> _worker;
};

class CurlHttpClient : public HttpClient {
public:
    // Stops the worker explicitly, because a request handle may briefly hold a reference to it
    // during Abort.
    ~CurlHttpClient() override { _worker->Stop(); }

    std::unique_ptr<HttpRequest> StartHead(std::string_view url, int timeoutSeconds) override {
        auto transfer = std::make_shared<Transfer>();
        transfer->url = std::string(url);
        // Raised to at least 1 because libcurl takes a timeout of 0 as no limit.
        transfer->timeoutSeconds = timeoutSeconds < 1 ? 1 : timeoutSeconds;
        if (!_worker->Submit(transfer)) {
            Log::Error("[HttpClient] libcurl could not be started");
            transfer->Finish(HttpResult::ConnectionError, 0, "libcurl could not be started");
        }
        return std::make_unique<CurlRequest>(std::move(transfer), _worker);
    }

private:
    std::shared_ptr<CurlWorker> _worker = std::make_shared<CurlWorker>();
};

} // namespace

std::unique_ptr<HttpClient> HttpClient::CreateCurl() {
    return std::make_unique<CurlHttpClient>();
}

} // namespace eng
