/*
 * Keeps a JSON tree on a Redis server with up to three keys per node: 'f', a hash of its plain
 * values as JSON text; 'z', a sorted set ranking the numeric ones; 'k', a set naming the children
 * that are nodes themselves. Reads walk these keys downwards. Writes watch keys, plan the whole
 * list of commands, then send it between MULTI and EXEC, and start again when a watched key
 * changed. All of this shares one connection, opened on demand, because Redis ties watches and
 * transactions to the connection that made them.
 */
#include "platform/RedisTreeStore.h"

#include <hiredis/hiredis.h>
#include <sys/socket.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/prefs/Settings.h"

namespace platform {

namespace {

// Another client writing the same keys makes a write start again; past this many tries it fails.
constexpr int MAX_ATTEMPTS = 1000;

// The first count segments, where count must not exceed the path's size: for a/b, 1 gives a and 0
// gives the root.
DatabasePath Prefix(const DatabasePath& path, size_t count) { return DatabasePath(path.begin(), path.begin() + count); }

DatabasePath ChildPath(const DatabasePath& node, const std::string& child) {
    DatabasePath path = node;
    path.push_back(child);
    return path;
}

DatabaseJson ParseStored(const char* text, size_t length) {
    // The last argument turns parse exceptions off, so bad text gives a discarded value instead:
    // 12 reads as a number, while hello is not JSON and stays text.
    DatabaseJson value = DatabaseJson::parse(std::string(text, length), nullptr, false);
    // A field written by another program as plain text reads as that text.
    if (value.is_discarded()) return DatabaseJson(std::string(text, length));
    return value;
}

bool IsNil(const redisReply* reply) { return reply && reply->type == REDIS_REPLY_NIL; }

}  // namespace

// ---- RedisEndpoint

std::optional<RedisEndpoint> RedisEndpoint::FromSettings(const std::string& key) {
    RedisEndpoint endpoint;
    endpoint.host = engine::Settings::GetString(key + ".host", "");
    endpoint.port = engine::Settings::GetInt(key + ".port", 0);
    endpoint.user = engine::Settings::GetString(key + ".user", "");
    endpoint.password = engine::Settings::GetString(key + ".password", "");
    endpoint.keyPrefix = engine::Settings::GetString(key + ".key_prefix", "");
    endpoint.timeoutSeconds = engine::Settings::GetFloat(key + ".timeout_seconds", 2);
    // A missing host reads as empty and a missing port as 0, so both are refused here.
    if (endpoint.host.empty() || endpoint.port <= 0 || endpoint.port > 65535) {
        engine::Log::Error("Database Error: the setting " + key + " needs a host and a port");
        return std::nullopt;
    }
    // An empty prefix fails as well, which makes this setting mandatory.
    if (!RedisTreeStore::ValidKeyPart(endpoint.keyPrefix)) {
        engine::Log::Error("Database Error: the setting " + key + ".key_prefix must be letters, digits, '-' or '_'");
        return std::nullopt;
    }
    // Written as a negation so that NaN gets the default too, along with zero and negative values.
    if (!(endpoint.timeoutSeconds > 0)) endpoint.timeoutSeconds = 2;
    return endpoint;
}

std::string RedisEndpoint::Origin() const { return "redis://" + host + ":" + std::to_string(port) + "/" + keyPrefix; }

// ---- RedisTreeStore

void RedisTreeStore::ReplyFree::operator()(redisReply* reply) const { freeReplyObject(reply); }
void RedisTreeStore::ContextFree::operator()(redisContext* context) const { redisFree(context); }

RedisTreeStore::RedisTreeStore(RedisEndpoint endpoint) : endpoint_(std::move(endpoint)) {}

RedisTreeStore::~RedisTreeStore() = default;

// The password enters only as a hash. std::hash promises equal results only within one run of the
// program, so this text is for comparing, not for storing.
std::string RedisTreeStore::Identity() const {
    return Origin() + "#" + endpoint_.user + "#" + std::to_string(std::hash<std::string>{}(endpoint_.password));
}

// Keeps ':' and '/' out of every part, since Key joins with them: a single segment "a/b" would
// otherwise name the same key as the path a, b. The loop uses unsigned char because isalnum is
// undefined for negative values, and the 128 limit shuts out letters a locale may add.
bool RedisTreeStore::ValidKeyPart(const std::string& part) {
    if (part.empty()) return false;
    for (unsigned char c : part)
        if (!(std::isalnum(c) && c < 128) && c != '-' && c != '_') return false;
    return true;
}

// Meant for a thread other than the worker, so it touches only the flag and the socket number,
// both under the mutex, and leaves context_ to the worker.
void RedisTreeStore::Interrupt() {
    std::lock_guard lock(socketMutex_);
    interrupted_ = true;
    // A blocked read or write returns at once; the worker then drops the connection.
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
}

void RedisTreeStore::Disconnect() {
    {
        std::lock_guard lock(socketMutex_);
        socket_ = -1;  // before the socket closes: an interrupt never shuts down a reused number
    }
    context_.reset();
}

// Reuses the open connection unless hiredis has marked it with an error, which makes a context
// unusable for good. Otherwise it connects and logs in; on false, error is set and no connection
// is kept.
bool RedisTreeStore::Connect(std::string& error) {
    if (context_ && !context_->err) return true;
    Disconnect();
    {
        std::lock_guard lock(socketMutex_);
        if (interrupted_) {
            error = "the shared database is closing";
            return false;
        }
    }
    const double whole = std::floor(endpoint_.timeoutSeconds);
    // timeval wants whole seconds and microseconds apart: 2.5 becomes 2 and 500000.
    timeval timeout{static_cast<time_t>(whole), static_cast<suseconds_t>((endpoint_.timeoutSeconds - whole) * 1e6)};
    redisContext* context = redisConnectWithTimeout(endpoint_.host.c_str(), endpoint_.port, timeout);
    if (!context || context->err) {
        if (context) redisFree(context);
        error = "cannot reach the shared database at " + endpoint_.host + ":" + std::to_string(endpoint_.port);
        return false;
    }
    // The timeout given above covers only connecting; this one bounds each later read and write,
    // so a silent server cannot block the worker forever.
    redisSetTimeout(context, timeout);
    context_.reset(context);
    {
        std::lock_guard lock(socketMutex_);
        if (interrupted_) {  // interrupted while connecting, when there was no socket to shut down yet
            socket_ = -1;
            context_.reset();
            error = "the shared database is closing";
            return false;
        }
        // Published before the login, so an interrupt can also break off a blocked AUTH.
        socket_ = context->fd;
    }
    // With a user the command is AUTH user password, without one AUTH password. A user set without
    // a password sends no login at all.
    if (!endpoint_.password.empty()) {
        Command login{"AUTH"};
        if (!endpoint_.user.empty()) login.push_back(endpoint_.user);
        login.push_back(endpoint_.password);
        std::vector<const char*> argv;
        std::vector<size_t> lengths;
        for (const auto& a : login) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
        }
        Reply reply(static_cast<redisReply*>(
            redisCommandArgv(context_.get(), static_cast<int>(argv.size()), argv.data(), lengths.data())));
        // The server's answer is not repeated: it could echo what was sent.
        if (!reply || reply->type == REDIS_REPLY_ERROR) {
            Disconnect();
            error = "the shared database refused the login";
            return false;
        }
    }
    return true;
}

