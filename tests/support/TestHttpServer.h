#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A one-purpose HTTP/1.1 server on 127.0.0.1 (port chosen by the system) for tests. Each connection
// gets one answer from the handler and is closed.
class TestHttpServer {
public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    struct Reply {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        bool chunked = false;
        bool neverAnswer = false;  // hold the connection open without a byte until the server stops
    };
    using Handler = std::function<Reply(const Request&)>;

    explicit TestHttpServer(Handler handler);
    ~TestHttpServer();

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const;
    std::vector<Request> Requests();

private:
    void AcceptLoop();
    void Serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<Request> requests_;
};
