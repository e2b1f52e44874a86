#pragma once
/// HTTP HEAD requests run off the main thread: start one, poll its done flag, read its result or abort it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

/// How a request ended. An HTTP status of 400 or more is a ProtocolError.
enum class HttpResult : uint8_t { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

/// One request. Destroying the handle releases it; an unfinished request is aborted then. Main thread.
class HttpRequest {
public:
    virtual ~HttpRequest() = default;
    virtual bool IsDone() const = 0;
    /// InProgress until done.
    virtual HttpResult Result() const = 0;
    /// The response's HTTP status; 0 when none arrived.
    virtual int ResponseCode() const = 0;
    /// Why the request failed; empty on success.
    virtual std::string ErrorText() const = 0;
    /// Ends an unfinished request as a ConnectionError; it reports done within one 50 ms poll. No effect once
    /// done.
    virtual void Abort() = 0;
};

/// Sends HEAD requests. TLS peer and host name verification are always on; redirects are not followed.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    /// Starts a HEAD request for an http or https URL that ends by itself after `timeoutSeconds` whole
    /// seconds (at least 1). Never null: a request that cannot start is returned already failed.
    virtual std::unique_ptr<HttpRequest> StartHead(std::string_view url, int timeoutSeconds) = 0;

    /// The libcurl client: one worker thread drives every transfer; destroying the client aborts what is
    /// left.
    static std::unique_ptr<HttpClient> CreateCurl();
};

} // namespace eng
