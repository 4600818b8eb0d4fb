/*
 * Shows one country's place, medal, name and score, with a row of small figures standing for the
 * score. Init may run again on the same card: it rewrites the texts and reuses the figures already
 * made, adding or hiding some to match the new score. The first figure made for a key sways and is
 * put in the shared cache; later figures of that key, on this card or another, copy it. Create
 * lays out the widgets that Init fills, so it comes first.
 */
#include "meta/LeaderBoardBgItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "foundation/GameConfig.h"
#include "meta/CacheAnimItemController.h"
#include "meta/CacheAnimScrewManager.h"
#include "meta/LiveEventPopupKit.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeLeastPopupKit.h"

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

namespace {

// The step is 2 units more than the size, which leaves a small gap between neighbours.
constexpr float FIGURE_SIZE = 34;
constexpr float FIGURE_STEP = 36;

}  // namespace

std::string LeaderBoardBgItem::PlaceText(int place) {
    switch (place) {
        case 1: return "1st";
        case 2: return "2nd";
        case 3: return "3rd";
        default: return std::to_string(place) + "th";
    }
}

void LeaderBoardBgItem::Init(int _score, const std::string& _countryCode, int _stt) {
    if (txtSTT) txtSTT->SetText(PlaceText(_stt));
    if (imgSankhau) {
        imgSankhau->gameObject()->SetActive(_stt <= 3);
        // Indexed by the place itself, so place 2 reads entry 2 and entry 0 is not used here. The
        // range test keeps other places from indexing at all.
        if (_stt >= 1 && _stt <= 3) imgSankhau->color = sprSankhaus[static_cast<size_t>(_stt)];
    }
    GameConfig* config = GameConfig::Get();
    std::string name;
    if (config) {
        // Looked up with find, since operator[] would add an entry for an unknown code. Such a
        // code leaves the name blank.
        auto it = config->countryData.find(_countryCode);
        if (it != config->countryData.end()) name = it->second;
    }
    if (txtCountryCode) txtCountryCode->SetText(name);
    score = _score;
    if (txtScore) txtScore->SetText(std::to_string(_score));

    CacheAnimScrewManager& cache = CacheAnimScrewManager::Instance();
    // Shuffled anew for each card, so cards differ in which keys they use. The list is shared, so
    // it must be read before another card's Init replaces it.
    cache.ShuffleId();
    // A negative score counts as 0 and a large one stops at MAX_FIGURES; the score text still
    // shows the full number.
    const int n = std::clamp(_score, 0, MAX_FIGURES);
    // The test for empty ids guards both the index and the modulo below, which would divide by
    // zero.
    if (_score >= 1 && !cache.ids.empty()) {
        size_t k = 0;
        // Existing figures are only switched on and keep their picture; k moves on only when one
        // is made. With 3 ids, new figures take entries 0, 1, 2, 0, 1, and the repeats become
        // copies.
        for (int j = 0; j < n; ++j) {
            if (static_cast<size_t>(j) < listScrew.size()) {
                if (listScrew[static_cast<size_t>(j)]) listScrew[static_cast<size_t>(j)]->SetActive(true);
                continue;
            }
            listScrew.push_back(MakeFigure(cache.ids[k]));
            k = (k + 1) % cache.ids.size();
        }
    }
    // Figures left over from a higher score are hidden, not destroyed, so a later rise can show
    // them again.
    for (size_t j = static_cast<size_t>(n); j < listScrew.size(); ++j)
        if (listScrew[j]) listScrew[j]->SetActive(false);
}

