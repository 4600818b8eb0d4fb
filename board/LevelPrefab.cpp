#include "board/LevelPrefab.h"

#include "board/BoardBuilder.h"

std::shared_ptr<const LevelPrefab> LevelPrefab::Make(BoardData data) {
    auto asset = std::make_shared<LevelPrefab>();
    asset->name = data.name;
    asset->data = std::move(data);
    const BoardData* contents = &asset->data;
    asset->prefab.name = "Level";
    // The prefab lives inside the asset it reads, so a raw pointer to its data is safe.
    asset->prefab.build = [contents](engine::GameObject& root) { BoardBuilder::Build(root, *contents); };
    return asset;
}
