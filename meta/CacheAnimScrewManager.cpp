/*
 * Keeps one process-wide map from a figure key to the figure and picture that later figures of
 * that key copy, plus a short shuffled list of keys for the card being filled.
 */
#include "meta/CacheAnimScrewManager.h"

#include <numeric>

#include "foundation/GameConfig.h"
#include "foundation/GameHelper.h"

CacheAnimScrewManager& CacheAnimScrewManager::Instance() {
    static CacheAnimScrewManager instance;
    return instance;
}

CacheAnimScrewManager::CacheAnimScrewManager() { ShuffleId(); }

void CacheAnimScrewManager::ShuffleId() {
    GameConfig* config = GameConfig::Peek();
    const int count = config ? config->screwSkinCount : 0;
    // A missing config or a negative count gives an empty list, so callers test ids before
    // indexing it. A count of 5 keeps five ids, a count of 20 keeps eight.
    std::vector<int> all(static_cast<size_t>(std::max(0, count)));
    std::iota(all.begin(), all.end(), 1);
    GameHelper::Shuffle(all);
    if (all.size() > 8) all.resize(8);
    ids = all;
}

bool CacheAnimScrewManager::CheckExistCache(int idAsset) const { return CacheAnimMesh.count(idAsset) > 0; }

CacheAnimModel CacheAnimScrewManager::GetCacheAmin(int idAsset) const {
    auto it = CacheAnimMesh.find(idAsset);
    return it == CacheAnimMesh.end() ? CacheAnimModel{} : it->second;
}

void CacheAnimScrewManager::CreateNewCache(int idAsset, CacheAnimModel cacheAnimModel) {
    CacheAnimMesh[idAsset] = std::move(cacheAnimModel);
}

void CacheAnimScrewManager::CleanCache() { CacheAnimMesh.clear(); }
