#include "board/LoadDataAddressable.h"

#include <map>

#include "board/BoardLoader.h"
#include "engine/assets/Addressables.h"

namespace Game::AssetManagement {

namespace {
std::map<std::string, LevelAsset>& Parsed() {
    static std::map<std::string, LevelAsset> boards;
    return boards;
}
}  // namespace

void LoadDataAddressable::GetLevelDataByName(const std::string& name, std::vector<LevelCompletion> completions) {
    engine::Addressables::LoadText(name, [name, completions](const engine::AssetLoadResult& load) {
        ExceptionLoadLevelType kind = GetDownloadErrorType(load);
        LevelAsset board;
        if (kind == ExceptionLoadLevelType::None) {
            auto& parsed = Parsed();
            if (auto it = parsed.find(name); it != parsed.end()) {
                board = it->second;
            } else {
                auto result = BoardLoader::Parse(load.text, name);
                // A refused remote board is an object without a Level: none, and the flow falls back.
                if (result.board) board = parsed[name] = LevelPrefab::Make(std::move(*result.board));
            }
        }
        for (const auto& completion : completions)
            if (completion) completion(board, kind);
    });
}

void LoadDataAddressable::GeAssetDataDataByName(const std::string& name, std::vector<TextCompletion> completions) {
    engine::Addressables::LoadText(name, [completions](const engine::AssetLoadResult& load) {
        auto error = GetDownloadError(load);
        std::optional<std::string> text;
        if (!error || error->empty()) text = load.text;
        for (const auto& completion : completions)
            if (completion) completion(text);
    });
}

void LoadDataAddressable::GeAssetDataDataByRef(const std::string& reference, std::vector<TextCompletion> completions) {
    GeAssetDataDataByName(reference, std::move(completions));
}

ExceptionLoadLevelType LoadDataAddressable::GetDownloadErrorType(const engine::AssetLoadResult& load) {
    switch (load.status) {
        case engine::AssetLoadStatus::Succeeded: return ExceptionLoadLevelType::None;
        case engine::AssetLoadStatus::InvalidKey: return ExceptionLoadLevelType::RemoteNonExistLevel;
        case engine::AssetLoadStatus::DownloadFailed: return ExceptionLoadLevelType::RemoteDownloadFail;
    }
    return ExceptionLoadLevelType::RemoteDownloadFail;
}

std::optional<std::string> LoadDataAddressable::GetDownloadError(const engine::AssetLoadResult& load) {
    if (load.Succeeded()) return std::nullopt;
    return load.error.empty() ? std::string("load failed") : load.error;
}

void LoadDataAddressable::Reset() { Parsed().clear(); }

}  // namespace Game::AssetManagement
