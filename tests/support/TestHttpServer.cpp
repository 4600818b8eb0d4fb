/*
 * A small HTTP server on the loopback address for tests. AcceptLoop runs on its own thread and
 * gives each connection a further thread, where Serve reads one request, records it, asks the
 * handler for a reply and closes the connection. Handlers can therefore run at the same time.
 * mutex_ guards the recorded requests and the list of threads, while stopping_ ends the waiting
 * loops.
 */
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace {

// 1,048,576 bytes. The size is tested before each read, so the last read may go past it by less
// than one buffer.
constexpr size_t MAX_REQUEST_BYTES = 1 << 20;

bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a signal that would end the test process.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold, so it goes through
    // unsigned char.
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

}  // namespace

TestHttpServer::TestHttpServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; the real number is read back below for Url.
    address.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, once the socket listens and the port is known. A constructor that throws
    // earlier leaves no thread to join.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    stopping_ = true;
    // With the accept thread finished, no more connections can be added and the listening socket
    // is no longer in use.
    acceptThread_.join();
    ::close(listenFd_);
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock but joined without it: Serve needs the same mutex to record its
        // request, so joining while holding it could deadlock.
        connections.swap(connections_);
    }
    for (auto& t : connections) t.join();
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<TestHttpServer::Request> TestHttpServer::Requests() {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the test can read it while connections go on adding requests.
    return requests_;
}

void TestHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waits at most 20 ms at a time, so that stopping_ is noticed soon even when no client
        // connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        connections_.emplace_back([this, fd] { Serve(fd); });
    }
}

void TestHttpServer::Serve(int fd) {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    while (!stopping_ && data.size() < MAX_REQUEST_BYTES) {
        // The 4 is the blank line's "\r\n\r\n". Headers ending at 60 with a length of 5 are
        // complete at 69 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        data.append(buffer, static_cast<size_t>(n));
        // Searches all data so far, since the blank line may be split between two reads.
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            auto lower = Lower(data.substr(0, headerEnd));
            if (auto at = lower.find("content-length:"); at != std::string::npos)
                contentLength = std::stoul(lower.substr(at + 15));
        }
    }
    Request request;
    // A connection that ends before its headers are complete is neither recorded nor answered.
    if (headerEnd != std::string::npos) {
        std::string head = data.substr(0, headerEnd);
        request.body = data.substr(headerEnd + 4, contentLength);
        size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4.
        size_t s1 = first.find(' '), s2 = first.find(' ', s1 + 1);
        request.method = first.substr(0, s1);
        request.path = first.substr(s1 + 1, s2 - s1 - 1);
        size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            size_t end = head.find("\r\n", at);
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(at, end - at);
            if (auto colon = line.find(':'); colon != std::string::npos) {
                std::string value = line.substr(colon + 1);
                // A value that is empty or all spaces finds no other character, and the erase then
                // clears it whole.
                value.erase(0, value.find_first_not_of(' '));
                // Names are stored in lower case, so handlers must look them up that way. A
                // repeated header keeps its last value.
                request.headers[Lower(line.substr(0, colon))] = value;
            }
            at = end + 2;
        }
        {
            // Recorded before the handler runs, so a request that never gets an answer is still
            // listed. The lock ends first, which lets a handler call Requests.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        Reply reply = handler_(request);
        if (reply.neverAnswer) {
            // Holds the connection open and drops what arrives, until the client closes it or the
            // server stops.
            while (!stopping_) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) break;  // client gave up
            }
        } else {
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
            for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
            out += reply.chunked ? "Transfer-Encoding: chunked\r\n"
                                 : "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            out += "Connection: close\r\n\r\n";
            if (SendAll(fd, out)) {
                if (!reply.chunked) {
                    SendAll(fd, reply.body);
                } else {
                    constexpr size_t CHUNK = 1000;
                    bool open = true;
                    // A body of 2500 bytes goes out as pieces of 1000, 1000 and 500, with the
                    // hexadecimal sizes 3e8, 3e8 and 1f4. A failed send ends the loop.
                    for (size_t i = 0; open && i < reply.body.size(); i += CHUNK) {
                        std::string piece = reply.body.substr(i, CHUNK);
                        char size[32];
                        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
                        open = SendAll(fd, size + piece + "\r\n");
                    }
                    // The zero-sized chunk marks the end of the body; an empty body consists of it
                    // alone.
                    if (open) SendAll(fd, "0\r\n\r\n");
                }
            }
        }
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}
