#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/LevelCatalogueTypes.h"
#include "board/LevelPrefab.h"

namespace engine {
struct AssetLoadResult;
}

namespace Game::AssetManagement {

// The thin layer over the remote asset loader that turns its results into boards and load results.
class LoadDataAddressable {
public:
    using LevelCompletion = std::function<void(LevelAsset, ExceptionLoadLevelType)>;
    using TextCompletion = std::function<void(std::optional<std::string>)>;

    // Every completion receives the same result; a board already held answers before the call returns.
    static void GetLevelDataByName(const std::string& name, std::vector<LevelCompletion> completions);
    // Any asset's text by name (the reference of a remote asset is its name).
    static void GeAssetDataDataByName(const std::string& name, std::vector<TextCompletion> completions);
    static void GeAssetDataDataByRef(const std::string& reference, std::vector<TextCompletion> completions);
    static ExceptionLoadLevelType GetDownloadErrorType(const engine::AssetLoadResult& load);
    static std::optional<std::string> GetDownloadError(const engine::AssetLoadResult& load);
    // Forgets the boards parsed so far (tests).
    static void Reset();
};

}  // namespace Game::AssetManagement
