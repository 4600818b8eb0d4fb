#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A path under the test temp dir of the running test's own (the prefix and the test's name): tests run
// side by side in separate processes, so fixture-wide fixed names would be shared between them.
inline std::string TestOwnPath(const std::string& prefix) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "-" + info->name() : "no-test";
    std::replace(name.begin(), name.end(), '/', '-');
    return testing::TempDir() + prefix + "-" + name;
}

// A fresh folder under the test temp dir (the prefix plus a unique suffix), removed with the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "plankora-test") {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / (prefix + "-XXXXXX")).string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        EXPECT_FALSE(path_.empty());
    }
    ~TempFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
    const std::string& path() const { return path_; }
    // File names in the folder or one of its subfolders, sorted.
    std::vector<std::string> Names(const std::string& sub = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path_) / sub))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string path_;
};
