/*
 * Lets a test post to real HTTP endpoints and then read back what arrived. Record adds an
 * endpoint, Start binds a port and begins listening, and Url builds the addresses to call.
 * Requests are handled on the server's threads, so a mutex guards the list they share with the
 * test.
 */
#pragma once
// A real HTTP server on a free loopback port, serving on its own thread while it lives.
// Record() installs a handler that keeps every request it gets and answers with a status.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

template <class ServerT = httplib::Server> class LoopbackServer {
public:
    struct Received {
        std::string path;
        std::string contentType;
        std::string body;
    };

    template <class... Args> explicit LoopbackServer(Args&&... args) : server(std::forward<Args>(args)...) {}
    ~LoopbackServer() {
        // stop() makes listen_after_bind() return, so the join can finish. If Start was never
        // called, there is no thread to join.
        server.stop();
        if (_thread.joinable()) _thread.join();
    }
    // The thread and the handlers hold this object's address, so it must not be copied.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Start() {
        // Binding comes before the thread starts, so port is already known when Start returns.
        port = server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string Url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }

    void Record(const std::string& path, int status, std::string answer = "{}") {
        server.Post(path, [this, status, answer](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(_mutex);
                _received.push_back({req.path, req.get_header_value("Content-Type"), req.body});
            }
            res.status = status;
            res.set_content(answer, "application/json");
        });
    }
    std::vector<Received> ReceivedSoFar() const {
        // Returns a copy, so the caller reads it without the lock while requests still arrive.
        std::lock_guard lock(_mutex);
        return _received;
    }

    ServerT server;
    int port = 0;

private:
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<Received> _received;
};

} // namespace test_support
