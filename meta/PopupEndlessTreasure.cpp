/*
 * Builds a row of treasure cards from a configured list that is walked round and round. The
 * counter idGen tells how many treasures have been dealt, and its saved copy lets a new popup
 * rebuild the same row. A claim pays the rewards and reserves the next treasure at once;
 * GenNewTreasure later turns that reservation into the card at the back.
 */
#include "meta/PopupEndlessTreasure.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "foundation/DataHelper.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "meta/OfferKit.h"
#include "meta/TreasureEndless.h"

// Slots 1 to 3 get x of -260, 0 and 260 in the upper row. Slots 4 and 5 get -130 and 130 in the
// lower row, which centres the pair under the three.
engine::Vector2 PopupEndlessTreasure::SlotPosition(int slot) {
    // The front card alone on top, the five others in rows below it.
    if (slot <= 0) return {0, 120};
    const int i = slot - 1;
    const float x = i < 3 ? -260.0f + 260.0f * i : -130.0f + 260.0f * (i - 3);
    return {x, i < 3 ? -200.0f : -480.0f};
}

const std::vector<TreasureData>& PopupEndlessTreasure::List() const {
    static const std::vector<TreasureData> none;
    GameConfig* config = GameConfig::Get();
    return config ? config->dataEndlessTreasures.TreasureDatas : none;
}

void PopupEndlessTreasure::Awake() {
    instance = this;
    if (DataManager::Data* data = DataManager::Record()) idGen = data->idGen;
}

// The cards are made a tenth of a second later, and the Ref is tested then in case the popup has
// gone.
void PopupEndlessTreasure::Start() {
    engine::Ref<PopupEndlessTreasure> self(this);
    engine::Tween::DelayedCall(this, 0.1f, [self] {
        if (self) self->GenStartTreasure();
    });
}

void PopupEndlessTreasure::GenStartTreasure() {
    const auto& list = List();
    DataManager::Data* data = DataManager::Record();
    if (list.empty() || !data || !transGenTreasure) return;
    const int n = static_cast<int>(list.size());
    // Zero means no treasure has been dealt yet. The first six cards then raise the counter to 6,
    // and a list shorter than six repeats: with four entries the indexes are 0, 1, 2, 3, 0, 1.
    const bool fresh = idGen == 0;
    for (int i = 0; i < SLOTS; ++i) {
        TreasureEndless* card = TreasureEndless::Create(transGenTreasure.get(), i);
        int index = 0;
        if (fresh) {
            index = i % n;
            data->idGen = ++idGen;
        } else {
            // Rebuilds the last six dealt. With ten entries and idGen 8 the row is 2 to 7. The
            // second remainder keeps small counters in range: idGen 3 gives -3 for the front slot,
            // which becomes 7.
            index = ((i + idGen - SLOTS) % n + n) % n;
        }
        card->treasureIndex = index;
        card->Init(list[static_cast<size_t>(index)]);
        cards.push_back(card);
    }
    if (fresh)
        if (DataManager* manager = DataManager::Get()) manager->SaveData();
}

int PopupEndlessTreasure::GetIdTreasure() {
    const int n = static_cast<int>(List().size());
    if (n == 0) return 0;
    if (idGen == 0) {
        idGen = 1;
        return 0;
    }
    // The counter before the step picks the entry, so with ten entries idGen 6 returns 6 and is
    // stored as 7. This follows on from the last card of the row.
    const int id = idGen % n;
    idGen += 1;
    if (DataManager::Data* data = DataManager::Record()) data->idGen = idGen;
    return id;
}

void PopupEndlessTreasure::OnFrontClaimed(const TreasureData& treasure) {
    GameManager* game = GameManager::Get();
    if (game) {
        game->AddRewardList(treasure.rewards, "endless_treasure");
        OfferKit::RouteFliesHome();
    }
    // Taken before AutoFly, so the save made by the flight already holds the advanced counter.
    nextTreasure_ = GetIdTreasure();
    // A free treasure flies now (the fly saves); an offer treasure is saved by its purchase.
    if (!treasure.isIAP && game) game->AutoFly();
}

// Works on the record alone and needs no open popup. A counter of zero is left alone, because
// GenStartTreasure reads it as a chain not yet begun and would otherwise skip its first deal.
void PopupEndlessTreasure::GrantOffer(const std::string& idPack) {
    DataHelper* helper = DataHelper::Get();
    const IAPPack* pack = helper ? helper->GetIapDataByID(idPack) : nullptr;
    GameManager* game = GameManager::Get();
    if (pack && game) game->AddRewardList(pack->rewards, "endless_treasure");
    DataManager::Data* data = DataManager::Record();
    if (data && data->idGen > 0) data->idGen += 1;
}

void PopupEndlessTreasure::ActiveGenTreasure() {
    engine::Ref<PopupEndlessTreasure> self(this);
    engine::Tween::DelayedCall(this, 0.1f, [self] {
        if (self) self->GenNewTreasure();
    });
}

void PopupEndlessTreasure::GenNewTreasure() {
    const auto& list = List();
    if (list.empty() || !transGenTreasure) return;
    // Uses the treasure reserved by OnFrontClaimed; -1 means none is reserved and one is drawn
    // now. Clearing it afterwards keeps the same reservation from making two cards.
    const int index = nextTreasure_ >= 0 ? nextTreasure_ : GetIdTreasure();
    nextTreasure_ = -1;
    TreasureEndless* card = TreasureEndless::Create(transGenTreasure.get(), SLOTS - 1);
    card->treasureIndex = index;
    card->Init(list[static_cast<size_t>(index)]);
    cards.push_back(card);
    engine::Ref<TreasureEndless> added(card);
    // The hook holds a Ref and checks it, so ActiveClick passes over cards that no longer exist.
    btTest.push_back([added] {
        if (added) added->ActiveMove();
    });
}

void PopupEndlessTreasure::ActiveClick() {
    for (auto& move : btTest) move();
}

PopupEndlessTreasure* PopupEndlessTreasure::Create(engine::Transform* parent) {
    auto* popup = Build<PopupEndlessTreasure>(parent, "PopupEndlessTreasure", "endless_treasure", "", "diamond");
    // The chain takes the panel's body: the frame's badge and body text make way for it.
    if (engine::Transform* badge = popup->panel->Find("Badge")) badge->gameObject()->SetActive(false);
    if (engine::Transform* body = popup->panel->Find("Body")) body->gameObject()->SetActive(false);
    // Cards are created under this holder, and both generating methods give up while it is
    // missing.
    popup->transGenTreasure =
        engine::UIFactory::CreateRect(popup->panel.get(), "Cards", {0, 0}, {900, 1100})->transform();
    return popup;
}