// Sends one command and waits for its reply. Null means failure with error set; a nil answer from
// the server is a valid reply, so callers that care must check the type.
RedisTreeStore::Reply RedisTreeStore::Run(const Command& args, std::string& error) {
    if (!Connect(error)) return nullptr;
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    // Arguments travel with their lengths and no format string, so JSON text holding spaces,
    // quotes or percent signs arrives unchanged.
    Reply reply(static_cast<redisReply*>(
        redisCommandArgv(context_.get(), static_cast<int>(argv.size()), argv.data(), lengths.data())));
    if (!reply) {
        Disconnect();  // the next request connects again
        std::lock_guard lock(socketMutex_);
        error = interrupted_ ? "the shared database is closing" : "the connection to the shared database failed";
        return nullptr;
    }
    if (reply->type == REDIS_REPLY_ERROR) {
        error = "the shared database answered: " + std::string(reply->str, reply->len);
        return nullptr;
    }
    return reply;
}

bool RedisTreeStore::CheckPath(const DatabasePath& path, std::string& error) const {
    for (const auto& part : path)
        if (!ValidKeyPart(part)) {
            error = "invalid path for the shared database (letters, digits, '-' and '_' only)";
            return false;
        }
    return true;
}

// With prefix p, kind 'f' and path a/b this gives "p:f:a/b"; the root gives "p:f:".
std::string RedisTreeStore::Key(char kind, const DatabasePath& node) const {
    std::string key = endpoint_.keyPrefix + ":" + kind + ":";
    for (size_t i = 0; i < node.size(); ++i) key += (i ? "/" : "") + node[i];
    return key;
}

