/*
 * Runs a real redis-server as a child process for tests. Start makes a folder, picks a port and
 * calls Launch, which spawns the program and polls it until it answers a PING. Restart reuses the
 * port and folder, so clients keep their address and the data is loaded again. pid_ tells whether
 * there is a process to stop, and the folder may go only after that process has ended.
 */
#include "RedisTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The path of redis-server in $PATH, or "".
std::string FindServer() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // For "/usr/bin:/bin", 13 characters long, the entries start at 0 and 9; the next start, 14,
    // ends the loop.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/redis-server";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// Binds to port 0 so that the system picks a free port, then reads the number back. Returns 0 on
// failure.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // Closed so that the server can bind the port; from here until then another process may take
    // it.
    close(fd);
    return port;
}

// The server takes connections and has loaded its data (a PING is not answered "LOADING").
bool Answers(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    // Limits the wait for a reply to one second, so a server that accepts but stays silent cannot
    // hold up the polling.
    timeval timeout{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (ok) {
        // A Redis command is an array of strings: one element, four bytes long. Subtracting 1 from
        // the size below leaves out the terminating zero.
        const char ping[] = "*1\r\n$4\r\nPING\r\n";
        char reply[64] = {};
        // Other error replies count as an answer too. With a password set, the unauthenticated
        // PING is refused, which still shows that the server is up.
        ok = send(fd, ping, sizeof(ping) - 1, 0) == static_cast<ssize_t>(sizeof(ping) - 1) &&
             recv(fd, reply, sizeof(reply) - 1, 0) > 0 && std::string(reply).rfind("-LOADING", 0) != 0;
    }
    close(fd);
    return ok;
}

}  // namespace

bool RedisTestServer::Installed() { return !FindServer().empty(); }

RedisTestServer::~RedisTestServer() {
    Stop();
    RemoveFolder();
}

void RedisTestServer::RemoveFolder() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    // Removal errors are not thrown, so a folder left behind is reported as a test failure here.
    EXPECT_FALSE(std::filesystem::exists(folder_, ec)) << "the server's folder stays: " << folder_;
    folder_.clear();
}

bool RedisTestServer::Start(const std::string& password) {
    // A fixture that starts its server again (a test that replays its set-up) gets a fresh folder; the
    // last one goes with the last server.
    Stop();
    RemoveFolder();
    password_ = password;
    std::string pattern = testing::TempDir() + "plankora-redis-XXXXXX";
    if (!mkdtemp(pattern.data())) return false;
    folder_ = pattern;
    // Every attempt asks for a new port, since the last one may have been taken before the server
    // could bind it. The folder stays the same.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreePort();
        if (port_ > 0 && Launch()) return true;
        Stop();
    }
    return false;
}

bool RedisTestServer::Launch() {
    const std::string server = FindServer();
    if (server.empty()) return false;
    // The append-only file in folder_ is what Restart reads back. Without daemonizing, the spawned
    // process is the server itself, so pid_ is the one to signal and wait for.
    std::vector<std::string> args = {server,
                                     "--port",
                                     std::to_string(port_),
                                     "--bind",
                                     "127.0.0.1",
                                     "--dir",
                                     folder_,
                                     "--save",
                                     "",
                                     "--appendonly",
                                     "yes",
                                     "--logfile",
                                     folder_ + "/redis.log",
                                     "--daemonize",
                                     "no"};
    if (!password_.empty()) args.insert(args.end(), {"--requirepass", password_});
    // These pointers lead into the strings of args, so args must not change from here on; the
    // password is added above for that reason. The list must end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number and may leave pid_ undefined on failure, hence the
    // explicit -1.
    if (posix_spawn(&pid_, server.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
        return false;
    }
    return WaitReady(10);
}

bool RedisTestServer::WaitReady(double seconds) const {
    // A steady clock keeps the limit right when the system time is changed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) return false;  // it exited
        if (Answers(port_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

bool RedisTestServer::Restart() {
    Stop();
    return Launch();
}

void RedisTestServer::Stop() {
    // Needed beyond saving work: kill with -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Waits until the process is gone, so that its port and folder are free for what follows.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}
