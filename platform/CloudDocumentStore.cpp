/*
 * Keeps documents in one JSON file and answers requests on a single worker thread. Each request
 * becomes a job: Submit queues it and hands back a task, and Loop takes the jobs in order, loads
 * the file before the first one it runs, and completes or fails the task. Reads look in the
 * written documents and then in the shipped ones, while writes change the written ones alone and
 * save the whole file again. The mutex guards the queue, the flags and the scripted failure; the
 * JSON trees go without it because the worker alone uses them once it has started.
 */
#include "platform/CloudDocumentStore.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"

namespace platform {

using Json = nlohmann::json;

namespace {

bool ValidName(const std::string& name) { return !name.empty() && name.find_first_of("/.#$[]") == std::string::npos; }

}  // namespace

struct DocumentStoreCore {
    struct Job {
        std::shared_ptr<DocumentTask> task;
        std::function<void(DocumentStoreCore&, DocumentTask&)> work;
    };

    DocumentStoreCore(std::string file, std::string shipped) : filePath(std::move(file)) {
        shippedDocuments = Json::parse(shipped, nullptr, false);
        // A failed parse gives a discarded value, not an exception, so this test covers broken
        // text as well as a wrong type. Empty text means no shipped documents and is not logged.
        if (!shippedDocuments.is_object()) {
            if (!shipped.empty())
                engine::Log::Error("Document Store Error: the shipped documents are not a JSON object");
            shippedDocuments = Json::object();
        }
        // Started last, since Loop uses the members and the shipped documents without waiting for
        // the constructor.
        worker = std::thread([this] { Loop(); });
    }

    ~DocumentStoreCore() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex so that the worker cannot miss it between testing its condition
            // and going to sleep. The job in progress still finishes before the join returns; jobs
            // left in the queue are dropped and their tasks stay incomplete.
            stop = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    std::shared_ptr<DocumentTask> Submit(std::function<void(DocumentStoreCore&, DocumentTask&)> work) {
        auto task = std::make_shared<DocumentTask>();
        {
            std::lock_guard lock(mutex);
            jobs.push_back({task, std::move(work)});
            ++outstanding;
        }
        wake.notify_all();
        return task;
    }

