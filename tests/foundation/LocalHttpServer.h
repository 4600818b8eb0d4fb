/*
 * Runs a small loopback TCP server on one background thread that lives as long as the object. The
 * constructor binds, listens and reads the port back before it starts the thread, so the URL can
 * be used as soon as the object exists. The thread takes one connection at a time and counts it
 * before replying. The destructor raises an atomic flag, joins the thread and only then closes the
 * listening socket the thread was polling.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

// Answers every GET on 127.0.0.1 (a port the system picks) with one fixed reply, or with nothing at
// all until it stops.
class LocalHttpServer {
public:
    explicit LocalHttpServer(int status, std::string body, bool silent = false)
        : status_(status), body_(std::move(body)), silent_(silent) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(fd_, 8);
        socklen_t length = sizeof address;
        // The zeroed address asked for port 0, which lets the system choose, so the real port has
        // to be read back from the bound socket.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stopping_ = true;
        thread_.join();
        close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config.json"; }
    int Requests() const { return requests_; }

private:
    void Serve() {
        while (!stopping_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout bounds how long the destructor's join waits on an idle server:
            // each time it runs out, the loop checks the stop flag again.
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            ++requests_;
            char buffer[4096];
            (void)!read(client, buffer, sizeof buffer);
            // A silent server keeps this client connected until the stop flag is set, so no second
            // client is accepted meanwhile.
            if (silent_) {
                while (!stopping_) usleep(10000);
            } else {
                const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Status\r\nContent-Type: application/json\r\n"
                                          "Content-Length: " + std::to_string(body_.size()) +
                                          "\r\nConnection: close\r\n\r\n" + body_;
                (void)!write(client, reply.data(), reply.size());
            }
            close(client);
        }
    }

    int status_;
    std::string body_;
    bool silent_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};
