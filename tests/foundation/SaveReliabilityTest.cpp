/*
 * Checks that a save is all or nothing when the process dies. The test spawns its own binary as a
 * helper that saves a record in a loop, kills it after a random number of saves and a random
 * delay, and examines the store file left behind. The helper reports over a pipe, first a ready
 * mark and then one dot per finished save, which sets the lowest level the file may hold. All
 * rounds share one folder, so each helper carries on from the record the previous one left.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/DataManager.h"
#include "foundation/PrefKeys.h"

// POSIX leaves this declaration to the program. SpawnHelper copies the environment from it.
extern char** environ;

namespace {

constexpr const char* LOOP_DIR_VARIABLE = "PLANKORA_SAVE_LOOP_DIR";
constexpr const char* SEED_VARIABLE = "PLANKORA_KILL_SEED";
// Contains no dot, so the mark itself can't be counted as a save.
constexpr const char* READY = "SAVE-LOOP-READY";
constexpr char SAVED = '.';

// The helper the reliability check spawns: this binary run with only this test and the variable set.
// It loads the record from the folder and saves it changed, again and again, until it is killed.
TEST(SaveKillHelper, SavesInALoop) {
    const char* dir = std::getenv(LOOP_DIR_VARIABLE);
    // In an ordinary run of the binary the variable is unset and the endless loop below must not
    // start.
    if (!dir) GTEST_SKIP() << "runs only as the helper of the save reliability check";
    engine::AppConfig config;
    config.headless = true;
    config.dataDir = dir;
    config.logToFile = false;
    engine::Application::Init(config);
    engine::SceneManager::Register(0, "Loop", [] {});
    engine::SceneManager::LoadScene(0);
    auto* data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->LoadData();
    (void)!write(STDOUT_FILENO, READY, std::string(READY).size());
    for (;;) {
        auto& d = data->dataSaved;
        d.level += 1;
        // Ticket, list length and name length all follow from level, so a record mixed from two
        // saves would contradict itself. Level 41 gives ticket 123, 4 list entries and 41 letters.
        d.ticket = d.level * 3;
        // Texts of changing length, so a torn write could not pass for a whole one.
        d.countryRecordsScore.resize(static_cast<std::size_t>(d.level % 37));
        for (auto& c : d.countryRecordsScore) c = CountryRecord("US", d.level);
        d.userID = std::string(static_cast<std::size_t>(d.level % 200), 'p');
        // The dot is written only after SaveData returns. A kill between the two leaves the disk
        // one save ahead of the count, never behind it.
        data->SaveData();
        (void)!write(STDOUT_FILENO, &SAVED, 1);
    }
}

// A failed spawn leaves pid at -1. Otherwise the caller must reap the process and close out, the
// read end of its pipe.
struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child SpawnHelper(const std::string& dir) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(std::string(LOOP_DIR_VARIABLE) + "=", 0) != 0) env.emplace_back(*e);
    env.push_back(std::string(LOOP_DIR_VARIABLE) + "=" + dir);
    // These pointers lead into the strings of env, so env must not change from here until the
    // spawn is done. The list needs a closing null.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=SaveKillHelper.SavesInALoop";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    Child child;
    // On failure the pid is not reliable, so it is set back to -1 for the caller's check.
    if (posix_spawn(&child.pid, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write end, or read would never report the end of the pipe
    // after the helper exits.
    close(pipeFds[1]);
    child.out = pipeFds[0];
    return child;
}

// Reads the helper's output until it has reported that it is saving and then `saves` completed
// saves; false on time-out or exit.
bool WaitForSaves(int fd, int saves) {
    std::string seen;
    std::size_t ready = std::string::npos;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready == std::string::npos) ready = seen.find(READY);
        // Counting starts at the ready mark because the test framework prints dots earlier, for
        // example in the test's name. With saves at 0 the mark alone is enough.
        if (ready != std::string::npos &&
            std::count(seen.begin() + static_cast<long>(ready), seen.end(), SAVED) >= saves)
            return true;
        pollfd p{fd, POLLIN, 0};
        // Waits at most 100 ms at a time, so the deadline is looked at again even when the helper
        // stays silent.
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[1];
        const ssize_t n = read(fd, buffer, 1);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    return false;
}

// A file that cannot be opened gives an empty string, which then fails to parse as JSON.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SaveReliabilityTest, ARecordSavedInALoopSurvivesBeingKilledAtAnyMoment) {
    const char* seedText = std::getenv(SEED_VARIABLE);
    // The fixed default repeats the same draws in every run; the exact moment of each kill still
    // varies with scheduling.
    const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20240510u;
    std::cout << "kill seed: " << seed << " (set " << SEED_VARIABLE << " to repeat another)" << std::endl;
    RecordProperty("kill_seed", static_cast<int>(seed));
    std::mt19937 draws(seed);
    std::uniform_int_distribution<int> savesBeforeKill(0, 2);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);

    std::string pattern = testing::TempDir() + "plankora-kill-XXXXXX";
    // mkdtemp replaces the six X characters in place, so the folder name is copied only
    // afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    const std::string prefsPath = dir + "/prefs.json";
    constexpr int KILLS = 250;
    // Stays at -1 until a record has been found on disk; from then on a missing file or record is
    // a failure.
    int lastLevel = -1;
    int saved = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seed));
        // Killed after a few whole saves and a little more: anywhere in writing, flushing or renaming.
        const int saves = savesBeforeKill(draws);
        const int delay = delayMicroseconds(draws);
        Child child = SpawnHelper(dir);
        ASSERT_GT(child.pid, 0);
        const bool ready = WaitForSaves(child.out, saves);
        if (ready) usleep(static_cast<useconds_t>(delay));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        // Waiting makes sure the helper is gone before the file is read and before the next one
        // starts in the same folder. The ready check comes after this, so a failure leaves no
        // process running.
        waitpid(child.pid, &status, 0);
        close(child.out);
        ASSERT_TRUE(ready) << "the helper did not start";

        if (!std::filesystem::exists(prefsPath)) {
            ASSERT_EQ(lastLevel, -1) << "the store vanished after a save";
            ASSERT_EQ(saves, 0) << "a completed save was lost";
            continue;
        }
        // With exceptions off, broken text gives a discarded value, which is not an object and so
        // fails the next check.
        const auto prefs = nlohmann::json::parse(ReadFile(prefsPath), nullptr, false);
        ASSERT_TRUE(prefs.is_object()) << "the store file is torn";
        ASSERT_FALSE(prefs.contains(PrefKeys::DATA_SAVED_UNREADABLE)) << "a record failed to load";
        if (!prefs.contains(PrefKeys::DATA_SAVED)) {
            ASSERT_EQ(lastLevel, -1) << "the record vanished after a save";
            ASSERT_EQ(saves, 0) << "a completed save was lost";
            continue;
        }
        DataManager::Data record;
        std::vector<std::string> badFields;
        ASSERT_TRUE(DataManager::FromStoredText(prefs.at(PrefKeys::DATA_SAVED).get<std::string>(), record, &badFields));
        ASSERT_TRUE(badFields.empty());
        // If the last round left level 12 and 2 saves were reported, the helper wrote 13 and 14,
        // so 14 is the minimum. More is fine, as saving went on until the kill.
        ASSERT_GE(record.level, lastLevel + saves) << "a completed save was lost";
        ASSERT_EQ(record.ticket, record.level * 3);
        ASSERT_EQ(record.countryRecordsScore.size(), static_cast<std::size_t>(record.level % 37));
        // Counts the rounds that moved the record forward; a kill before the first save leaves the
        // level as it was.
        saved += record.level > lastLevel;
        lastLevel = record.level;
    }
    EXPECT_GT(saved, KILLS / 2) << "too few kills landed after a save to show anything";
    // An error while deleting is ignored. A failed ASSERT returns before this point, so the folder
    // then remains for inspection.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
