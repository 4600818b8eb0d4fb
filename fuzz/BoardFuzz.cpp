// A board file, plain JSON or packed as Base64 of zlib (as remote boards come), through the loader
// and the validator; a board they accept is built headless and runs a few physics frames.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "PackedMutator.h"
#include "board/BoardLoader.h"
#include "board/Level.h"
#include "board/LevelPrefab.h"
#include "board/LevelStepRecords.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::StartEngine();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return PackedMutator::Mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BoardLoader::Result result = BoardLoader::Parse(text, "fuzz.json");
    if (!result.board) {
        FuzzSupport::Check(result.error.rfind("fuzz.json: ", 0) == 0, "a refused board is named with its fault");
        return 0;
    }
    const size_t holes = result.board->holes.size(), irons = result.board->irons.size();
    LevelAsset asset = LevelPrefab::Make(std::move(*result.board));
    LevelStepModelData step;
    step.CheckLevelType(*asset);
    (void)step.GetLevelType();

    engine::GameObject* root = engine::Instantiate(asset->prefab);
    Level* level = root->GetComponent<Level>();
    FuzzSupport::Check(level && level->holes.size() == holes && level->irons.size() == irons,
                       "an accepted board builds every hole and plate");
    for (int frame = 0; frame < 3; ++frame) engine::Application::Step(1.0f / 60.0f);
    engine::Destroy(root);
    engine::Application::Step(1.0f / 60.0f);
    return 0;
}
