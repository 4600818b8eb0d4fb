#pragma once

#include <string>

#include "platform/DatabaseStore.h"

namespace platform {

// The embedded store: one JSON tree in a file of the data folder, read at the first request; each change
// is written back at once (temporary file, then rename). An unreadable file is logged, kept beside as
// "<file>.unreadable" (numbered when taken), and the tree starts empty.
class JsonTreeStore : public DatabaseStore {
public:
    explicit JsonTreeStore(std::string filePath);

    bool Read(const DatabasePath& path, DatabaseJson& out, std::string& error) override;
    bool Write(const DatabasePath& path, const DatabaseJson& value, std::string& error) override;
    bool Transact(const DatabasePath& path, const std::function<bool(DatabaseJson&)>& update, bool& committed,
                  DatabaseJson& after, std::string& error) override;
    std::string Origin() const override { return filePath_; }

private:
    void Load();
    bool Persist(std::string& error);
    const DatabaseJson* Find(const DatabasePath& path) const;

    std::string filePath_;
    DatabaseJson tree_ = DatabaseJson::object();
    bool loaded_ = false;
};

}  // namespace platform
