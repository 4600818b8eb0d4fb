#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What every fuzz target shares: a scratch folder in memory, a headless engine started once with
// its data folder there, quiet logs (PLANKORA_FUZZ_LOG=1 shows them), and the checks that turn a
// broken rule into a finding.
class FuzzSupport {
public:
    // The process's scratch folder: under /dev/shm where there is one, else under $TMPDIR.
    static const std::string& Scratch();
    // A headless engine (no window, no sound, no log file) on an empty scene, its data folder
    // Scratch()/data, settings from the shipped assets with every endpoint offline.
    static void StartEngine();
    static std::string DataDir();
    static std::string AssetsDir();

    static void WriteFile(const std::string& path, std::string_view bytes);
    // The file's bytes; "" when it is missing.
    static std::string ReadFile(const std::string& path);
    static bool Exists(const std::string& path);
    // Empties the folder (made when missing).
    static void ClearFolder(const std::string& path);
    // Runs the main thread's queue until done() holds or the rounds run out; false on running out.
    static bool DrainUntil(const std::function<bool()>& done, int rounds = 100000);

    // A rule broke: the message goes to stderr and the process aborts, which the fuzzer records.
    [[noreturn]] static void Fail(const std::string& rule);
    static void Check(bool holds, const std::string& rule) {
        if (!holds) Fail(rule);
    }
};