bool RedisTreeStore::ReadChildKeys(const DatabasePath& node, std::vector<std::string>& out, std::string& error) {
    out.clear();
    Reply reply = Run({"SMEMBERS", Key('k', node)}, error);
    if (!reply) return false;
    for (size_t i = 0; i < reply->elements; ++i) out.emplace_back(reply->element[i]->str, reply->element[i]->len);
    return true;
}

// Rebuilds the object of a node: plain values from its hash, then each child node by recursion.
// That costs two round trips per node, so reading near the root of a large tree is slow.
bool RedisTreeStore::ReadNode(const DatabasePath& node, DatabaseJson& out, std::string& error) {
    out = DatabaseJson::object();
    Reply fields = Run({"HGETALL", Key('f', node)}, error);
    if (!fields) return false;
    // HGETALL answers with names and values in turn, hence the step of two.
    for (size_t i = 0; i + 1 < fields->elements; i += 2) {
        const redisReply* name = fields->element[i];
        const redisReply* value = fields->element[i + 1];
        out[std::string(name->str, name->len)] = ParseStored(value->str, value->len);
    }
    std::vector<std::string> children;
    if (!ReadChildKeys(node, children, error)) return false;
    for (const auto& child : children) {
        DatabaseJson value;
        if (!ReadNode(ChildPath(node, child), value, error)) return false;
        // A child whose keys hold nothing is left out, as the tree has no empty objects.
        if (!value.empty()) out[child] = std::move(value);
    }
    return true;
}

// Lists the node first and then its descendants, parents before children; WatchPath relies on the
// node being at index 0.
bool RedisTreeStore::CollectNodes(const DatabasePath& node, std::vector<DatabasePath>& out, std::string& error) {
    out.push_back(node);
    std::vector<std::string> children;
    if (!ReadChildKeys(node, children, error)) return false;
    for (const auto& child : children)
        if (!CollectNodes(ChildPath(node, child), out, error)) return false;
    return true;
}

bool RedisTreeStore::Read(const DatabasePath& path, DatabaseJson& out, std::string& error) {
    if (!CheckPath(path, error)) return false;
    // The root has no parent hash to look in. It stays an object even when empty, whereas an empty
    // node at any other path reads as null below.
    if (path.empty()) return ReadNode(path, out, error);
    const DatabasePath parent = Prefix(path, path.size() - 1);
    // A plain value lives in its parent's hash: a/b is field b of the hash of a. A nil answer
    // means the path is a node or absent.
    Reply scalar = Run({"HGET", Key('f', parent), path.back()}, error);
    if (!scalar) return false;
    if (scalar->type == REDIS_REPLY_STRING) {
        out = ParseStored(scalar->str, scalar->len);
        return true;
    }
    if (!ReadNode(path, out, error)) return false;
    if (out.empty()) out = DatabaseJson();
    return true;
}

