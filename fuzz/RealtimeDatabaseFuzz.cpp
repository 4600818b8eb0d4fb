// The realtime database stand-in's file (realtime_database.json) read at its first request, then
// the reads, queries and counters the leaderboard makes, each written back.
#include <string>
#include <vector>

#include "FuzzMutators.h"
#include "FuzzSupport.h"
#include "platform/RealtimeDatabase.h"

using platform::DatabaseResult;
using platform::RealtimeDatabase;

namespace {

// Answers received for the current input; set back to 0 before the requests are made.
int answered = 0;

// The callback shared by all requests of an input. It counts failures too, since a refused request
// is still an answer.
void Count(const DatabaseResult& result) {
    ++answered;
    FuzzSupport::Check(result.success || !result.error.empty(), "a failed request says why");
    // The count is already raised, so a failure leaves early without reading a snapshot.
    if (!result.success) return;
    (void)result.snapshot.ValueJson();
    // Children are read as a number and as text whatever they hold, so a mutated tree meets every
    // conversion.
    for (const auto& child : result.snapshot.Children()) {
        (void)child.GetInt64();
        (void)child.GetString();
        (void)child.ChildrenCount();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEngine();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return FuzzMutators::Json(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string folder = FuzzSupport::Scratch() + "/database";
    const std::string path = folder + "/" + RealtimeDatabase::FILE;
    FuzzSupport::ClearFolder(folder);
    FuzzSupport::WriteFile(path, text);
    answered = 0;
    int asked = 0;
    {
        // The block destroys the database before the .unreadable copy is looked at, and only after
        // every callback has run.
        RealtimeDatabase database(path);
        const auto root = database.RootReference();
        const auto token = RealtimeDatabase::Unowned();
        // The whole tree is asked for before the two writes below, and the last read asks for the
        // counter that the increment changes.
        root.GetValueAsync(token, Count);
        root.Child("countries").OrderByValue().LimitToFirst(10).GetValueAsync(token, Count);
        root.Child("countries").OrderByChild("score").EqualTo(int64_t{3}).GetValueAsync(token, Count);
        root.Child("countries/US").IncrementAsync(1, token, Count);
        root.Child("players").Push().SetStringAsync("Player", token, Count);
        root.Child("countries/US").GetValueAsync(token, Count);
        // Must equal the number of requests above. Too high and the wait below runs out; too low
        // and the count can pass it within one drain and never match.
        asked = 6;
        // The worker has to finish first; its answers then reach Count as the main thread's queue
        // is drained.
        FuzzSupport::Check(database.WaitIdle(30), "the database worker finishes");
        FuzzSupport::Check(FuzzSupport::DrainUntil([&] { return answered == asked; }), "every request is answered");
    }
    // Without such a copy the tree counted as readable, and there is nothing to compare: the
    // writes may have changed the file.
    if (FuzzSupport::Exists(path + ".unreadable"))
        FuzzSupport::Check(FuzzSupport::ReadFile(path + ".unreadable") == text, "an unreadable tree is kept byte for byte");
    return 0;
}