engine::GameObject* LeaderBoardBgItem::MakeFigure(int key) {
    CacheAnimScrewManager& cache = CacheAnimScrewManager::Instance();
    // The place in the row comes from how many figures exist, so this must run before the new one
    // is added to listScrew. The row is laid out for the full MAX_FIGURES and fills from the left:
    // with a maximum of 20, the first sits at -36 * 19 / 2 = -342 and the next at -306.
    const float x = -FIGURE_STEP * (MAX_FIGURES - 1) / 2 + FIGURE_STEP * static_cast<float>(listScrew.size());
    engine::Image* figure = UIFactory::CreateImage(transContainer.get(), "Figure", {x, 0}, {FIGURE_SIZE, FIGURE_SIZE});
    figure->raycastTarget = false;
    if (cache.CheckExistCache(key)) {
        auto* copy = figure->gameObject()->AddComponent<CacheAnimItemController>();
        copy->graphic = figure;
        copy->InitData(cache.GetCacheAmin(key));
    } else {
        GameConfig* config = GameConfig::Get();
        // At least 1, so the random pick has a skin to choose even without a config. The key does
        // not decide the look; it only decides which figures share it.
        const int skins = config ? std::max(1, config->screwSkinCount) : 1;
        const ScrewSkinData& skin = LiveEventPopupKit::SkinAt(engine::Random::Range(0, skins));
        figure->SetSprite(LiveEventPopupKit::CanApply(skin) ? skin.screwSpr : "screw");
        figure->color = skin.balloonColor;
        // The figure's own animation: a gentle sway the cached copies repeat.
        figure->transform()->SetLocalEulerAngles({0, 0, -10});
        // Swings from -10 to 10 degrees and back without end. The duration depends on the key, so
        // figures drift out of step: key 6 gives 0.8 + 0.1 * 2 = 1.0 second.
        engine::Tween::LocalRotateZ(figure->transform(), 10, 0.8f + 0.1f * static_cast<float>(key % 4))
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
        // Stores the same picture name as set above, fallback included, so copies match the
        // original.
        cache.CreateNewCache(key, CacheAnimModel{figure, LiveEventPopupKit::CanApply(skin) ? skin.screwSpr : "screw"});
    }
    figure->transform()->SetAsLastSibling();
    return figure->gameObject();
}

void LeaderBoardBgItem::OpenLeaderBoard() {
    // Does nothing when there is no home screen.
    if (FormHome* home = HomeLeastPopupKit::Home()) home->OpenPopupLeadBoard();
}

LeaderBoardBgItem* LeaderBoardBgItem::Create(engine::Transform* parent, const std::string& name) {
    engine::Image* card = UIFactory::CreateImage(parent, name, {0, 0}, {800, 190}, Color(1, 1, 1, 0.95f), 32);
    card->borderColor = UIStyle::PANEL_BORDER;
    card->borderWidth = 5;
    auto* item = card->gameObject()->AddComponent<LeaderBoardBgItem>();
    auto* button = card->gameObject()->AddComponent<engine::Button>();
    // The button and the item sit on one GameObject and are destroyed together, so the listener
    // captures a plain pointer.
    button->onClick.AddListener([item] { item->OpenLeaderBoard(); });
    engine::Image* medal =
        UIFactory::CreateImage(card->transform(), "Medal", {-330, 30}, {96, 96}, UIStyle::ACCENT, 48);
    medal->borderColor = UIStyle::TEXT_LIGHT;
    medal->borderWidth = 5;
    // The medal, the texts and the pill take no raycasts, so a tap on them reaches the card's
    // button.
    medal->raycastTarget = false;
    item->imgSankhau = medal;
    item->txtSTT = UIFactory::CreateText(card->transform(), "Place", "", 36, {-330, 30}, {110, 60}, UIStyle::TEXT_DARK,
                                         engine::TextAnchor::MiddleCenter, true);
    item->txtSTT->raycastTarget = false;
    item->txtCountryCode = UIFactory::CreateText(card->transform(), "Country", "", 40, {-40, 40}, {420, 60},
                                                 UIStyle::TEXT_DARK, engine::TextAnchor::MiddleLeft, true);
    item->txtCountryCode->raycastTarget = false;
    item->txtCountryCode->bestFit = true;
    engine::Image* pill =
        UIFactory::CreateImage(card->transform(), "ScorePill", {290, 40}, {180, 64}, UIStyle::SECONDARY, 32);
    pill->raycastTarget = false;
    item->txtScore = UIFactory::CreateText(pill->transform(), "Score", "", 36, {0, 0}, {170, 56}, UIStyle::TEXT_LIGHT,
                                           engine::TextAnchor::MiddleCenter, true);
    item->txtScore->raycastTarget = false;
    // MakeFigure parents each figure here, so this must be set before Init runs with a positive
    // score.
    item->transContainer = UIFactory::CreateRect(card->transform(), "Figures", {0, -45}, {740, 50})->transform();
    return item;
}
