#include "board/LoadDataAddressable.h"

#include <map>

#include "board/BoardLoader.h"
#include "board/BoardValidator.h"
#include "engine/assets/Addressables.h"
#include "engine/core/Log.h"

namespace Game::AssetManagement {

namespace {

// Boards parsed from the loader's texts, by name, with the text each came from: a catalogue update that
// publishes another text under the same name is parsed afresh.
struct ParsedBoard {
    std::string text;
    LevelAsset board;
};

std::map<std::string, ParsedBoard>& Parsed() {
    static std::map<std::string, ParsedBoard> boards;
    return boards;
}

LevelAsset ParsedFrom(const std::string& name, const std::string& text) {
    auto& parsed = Parsed();
    auto it = parsed.find(name);
    return it != parsed.end() && it->second.text == text ? it->second.board : nullptr;
}

}  // namespace

void LoadDataAddressable::GetLevelDataByName(const std::string& name, std::vector<LevelCompletion> completions) {
    // The board is read (and validated) as the loader's check, before the text is cached: a board the
    // game refuses is never kept to be refused, or to break the reader, at every later start.
    auto check = [name](const std::string& text) -> std::string {
        if (ParsedFrom(name, text)) return {};
        auto result = BoardLoader::Parse(text, name);
        if (!result.board) return result.error;
        Parsed()[name] = ParsedBoard{text, LevelPrefab::Make(std::move(*result.board))};
        return {};
    };
    engine::Addressables::LoadText(
        name,
        [name, completions](const engine::AssetLoadResult& load) {
            ExceptionLoadLevelType kind = GetDownloadErrorType(load);
            LevelAsset board;
            if (kind == ExceptionLoadLevelType::None) board = ParsedFrom(name, load.text);
            // A load that brought no board and no error would leave the level waiting for good.
            if (kind == ExceptionLoadLevelType::None && !board) {
                engine::Log::Warning("Remote board '" + name + "': the load ended without a board");
                kind = ExceptionLoadLevelType::RemoteDownloadFail;
            }
            for (const auto& completion : completions)
                if (completion) completion(board, kind);
        },
        check);
}

void LoadDataAddressable::GeAssetDataDataByName(const std::string& name, std::vector<TextCompletion> completions) {
    // Every asset is JSON text of a record; one nested deeper than any record is refused before it is kept.
    auto check = [](const std::string& text) { return BoardValidator::CheckNesting(text); };
    engine::Addressables::LoadText(
        name,
        [completions](const engine::AssetLoadResult& load) {
            auto error = GetDownloadError(load);
            std::optional<std::string> text;
            if (!error || error->empty()) text = load.text;
            for (const auto& completion : completions)
                if (completion) completion(text);
        },
        check);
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
