#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

struct DocumentStoreCore;

// A document by collection and id.
struct DocumentReference {
    std::string collection;
    std::string id;
};

// A document as a request delivered it: whether it exists, and its fields as JSON texts by name.
struct DocumentSnapshot {
    std::string id;
    bool exists = false;
    std::map<std::string, std::string> fields;

    // Each field's value as text: a number or a flag as written, a text without its quotes, anything else as JSON.
    std::map<std::string, std::string> ToDictionary() const;
};

// A request in flight. The store's worker completes it; callers poll IsCompleted once per frame.
class DocumentTask {
public:
    bool IsCompleted() const { return completed_; }
    bool IsFaulted() const;
    std::string Error() const;
    // The document read (or written); empty while not completed or when faulted.
    DocumentSnapshot Result() const;

private:
    friend struct DocumentStoreCore;
    mutable std::mutex mutex_;
    std::atomic<bool> completed_{false};
    std::string error_;
    DocumentSnapshot result_;
};

// The fields of a document inside a transaction (JSON texts by name); changes are written when the
// update returns true.
using DocumentFields = std::map<std::string, std::string>;

// The cloud document store stand-in: collections of documents kept as one JSON file in the data folder,
// over the documents the game ships (assets/data/cloud_documents.json: the country ranking), which a
// write overrides and which reads see when the file lacks them. Requests run on a worker thread.
class CloudDocumentStore {
public:
    static constexpr const char* FILE = "cloud_documents.json";
    static constexpr const char* SHIPPED = "data/cloud_documents.json";

    CloudDocumentStore(std::string filePath, std::string shippedJson);
    ~CloudDocumentStore();
    CloudDocumentStore(const CloudDocumentStore&) = delete;
    CloudDocumentStore& operator=(const CloudDocumentStore&) = delete;

    // The store answers requests; a store that is not ready keeps them until it is.
    bool IsReady() const;
    // A new document reference; an empty id gives a fresh id chosen by the store.
    DocumentReference Document(const std::string& collection, const std::string& id) const;

    std::shared_ptr<DocumentTask> GetDocumentAsync(const DocumentReference& doc);
    // Replaces the document's fields (values as JSON texts); an invalid text fails the request.
    std::shared_ptr<DocumentTask> SetDocumentAsync(const DocumentReference& doc, const DocumentFields& fields);
    // Runs update on the worker with the document's fields, atomically with respect to every other request.
    std::shared_ptr<DocumentTask> RunTransactionAsync(const DocumentReference& doc,
                                                      std::function<bool(bool exists, DocumentFields&)> update);

    const std::string& FilePath() const;

    // Tests: the readiness flag, and an error every request fails with from now on (empty: none).
    void SetReady(bool ready);
    void ScriptFailure(std::string error);
    // Blocks until every queued request is complete. False on time-out.
    bool WaitIdle(double seconds) const;

private:
    std::shared_ptr<DocumentStoreCore> core_;
};

}  // namespace platform
