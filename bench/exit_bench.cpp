// The time from the player's quit to the end of the process, with a network request held open by a
// server that took it and never answers, against the same quit with nothing in flight. Each run is a
// child process that starts the engine, quits the way the window's close does and exits; the parent
// holds the connection and measures until the child is gone. Target: at most 100 ms with the request held.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Interleaved.h"
#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/net/Http.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double REQUEST_TIMEOUT_SECONDS = 30;
constexpr double TARGET_MS = 100;

int Listen(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        std::perror("exit_bench: listen");
        std::exit(1);
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Takes the connection and reads the request's head, answering nothing; -1 when none came in time.
int TakeRequest(int listenFd) {
    pollfd p{listenFd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return -1;
    int fd = ::accept(listenFd, nullptr, nullptr);
    std::string head;
    char buffer[1024];
    while (fd >= 0 && head.find("\r\n\r\n") == std::string::npos) {
        pollfd q{fd, POLLIN, 0};
        if (::poll(&q, 1, 5000) <= 0) break;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
    }
    return fd;
}

[[noreturn]] void Child(const std::string& url, const std::string& dataDir, int go, int report) {
    engine::EngineOptions options;
    options.app.headless = true;
    options.app.dataDir = dataDir;
    options.app.logToFile = false;
    if (!engine::StartEngine(options)) std::_Exit(1);
    engine::Application::Step(1.0f / 60.0f);
    if (!url.empty()) engine::Http::Get(url, REQUEST_TIMEOUT_SECONDS, [](const engine::HttpResponse&) {});
    char byte = 0;
    if (::read(go, &byte, 1) != 1) std::_Exit(1);
    const auto quit = Clock::now();
    engine::Application::Quit();
    engine::Application::SendQuit();
    engine::StopEngine();
    const long long stamp = quit.time_since_epoch().count();
    if (::write(report, &stamp, sizeof stamp) != sizeof stamp) std::_Exit(1);
    std::exit(0);  // static destructors included: the network workers are joined here
}

// Seconds from the child's quit to its end; negative when the run failed.
double Run(bool holdRequest, int listenFd, int port, const std::string& dataDir) {
    int go[2], report[2];
    if (::pipe(go) != 0 || ::pipe(report) != 0) return -1;
    const std::string url = holdRequest ? "http://127.0.0.1:" + std::to_string(port) + "/held" : "";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(listenFd);
        Child(url, dataDir, go[0], report[1]);
    }
    ::close(go[0]);
    ::close(report[1]);
    int held = holdRequest ? TakeRequest(listenFd) : -1;
    bool ok = !holdRequest || held >= 0;
    char byte = 1;
    ok = ::write(go[1], &byte, 1) == 1 && ok;
    long long stamp = 0;
    ok = ::read(report[0], &stamp, sizeof stamp) == sizeof stamp && ok;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const auto end = Clock::now();
    if (held >= 0) ::close(held);
    ::close(go[1]);
    ::close(report[0]);
    if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double>(end - Clock::time_point(Clock::duration(stamp))).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    int port = 0;
    const int listenFd = Listen(port);
    const std::string dataDir = (std::filesystem::temp_directory_path() / ("plankora-exit-bench-" + std::to_string(::getpid()))).string();
    std::vector<double> held, idle;
    for (int r = 0; r < rounds; ++r) {
        for (int side = 0; side < 2; ++side) {
            const bool hold = (side == 0) == (r % 2 == 0);  // the order swaps every round
            const double seconds = Run(hold, listenFd, port, dataDir);
            if (seconds < 0) {
                std::fprintf(stderr, "exit_bench: a run failed\n");
                return 1;
            }
            (hold ? held : idle).push_back(seconds);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    ::close(listenFd);
    const double heldMs = bench::Median(held) * 1000, idleMs = bench::Median(idle) * 1000;
    const double worstMs = *std::max_element(held.begin(), held.end()) * 1000;
    std::printf("quit to process end, %d rounds (medians)\n", rounds);
    std::printf("request held open %8.1f ms (worst %.1f ms)   nothing in flight %8.1f ms   ratio %.2f\n", heldMs,
                worstMs, idleMs, idleMs > 0 ? heldMs / idleMs : 0);
    std::printf("target: request held open at most %.0f ms: %s\n", TARGET_MS, worstMs <= TARGET_MS ? "met" : "MISSED");
    return 0;
}
