#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/DatabaseStore.h"

struct redisContext;
struct redisReply;

namespace platform {

// Where the shared database server is and how to log in; all of it comes from the settings.
struct RedisEndpoint {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    std::string keyPrefix;
    double timeoutSeconds = 2;

    // The settings under `key` (host, port, user, password, key_prefix, timeout_seconds); none (logged, the
    // password never) when the host or port is missing or the key prefix is not plain letters and digits.
    static std::optional<RedisEndpoint> FromSettings(const std::string& key);
    // "redis://host:port/prefix": names the store without its login.
    std::string Origin() const;
};

// The networked store on a Redis server, so that players on many machines share one tree. Each node of
// the tree is three keys named from checked parts only (letters, digits, '-' and '_'):
//   <prefix>:f:<path>  a hash of the node's plain children (their values as JSON text): a roster's
//                      players and fields, a country's counter;
//   <prefix>:z:<path>  a sorted set of its numeric children by value: the country ranking;
//   <prefix>:k:<path>  the set of its children that are nodes themselves.
// Writes and transactions run under WATCH/MULTI/EXEC and start again when another client wrote the
// watched keys in between, so concurrent counters never lose an increment. The connection is made at the
// first request and made again after a failure.
class RedisTreeStore : public DatabaseStore {
public:
    explicit RedisTreeStore(RedisEndpoint endpoint);
    ~RedisTreeStore() override;

    bool Read(const DatabasePath& path, DatabaseJson& out, std::string& error) override;
    bool Write(const DatabasePath& path, const DatabaseJson& value, std::string& error) override;
    bool Transact(const DatabasePath& path, const std::function<bool(DatabaseJson&)>& update, bool& committed,
                  DatabaseJson& after, std::string& error) override;
    bool Query(const DatabasePath& path, const DatabaseQueryTerms& terms, DatabaseRows& rows,
               std::string& error) override;
    std::string Origin() const override { return endpoint_.Origin(); }
    std::string Identity() const override;
    void Interrupt() override;

    // A part that may go into a key: one or more letters, digits, '-' or '_'.
    static bool ValidKeyPart(const std::string& part);

private:
    struct ReplyFree {
        void operator()(redisReply* reply) const;
    };
    struct ContextFree {
        void operator()(redisContext* context) const;
    };
    using Reply = std::unique_ptr<redisReply, ReplyFree>;
    // One step of a planned write, queued inside MULTI.
    using Command = std::vector<std::string>;

    bool Connect(std::string& error);
    void Disconnect();
    Reply Run(const Command& args, std::string& error);
    bool CheckPath(const DatabasePath& path, std::string& error) const;
    std::string Key(char kind, const DatabasePath& node) const;
    bool ReadNode(const DatabasePath& node, DatabaseJson& out, std::string& error);
    bool ReadChildKeys(const DatabasePath& node, std::vector<std::string>& out, std::string& error);
    // Every node at and below `node`, the node first.
    bool CollectNodes(const DatabasePath& node, std::vector<DatabasePath>& out, std::string& error);
    bool Watch(const std::vector<std::string>& keys, std::string& error);
    // Watches the keys of the path's ancestors and of its subtree, which it lists in `existing`.
    bool WatchPath(const DatabasePath& path, std::vector<DatabasePath>& existing, std::string& error);
    // Watches what a write at the path touches and plans the commands that make `value` its value.
    bool PlanWrite(const DatabasePath& path, const DatabaseJson& value, std::vector<Command>& plan, std::string& error);
    void PlanAdd(const DatabasePath& node, const DatabaseJson& object, std::vector<Command>& plan) const;
    // MULTI, the plan, EXEC: false with no error when a watched key changed (the caller starts again).
    bool Execute(const std::vector<Command>& plan, std::string& error);

    RedisEndpoint endpoint_;
    std::unique_ptr<redisContext, ContextFree> context_;
    std::mutex socketMutex_;  // guards the two below, which Interrupt reads from another thread
    int socket_ = -1;         // the connection's socket while it is open
    bool interrupted_ = false;
};

}  // namespace platform
