#pragma once
/// An HTTP/1.1 server on 127.0.0.1 for network tests: fixed routes, an optional self-signed TLS layer.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/engine/net/SelfSignedTls.h"

namespace eng::test {

/// Routes: /ok 200, /missing 404, /fail 500, /stall (reads the request, never answers), anything else 404.
/// Every connection runs on a thread of its own; destroying the server closes them all and joins.
class LoopbackHttpServer {
public:
    /// With `tls`, every connection starts with a TLS handshake under that identity.
    explicit LoopbackHttpServer(const SelfSignedTls* tls = nullptr) : _tls(tls) {
        if (pipe2(_wake, O_CLOEXEC) != 0) return;
        _listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        if (_listen < 0 || bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(_listen, 16) != 0)
            return;
        socklen_t length = sizeof(address);
        getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _acceptor = std::thread([this] { AcceptLoop(); });
    }
    ~LoopbackHttpServer() {
        _stopping = true;
        if (_wake[1] >= 0) (void)!write(_wake[1], "x", 1);
        if (_acceptor.joinable()) _acceptor.join();
        for (auto& t : _connections)
            t.join();
        for (int fd : {_listen, _wake[0], _wake[1]})
            if (fd >= 0) close(fd);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// 0 when the server could not start.
    int Port() const { return _port; }
    std::string Url(std::string_view path) const {
        return std::string(_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port) +
               std::string(path);
    }
    /// Request lines seen so far ("HEAD /ok").
    std::vector<std::string> Requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    int FailedHandshakes() const { return _failedHandshakes.load(); }
    /// Connections whose client has not closed them yet.
    int OpenConnections() const { return _open.load(); }

    /// A loopback port with no listener: connecting to it is refused.
    static int ClosedPort() {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        close(fd);
        return ntohs(address.sin_port);
    }

private:
    static sockaddr_in Loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    /// Waits until `fd` is readable (true) or the server stops (false).
    bool WaitReadable(int fd) const {
        pollfd entries[2] = {{fd, POLLIN, 0}, {_wake[0], POLLIN, 0}};
        while (!_stopping) {
            int n = poll(entries, 2, 100);
            if (n > 0 && (entries[1].revents & POLLIN)) return false;
            if (n > 0 && entries[0].revents) return true;
        }
        return false;
    }

    void AcceptLoop() {
        while (WaitReadable(_listen)) {
            int fd = accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ++_open;
            _connections.emplace_back([this, fd] {
                Serve(fd);
                close(fd);
                --_open;
            });
        }
    }

    void Serve(int fd) {
        timeval limit{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        SSL* ssl = nullptr;
        if (_tls) {
            ssl = _tls->Accept(fd);
            if (!ssl) {
                ++_failedHandshakes;
                return;
            }
        }
        Answer(fd, ssl);
        if (ssl) _tls->Close(ssl);
    }

    void Answer(int fd, SSL* ssl) {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!ssl && !WaitReadable(fd)) return;
            int n = ssl ? _tls->Read(ssl, buffer, sizeof(buffer)) : int(recv(fd, buffer, sizeof(buffer), 0));
            if (n <= 0) break;
            request.append(buffer, size_t(n));
        }
        // "HEAD /ok HTTP/1.1" is recorded as "HEAD /ok".
        std::string line = request.substr(0, request.find("\r\n"));
        size_t space = line.find(' ');
        if (space == std::string::npos) return;
        line = line.substr(0, line.find(' ', space + 1));
        std::string target = line.substr(space + 1);
        {
            std::lock_guard lock(_mutex);
            _requests.push_back(line);
        }
        if (target == "/stall") {
            // Keep the connection open until the client gives up or the server stops.
            while (WaitReadable(fd) && recv(fd, buffer, sizeof(buffer), 0) > 0) {
            }
            return;
        }
        std::string status = target == "/ok"     ? "200 OK"
                             : target == "/fail" ? "500 Internal Server Error"
                                                 : "404 Not Found";
        std::string response = "HTTP/1.1 " + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        if (ssl)
            _tls->Write(ssl, response);
        else
            (void)!send(fd, response.data(), response.size(), MSG_NOSIGNAL);
    }

    const SelfSignedTls* _tls;
    int _wake[2] = {-1, -1};
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _open{0};
    std::atomic<int> _failedHandshakes{0};
    mutable std::mutex _mutex;
    std::vector<std::string> _requests;
    std::thread _acceptor;
    std::list<std::thread> _connections;
};

} // namespace eng::test
