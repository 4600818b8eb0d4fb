// The time from the player's quit to the end of the process, with a request held open by a server that
// took it and never answers (an HTTP look-up, or a read of the shared database), against the same quit
// with nothing in flight. Each run is a child process that starts the engine, quits the way the window's
// close does and exits; the parent holds the connection and measures until the child is gone.
// Target: at most 100 ms with a request held.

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
#include "engine/prefs/Settings.h"
#include "platform/RealtimeDatabase.h"
#include "platform/ReportingServices.h"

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

enum class Held { Nothing, Http, Database };

// Takes the connection and waits for the request's first bytes, answering nothing; -1 when none came.
int TakeRequest(int listenFd) {
    pollfd p{listenFd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return -1;
    int fd = ::accept(listenFd, nullptr, nullptr);
    char buffer[1024];
    pollfd q{fd, POLLIN, 0};
    if (fd < 0 || ::poll(&q, 1, 5000) <= 0 || ::recv(fd, buffer, sizeof buffer, 0) <= 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    return fd;
}

void StartRequest(Held held, int port) {
    if (held == Held::Http) {
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/held";
        engine::Http::Get(url, REQUEST_TIMEOUT_SECONDS, [](const engine::HttpResponse&) {});
    } else if (held == Held::Database) {
        engine::Settings::Set(platform::RealtimeDatabase::SETTING_BACKEND, "\"redis\"");
        engine::Settings::Set(platform::RealtimeDatabase::SETTING_REDIS,
                              R"({"host": "127.0.0.1", "port": )" + std::to_string(port) +
                                  R"(, "key_prefix": "bench", "timeout_seconds": )" +
                                  std::to_string(static_cast<int>(REQUEST_TIMEOUT_SECONDS)) + "}");
        platform::ReportingServices::Database().RootReference().Child("held").GetValueAsync(
            platform::RealtimeDatabase::Unowned(), [](const platform::DatabaseResult&) {});
    }
}

[[noreturn]] void Child(Held held, int port, const std::string& dataDir, int go, int report) {
    engine::EngineOptions options;
    options.app.headless = true;
    options.app.dataDir = dataDir;
    options.app.logToFile = false;
    if (!engine::StartEngine(options)) std::_Exit(1);
    engine::Application::Step(1.0f / 60.0f);
    StartRequest(held, port);
    char byte = 0;
    if (::read(go, &byte, 1) != 1) std::_Exit(1);
    const auto quit = Clock::now();
    engine::Application::Quit();
    engine::Application::SendQuit();
    engine::StopEngine();
    const long long stamp = quit.time_since_epoch().count();
    if (::write(report, &stamp, sizeof stamp) != sizeof stamp) std::_Exit(1);
    std::exit(0);  // static destructors included: the network and database workers are joined here
}

// Seconds from the child's quit to its end; negative when the run failed.
double Run(Held what, int listenFd, int port, const std::string& dataDir) {
    int go[2], report[2];
    if (::pipe(go) != 0 || ::pipe(report) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(listenFd);
        std::freopen("/dev/null", "w", stderr);  // the child's log of its abandoned requests
        Child(what, port, dataDir, go[0], report[1]);
    }
    ::close(go[0]);
    ::close(report[1]);
    int held = what != Held::Nothing ? TakeRequest(listenFd) : -1;
    bool ok = what == Held::Nothing || held >= 0;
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
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("plankora-exit-bench-" + std::to_string(::getpid()))).string();
    const Held sides[] = {Held::Http, Held::Database, Held::Nothing};
    std::vector<double> times[3];
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < 3; ++i) {
            const int side = (r % 2 == 0) ? i : 2 - i;  // the order turns round every other round
            const double seconds = Run(sides[side], listenFd, port, dataDir);
            if (seconds < 0) {
                std::fprintf(stderr, "exit_bench: a run failed\n");
                return 1;
            }
            times[side].push_back(seconds);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    ::close(listenFd);
    const double idleMs = bench::Median(times[2]) * 1000;
    std::printf("quit to process end, %d rounds, medians (a request held open for up to %.0f s)\n", rounds,
                REQUEST_TIMEOUT_SECONDS);
    bool met = true;
    const char* names[] = {"HTTP request held", "database read held"};
    for (int side = 0; side < 2; ++side) {
        const double ms = bench::Median(times[side]) * 1000;
        const double worstMs = *std::max_element(times[side].begin(), times[side].end()) * 1000;
        met = met && worstMs <= TARGET_MS;
        std::printf("%-20s %8.1f ms (worst %7.1f ms)   nothing in flight %6.1f ms   ratio %.2f\n", names[side], ms,
                    worstMs, idleMs, idleMs > 0 ? ms / idleMs : 0);
    }
    std::printf("target: at most %.0f ms with a request held (worst run): %s\n", TARGET_MS, met ? "met" : "MISSED");
    return 0;
}