// WATCH adds to the keys already watched on the connection, so several calls build up one set
// until EXEC, DISCARD or UNWATCH clears it.
bool RedisTreeStore::Watch(const std::vector<std::string>& keys, std::string& error) {
    if (keys.empty()) return true;
    Command watch{"WATCH"};
    watch.insert(watch.end(), keys.begin(), keys.end());
    return Run(watch, error) != nullptr;
}

bool RedisTreeStore::WatchPath(const DatabasePath& path, std::vector<DatabasePath>& existing, std::string& error) {
    // The node itself and every ancestor, root first: a write may change any of them.
    std::vector<std::string> watched;
    // Runs up to and including path.size(): a/b covers the root, a and a/b, three kinds each, so
    // nine keys.
    for (size_t i = 0; i <= path.size(); ++i)
        for (char kind : {'f', 'z', 'k'}) watched.push_back(Key(kind, Prefix(path, i)));
    if (!Watch(watched, error)) return false;
    existing.clear();
    if (!CollectNodes(path, existing, error)) return false;
    std::vector<std::string> subtree;
    // Starts at 1 because index 0 is the path itself, watched above.
    for (size_t i = 1; i < existing.size(); ++i)
        for (char kind : {'f', 'z', 'k'}) subtree.push_back(Key(kind, existing[i]));
    return Watch(subtree, error);
}

// Appends to plan the commands that make path hold value, without changing any data itself. The
// reads it needs run at once, so it must be called before MULTI, after which Redis would only
// queue them.
bool RedisTreeStore::PlanWrite(const DatabasePath& path, const DatabaseJson& value, std::vector<Command>& plan,
                               std::string& error) {
    DatabaseJson v = value;
    Prune(v);
    // An object with nothing left after pruning counts as null, so writing {} removes the path.
    if (v.is_object() && v.empty()) v = DatabaseJson();
    std::vector<DatabasePath> existing;
    if (!WatchPath(path, existing, error)) return false;

    // Clears the old subtree. The deletions must stay ahead of the additions, since EXEC runs the
    // plan in order.
    for (const auto& node : existing)
        for (char kind : {'f', 'z', 'k'}) plan.push_back({"DEL", Key(kind, node)});
    if (path.empty()) {
        if (v.is_object()) PlanAdd(path, v, plan);
        return true;
    }
    const DatabasePath parent = Prefix(path, path.size() - 1);
    const std::string& key = path.back();
    // The old value may have been text, a number or a node, so the name is taken out of all three
    // keys before it is added in its new form.
    plan.push_back({"HDEL", Key('f', parent), key});
    plan.push_back({"ZREM", Key('z', parent), key});
    plan.push_back({"SREM", Key('k', parent), key});

    if (!v.is_null()) {
        // Every ancestor becomes a node, replacing a plain value it may have held.
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const DatabasePath ancestor = Prefix(path, i);
            plan.push_back({"HDEL", Key('f', ancestor), path[i]});
            plan.push_back({"ZREM", Key('z', ancestor), path[i]});
            plan.push_back({"SADD", Key('k', ancestor), path[i]});
        }
        if (v.is_object()) {
            plan.push_back({"SADD", Key('k', parent), key});
            PlanAdd(path, v, plan);
        } else {
            // The hash keeps the value itself; the sorted set holds a number only as a score for
            // ordering, and queries read the value back from the hash.
            plan.push_back({"HSET", Key('f', parent), key, v.dump()});
            if (v.is_number()) plan.push_back({"ZADD", Key('z', parent), v.dump(), key});
        }
        return true;
    }

    // A removal empties parents, which then go too.
    DatabasePath node = parent;
    std::string removed = key;
    // Climbs while a node would be left empty. Removing a/b/c where a/b holds only c: 1 + 0 - 1 -
    // 0 = 0, so b leaves the set of a. If a also holds a plain x, the next round gives 1 + 1 - 0 -
    // 1 = 1 and stops. The counts predate the plan, which is why the removed name is subtracted.
    while (!node.empty()) {
        Reply plain = Run({"HLEN", Key('f', node)}, error);
        Reply nested = Run({"SCARD", Key('k', node)}, error);
        Reply hadPlain = Run({"HEXISTS", Key('f', node), removed}, error);
        Reply hadNested = Run({"SISMEMBER", Key('k', node), removed}, error);
        if (!plain || !nested || !hadPlain || !hadNested) return false;
        const long long left = plain->integer + nested->integer - hadPlain->integer - hadNested->integer;
        if (left > 0) break;
        const DatabasePath up = Prefix(node, node.size() - 1);
        plan.push_back({"SREM", Key('k', up), node.back()});
        removed = node.back();
        node = up;
    }
    return true;
}