    void Loop() {
        while (true) {
            Job job;
            {
                std::unique_lock lock(mutex);
                // Stopping wins over queued jobs and over a store that is not ready. Until the
                // store is ready, jobs stay queued and count as outstanding.
                wake.wait(lock, [this] { return stop || (ready && !jobs.empty()); });
                if (stop) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            std::string failure;
            {
                // Copied under the lock, which is then released so that callers can queue more
                // requests while the job runs.
                std::lock_guard lock(mutex);
                failure = scriptedFailure;
            }
            if (!failure.empty()) {
                Fail(*job.task, failure);
            } else {
                // An exception leaving this thread would end the process, so errors thrown by the
                // loading, the job or a caller's update become the task's error.
                try {
                    Load();
                    job.work(*this, *job.task);
                } catch (const std::exception& e) {
                    Fail(*job.task, e.what());
                }
            }
            {
                std::lock_guard lock(mutex);
                // Counted down only after the task is completed, so a successful WaitIdle means
                // the results can be read.
                --outstanding;
            }
            idle.notify_all();
        }
    }

    static void Fail(DocumentTask& task, const std::string& error) {
        engine::Log::Warning("Document Store Error: " + error);
        {
            std::lock_guard lock(task.mutex_);
            task.error_ = error;
        }
        // Set after the error is stored: a caller that sees the task completed then finds its
        // outcome in place. Complete keeps the same order.
        task.completed_ = true;
    }

    static void Complete(DocumentTask& task, DocumentSnapshot snapshot) {
        {
            std::lock_guard lock(task.mutex_);
            task.result_ = std::move(snapshot);
        }
        task.completed_ = true;
    }

    void Load() {
        if (loaded) return;
        // Set before reading, so the file is read at most once, even when it is missing or
        // unreadable.
        loaded = true;
        written = Json::object();
        std::error_code ec;
        if (!std::filesystem::exists(filePath, ec)) return;
        std::ifstream in(filePath, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Json parsed = Json::parse(text.str(), nullptr, false);
        if (parsed.is_object()) {
            written = std::move(parsed);
            return;
        }
        // The unreadable text is copied aside now because the next Persist replaces the file.
        const std::string kept = filePath + ".unreadable";
        std::filesystem::copy_file(filePath, kept, std::filesystem::copy_options::overwrite_existing, ec);
        engine::Log::Error("Document Store Error: " + filePath + " is unreadable; kept as " + kept +
                           " and the written documents start empty");
    }

    // Writes the whole tree to a temporary file and renames it over the old one, so a failed write
    // leaves the previous file as it was. The exceptions reach Loop, which fails the task.
    void Persist() {
        const std::string temp = filePath + ".tmp";
        std::error_code ec;
        const auto folder = std::filesystem::path(filePath).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << written.dump();
            out.flush();
            // Streams do not throw by default, so the state is tested after the flush. Leaving the
            // block closes the file before it is renamed.
            if (!out) throw std::runtime_error("cannot write " + temp);
        }
        std::filesystem::rename(temp, filePath, ec);
        if (ec) throw std::runtime_error("cannot replace " + filePath + ": " + ec.message());
    }

    // The document as written, else as shipped; null when neither has it.
    const Json* Find(const DocumentReference& doc) const {
        // The first layer holding the document supplies all of it; fields are not merged. With
        // {"a":1,"b":2} shipped and {"a":3} written, the result is {"a":3}.
        for (const Json* layer : {&written, &shippedDocuments}) {
            auto collection = layer->find(doc.collection);
            if (collection == layer->end() || !collection->is_object()) continue;
            auto found = collection->find(doc.id);
            if (found != collection->end() && found->is_object()) return &*found;
        }
        return nullptr;
    }

    static DocumentSnapshot Snapshot(const DocumentReference& doc, const Json* value) {
        DocumentSnapshot snapshot;
        snapshot.id = doc.id;
        snapshot.exists = value != nullptr;
        // Values are dumped as JSON, so a string keeps its quotes and Store can parse the same
        // text back.
        if (value)
            for (auto it = value->begin(); it != value->end(); ++it) snapshot.fields[it.key()] = it->dump();
        return snapshot;
    }

    void Store(const DocumentReference& doc, const DocumentFields& fields) {
        // The document is built in full before the written tree is touched, so one invalid field
        // leaves the stored document unchanged.
        Json document = Json::object();
        for (const auto& [name, text] : fields) {
            Json value = Json::parse(text, nullptr, false);
            if (value.is_discarded()) throw std::runtime_error("the field " + name + " is not JSON");
            document[name] = std::move(value);
        }
        written[doc.collection][doc.id] = std::move(document);
        Persist();
    }

    std::string filePath;
    Json shippedDocuments;
    mutable std::mutex mutex;
    std::condition_variable wake;
    mutable std::condition_variable idle;
    std::deque<Job> jobs;
    // Requests queued or running; the queue's size alone would miss the one being worked on.
    int outstanding = 0;
    bool stop = false;
    bool ready = true;
    std::string scriptedFailure;
    Json written = Json::object();  // worker thread only
    bool loaded = false;
    std::thread worker;
};

// ---- DocumentSnapshot, DocumentTask

std::map<std::string, std::string> DocumentSnapshot::ToDictionary() const {
    std::map<std::string, std::string> out;
    for (const auto& [name, text] : fields) {
        Json value = Json::parse(text, nullptr, false);
        // The text "abc" loses its quotes, while 12 or true stays as it is. Text that does not
        // parse is also returned unchanged.
        out[name] = value.is_string() ? value.get<std::string>() : text;
    }
    return out;
}

bool DocumentTask::IsFaulted() const {
    std::lock_guard lock(mutex_);
    return completed_ && !error_.empty();
}

std::string DocumentTask::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

DocumentSnapshot DocumentTask::Result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

// ---- CloudDocumentStore

CloudDocumentStore::CloudDocumentStore(std::string filePath, std::string shippedJson)
    : core_(std::make_shared<DocumentStoreCore>(std::move(filePath), std::move(shippedJson))) {}

// Releases the core, whose destructor waits for the job in progress.
CloudDocumentStore::~CloudDocumentStore() = default;

bool CloudDocumentStore::IsReady() const {
    std::lock_guard lock(core_->mutex);
    return core_->ready;
}

DocumentReference CloudDocumentStore::Document(const std::string& collection, const std::string& id) const {
    if (!id.empty()) return {collection, id};
    static constexpr char CHARS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // One generator per thread, since this method takes no lock. The array's size includes the
    // terminating zero, hence the - 1 below.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    std::string fresh(20, 'A');
    for (char& c : fresh) c = CHARS[random() % (sizeof(CHARS) - 1)];
    return {collection, fresh};
}

std::shared_ptr<DocumentTask> CloudDocumentStore::GetDocumentAsync(const DocumentReference& doc) {
    return core_->Submit([doc](DocumentStoreCore& core, DocumentTask& task) {
        if (!ValidName(doc.collection) || !ValidName(doc.id))
            return DocumentStoreCore::Fail(task, "invalid document path");
        // A missing document is a successful read whose snapshot has exists set to false.
        DocumentStoreCore::Complete(task, DocumentStoreCore::Snapshot(doc, core.Find(doc)));
    });
}

std::shared_ptr<DocumentTask> CloudDocumentStore::SetDocumentAsync(const DocumentReference& doc,
                                                                   const DocumentFields& fields) {
    return core_->Submit([doc, fields](DocumentStoreCore& core, DocumentTask& task) {
        if (!ValidName(doc.collection) || !ValidName(doc.id))
            return DocumentStoreCore::Fail(task, "invalid document path");
        core.Store(doc, fields);
        DocumentStoreCore::Complete(task, DocumentStoreCore::Snapshot(doc, core.Find(doc)));
    });
}

std::shared_ptr<DocumentTask> CloudDocumentStore::RunTransactionAsync(
    const DocumentReference& doc, std::function<bool(bool exists, DocumentFields&)> update) {
    // The worker runs one job at a time, so no other request comes between the read, the update
    // and the write. The update must not wait for another task of this store, as the worker that
    // would complete it is busy here.
    return core_->Submit([doc, update = std::move(update)](DocumentStoreCore& core, DocumentTask& task) {
        if (!ValidName(doc.collection) || !ValidName(doc.id))
            return DocumentStoreCore::Fail(task, "invalid document path");
        DocumentSnapshot current = DocumentStoreCore::Snapshot(doc, core.Find(doc));
        DocumentFields fields = current.fields;
        // When update returns false nothing is written, its changes to the fields are discarded,
        // and the task completes with the document as it stands.
        if (update(current.exists, fields)) core.Store(doc, fields);
        DocumentStoreCore::Complete(task, DocumentStoreCore::Snapshot(doc, core.Find(doc)));
    });
}

const std::string& CloudDocumentStore::FilePath() const { return core_->filePath; }

void CloudDocumentStore::SetReady(bool ready) {
    {
        std::lock_guard lock(core_->mutex);
        core_->ready = ready;
    }
    // Readiness is part of the worker's wait condition, so it has to be woken to test it again.
    core_->wake.notify_all();
}

void CloudDocumentStore::ScriptFailure(std::string error) {
    std::lock_guard lock(core_->mutex);
    core_->scriptedFailure = std::move(error);
}

bool CloudDocumentStore::WaitIdle(double seconds) const {
    std::unique_lock lock(core_->mutex);
    // With requests queued in a store that is not ready, this waits out the full time and returns
    // false.
    return core_->idle.wait_for(lock, std::chrono::duration<double>(seconds),
                                [this] { return core_->outstanding == 0; });
}

}  // namespace platform
