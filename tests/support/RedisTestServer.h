#pragma once

#include <sys/types.h>

#include <string>

// A redis-server of the test's own: on a free port of 127.0.0.1, in a temporary folder, with every
// write appended to its log so that a restart keeps the data. Stopped (and its folder removed) when the
// object goes.
class RedisTestServer {
public:
    // Whether redis-server can be started on this machine.
    static bool Installed();
    // The message a test skips with when it is not.
    static constexpr const char* NOT_INSTALLED =
        "redis-server is not installed (scripts/deps.sh installs it): the shared-database tests are skipped";

    RedisTestServer() = default;
    ~RedisTestServer();
    RedisTestServer(const RedisTestServer&) = delete;
    RedisTestServer& operator=(const RedisTestServer&) = delete;

    // Starts the server in a fresh folder (a running one is stopped and its folder removed first), asking
    // clients for `password` when it is not empty; false when it does not answer.
    bool Start(const std::string& password = "");
    // Stops it (it writes its data out first) and starts it again on the same port and folder.
    bool Restart();
    void Stop();

    int Port() const { return port_; }
    bool Running() const { return pid_ > 0; }

private:
    bool Launch();
    bool WaitReady(double seconds) const;
    void RemoveFolder();

    std::string folder_;
    std::string password_;
    int port_ = 0;
    pid_t pid_ = -1;
};
