/*
 * Gives a fuzz process one scratch folder, one headless engine, and helpers for files, waiting and
 * failing. StartEngine creates the folder through its first use of Scratch() and points the
 * engine's data there. Exit handlers run in reverse order of registration, so EndProcess,
 * registered after RemoveScratch, runs before it, removes the folder and ends the process. Fail
 * aborts instead, which runs no exit handler and leaves the folder to RemoveStaleScratch in a
 * later process.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/EngineSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Dispatch.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Settings.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* SCRATCH_PREFIX = "plankora-fuzz-";

// Scratch folders of fuzz processes that crashed (and so could not remove theirs) are removed.
void RemoveStaleScratch(const fs::path& base) {
    // With an error code the iterator becomes the end iterator when the folder can't be opened, so
    // nothing is removed and nothing is thrown.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(SCRATCH_PREFIX, 0) != 0) continue;
        const std::string pid = name.substr(std::string(SCRATCH_PREFIX).size());
        // Only names made of the prefix and digits are candidates: plankora-fuzz-4121 is looked
        // up, plankora-fuzz-old is left alone.
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process that still runs has an entry in /proc, so fuzzers running side by side keep
        // their folders.
        if (!fs::exists("/proc/" + pid, ec)) fs::remove_all(entry.path(), ec);
    }
}

std::string MakeScratch() {
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    RemoveStaleScratch(base);
    // The process id keeps running fuzzers apart and is what RemoveStaleScratch reads back from
    // the name.
    fs::path scratch = base / (SCRATCH_PREFIX + std::to_string(getpid()));
    // A crashed process may have had this same id; the sweep above then spares its folder, because
    // the id is alive again as ours.
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch, ec);
    return scratch.string();
}

// At exit; a crash leaves the folder, and the next fuzz process removes it.
void RemoveScratch() {
    std::error_code ignored;
    fs::remove_all(FuzzSupport::Scratch(), ignored);
}

// libFuzzer ends a run with exit(), which would destroy the engine's objects after statics they use
// (the game stops its engine first). The run is over: the process ends here instead.
void EndProcess() {
    // _exit runs no further exit handlers, so the folder has to be removed here.
    RemoveScratch();
    // _exit doesn't flush stdio either, so buffered output would be lost without this.
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace

const std::string& FuzzSupport::Scratch() {
    static const std::string dir = MakeScratch();
    // Registered after dir is made, so it runs before dir is destroyed.
    static const bool removedAtExit = std::atexit(RemoveScratch) == 0;
    (void)removedAtExit;
    return dir;
}

std::string FuzzSupport::DataDir() { return Scratch() + "/data"; }

std::string FuzzSupport::AssetsDir() { return PLANKORA_SOURCE_ASSETS; }

void FuzzSupport::StartEngine() {
    // Later calls return at once, so one engine serves every input of the process.
    static bool started = false;
    if (started) return;
    started = true;
    const char* verbose = std::getenv("PLANKORA_FUZZ_LOG");
    // Set before the engine starts, so that its start-up messages are covered too.
    engine::Log::SetStderr(verbose && *verbose == '1');
    // The last argument overwrites a value inherited from the shell; this must come before the
    // engine starts.
    setenv("PLANKORA_SETTINGS", "", 1);
    engine::EngineOptions options;
    options.app.headless = true;
    options.app.dataDir = DataDir();
    options.app.assetsDir = AssetsDir();
    options.app.logToFile = false;
    if (!engine::StartEngine(options)) Fail("the headless engine starts");
    // Setting values are JSON text, hence the inner quotes. The address is the machine itself, so
    // no request leaves it.
    for (const char* key : {"network_time_urls", "network_time_date_url", "network_time_json_url", "ip_country_url",
                            "reverse_geocoding_url"})
        engine::Settings::Set(key, "\"http://127.0.0.1:9/\"");
    engine::Settings::Set("remote_config_url", "\"\"");
    engine::Settings::Set("remote_catalogue_url", "\"\"");
    engine::SceneManager::Register(0, "Fuzz", [] {});
    engine::SceneManager::LoadScene(0);
    engine::Application::Step(1.0f / 60.0f);
    std::atexit(EndProcess);
}

void FuzzSupport::WriteFile(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened ends here as well, since writing to an unopened stream marks
    // it failed.
    if (!out) Fail("the scratch file " + path + " can be written");
}

std::string FuzzSupport::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool FuzzSupport::Exists(const std::string& path) {
    std::error_code ec;
    // The link itself is examined, not its target, so a dangling symbolic link counts as existing.
    return fs::exists(fs::symlink_status(path, ec));
}

void FuzzSupport::ClearFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    for (const auto& entry : fs::directory_iterator(path, ec)) fs::remove_all(entry.path(), ec);
}

bool FuzzSupport::DrainUntil(const std::function<bool()>& done, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        if (done()) return true;
        // Sleeps only when the queue was empty, giving worker threads time to post. With the
        // default 100000 rounds an idle wait lasts at least 5 seconds (100000 times 50
        // microseconds).
        if (engine::MainThreadDispatcher::Drain() == 0) usleep(50);
    }
    // The last round's drain may have made the condition true, so it is tested once more.
    return done();
}

void FuzzSupport::Fail(const std::string& rule) {
    std::fprintf(stderr, "==FUZZ== rule broken: %s\n", rule.c_str());
    std::abort();
}
