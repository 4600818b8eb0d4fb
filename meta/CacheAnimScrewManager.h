#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Image;
}

// What a figure redraws: the mesh (the animated figure it copies) and the texture (its picture).
struct CacheAnimModel {
    engine::Ref<engine::Image> mesh;
    std::string texture;
};

// The leaderboard cards' figure cache: only the first figure of each key runs its animation; later
// figures of that key redraw it. Lives for the whole process; emptied each time the screen starts.
class CacheAnimScrewManager {
public:
    static CacheAnimScrewManager& Instance();

    std::vector<int> ids;  // up to 8 screw-skin ids of the current card
    std::map<int, CacheAnimModel> CacheAnimMesh;

    // 1 .. screwSkinCount, shuffled, the first 8 kept.
    void ShuffleId();
    bool CheckExistCache(int idAsset) const;
    CacheAnimModel GetCacheAmin(int idAsset) const;
    void CreateNewCache(int idAsset, CacheAnimModel cacheAnimModel);
    void CleanCache();
    const std::vector<int>& idScrew() const { return ids; }

private:
    CacheAnimScrewManager();
};