// Only adds, so the old keys of the node must already be deleted earlier in the plan. Whatever is
// not an object, arrays included, becomes one hash field of JSON text.
void RedisTreeStore::PlanAdd(const DatabasePath& node, const DatabaseJson& object, std::vector<Command>& plan) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->is_object()) {
            plan.push_back({"SADD", Key('k', node), it.key()});
            PlanAdd(ChildPath(node, it.key()), *it, plan);
        } else {
            plan.push_back({"HSET", Key('f', node), it.key(), it->dump()});
            if (it->is_number()) plan.push_back({"ZADD", Key('z', node), it->dump(), it.key()});
        }
    }
}

// False with error still empty means a watched key changed and the write may be tried again; false
// with an error is final. The callers tell the two apart by that text, so error has to be empty on
// entry.
bool RedisTreeStore::Execute(const std::vector<Command>& plan, std::string& error) {
    if (!Run({"MULTI"}, error)) return false;
    for (const auto& command : plan)
        if (!Run(command, error)) {
            // The reply to DISCARD goes to a separate string so the first error survives.
            std::string ignored;
            Run({"DISCARD"}, ignored);
            return false;
        }
    Reply done = Run({"EXEC"}, error);
    if (!done) return false;
    if (IsNil(done.get())) return false;  // a watched key changed: the caller starts again
    // EXEC can succeed as a whole while single commands fail, and those failures show only as
    // error elements in its reply.
    for (size_t i = 0; i < done->elements; ++i)
        if (done->element[i]->type == REDIS_REPLY_ERROR) {
            error = "the shared database answered: " + std::string(done->element[i]->str, done->element[i]->len);
            return false;
        }
    return true;
}

// Plans afresh on each attempt, because a conflict means the nodes and counts read for the last
// plan may be out of date.
bool RedisTreeStore::Write(const DatabasePath& path, const DatabaseJson& value, std::string& error) {
    if (!CheckPath(path, error)) return false;
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        std::vector<Command> plan;
        if (!PlanWrite(path, value, plan, error)) {
            // Drops the watches, which would otherwise stay on the connection and could fail the
            // EXEC of a later request.
            std::string ignored;
            Run({"UNWATCH"}, ignored);
            return false;
        }
        if (Execute(plan, error)) return true;
        if (!error.empty()) return false;
    }
    error = "too many conflicting writes";
    return false;
}

// Calls update once per attempt with a freshly read value, so it may run many times and should
// have no effects beyond that value. When it declines, the result is true with committed false:
// the request worked, but nothing was written.
bool RedisTreeStore::Transact(const DatabasePath& path, const std::function<bool(DatabaseJson&)>& update,
                              bool& committed, DatabaseJson& after, std::string& error) {
    committed = false;
    if (!CheckPath(path, error)) return false;
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        std::vector<Command> plan;
        // Every key of the path is watched first, so the read below is part of the transaction.
        std::vector<DatabasePath> existing;
        if (!WatchPath(path, existing, error)) break;
        DatabaseJson value;
        if (!Read(path, value, error)) break;
        // Copied before update runs, since update may alter the value and still return false;
        // after must then show what is stored.
        DatabaseJson current = value;
        if (!update(value)) {
            std::string ignored;
            Run({"UNWATCH"}, ignored);
            after = std::move(current);
            return true;
        }
        if (!PlanWrite(path, value, plan, error)) break;
        if (Execute(plan, error)) {
            committed = true;
            // Matches what PlanWrite stored from its own pruned copy, so the caller sees the same
            // value a new read would give.
            Prune(value);
            after = value.is_object() && value.empty() ? DatabaseJson() : value;
            return true;
        }
        if (!error.empty()) return false;
    }
    std::string ignored;
    Run({"UNWATCH"}, ignored);
    if (error.empty()) error = "too many conflicting writes";
    return false;
}

bool RedisTreeStore::Query(const DatabasePath& path, const DatabaseQueryTerms& terms, DatabaseRows& rows,
                           std::string& error) {
    if (!CheckPath(path, error)) return false;
    // The ranking holds only the node's own numbers, so ordering by a child or matching something
    // other than a number goes to the general version.
    if (terms.orderChild || (terms.equalTo && !terms.equalTo->is_number()))
        return DatabaseStore::Query(path, terms, rows, error);
    rows.clear();
    const std::string ranking = Key('z', path);
    if (terms.equalTo) {
        // Equal lower and upper bounds select one score: 5 with a limit of 3 asks for 5 5 LIMIT 0
        // 3. Members with equal scores come back ordered by name, which settles ties by key.
        Command range{"ZRANGEBYSCORE", ranking, terms.equalTo->dump(), terms.equalTo->dump()};
        if (terms.limit >= 0) range.insert(range.end(), {"LIMIT", "0", std::to_string(terms.limit)});
        Reply members = Run(range, error);
        if (!members) return false;
        for (size_t i = 0; i < members->elements; ++i) {
            const std::string member(members->element[i]->str, members->element[i]->len);
            Reply value = Run({"HGET", Key('f', path), member}, error);
            if (!value) return false;
            // A member whose field is gone by now answers nil and is skipped.
            if (value->type == REDIS_REPLY_STRING) rows.emplace_back(member, ParseStored(value->str, value->len));
        }
        return true;
    }
    // Numbers in the ranking's order; the rest (true/false before them, texts and nodes after) as the tree orders them.
    DatabaseJson node;
    if (!ReadNode(path, node, error)) return false;
    Reply members = Run({"ZRANGE", ranking, "0", "-1"}, error);
    if (!members) return false;
    DatabaseJson others = DatabaseJson::object();
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!it->is_number()) others[it.key()] = *it;
    DatabaseQueryTerms unlimited = terms;
    // The limit applies to the merged list, so cutting this part early could drop the wrong rows.
    // It is applied once at the end: true, 1 and "x" with a limit of 2 give true and 1.
    unlimited.limit = -1;
    const DatabaseRows rest = OrderChildren(others, unlimited);
    for (const auto& row : rest)
        if (row.second.is_boolean()) rows.push_back(row);
    for (size_t i = 0; i < members->elements; ++i) {
        const std::string member(members->element[i]->str, members->element[i]->len);
        auto it = node.find(member);
        // The node and the ranking come from separate commands, so a member may have vanished or
        // stopped being a number in between.
        if (it != node.end() && it->is_number()) rows.emplace_back(member, *it);
    }
    for (const auto& row : rest)
        if (!row.second.is_boolean()) rows.push_back(row);
    if (terms.limit >= 0 && rows.size() > static_cast<size_t>(terms.limit)) rows.resize(terms.limit);
    return true;
}

}  // namespace platform
