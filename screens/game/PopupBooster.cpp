#include "screens/game/PopupBooster.h"

#include "board/GamePlay.h"
#include "board/UndoManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "engine/render/Icons.h"
#include "foundation/DataManager.h"
#include "screens/common/PopupShopTicketBase.h"
#include "screens/common/GameUI.h"
#include "screens/common/LocalizeStringFormatter.h"
#include "screens/common/TextAlert.h"
#include "screens/game/FormGame.h"
#include "foundation/UIManager.h"
#include "screens/common/UIFeedback.h"
#include "screens/game/FormGameShared.h"
#include "services/BackendManager.h"

using engine::Color;
using engine::UIStyle;
using formgame::IsStep2;
using formgame::Save;

namespace {

constexpr int SCENE_GAME = 2;

std::string LevelNumber() { return std::to_string(formgame::LevelIndex() + 1); }

struct BoosterLook {
    const char* term;
    const char* descTerm;
    const char* icon;
};

BoosterLook Look(int id) {
    switch (id) {
        case 0: return {"booster_replay", "booster_replay_desc", "replay"};
        case 1: return {"booster_hint", "booster_hint_desc", "hint"};
        case 2: return {"booster_screw", "booster_screw_desc", "wrench"};
        case 3: return {"booster_hole", "booster_hole_desc", "plus"};
        case 4: return {"booster_time", "booster_time_desc", "clock"};
        case 5: return {"booster_undo", "booster_undo_desc", "undo"};
        case 6: return {"booster_hammer", "booster_hammer_desc", "hammer"};
        default: return {"booster_bomb", "booster_bomb_desc", "bomb"};
    }
}

// Both board gates open and the count-down running again.
void ReleaseBoard(FormGame* form) {
    if (GamePlay* play = GamePlay::Get()) play->blockPlay = false;
    if (!form) return;
    form->isBlockPlay = false;
    form->ResumeGame();
}

}  // namespace

std::string PopupBooster::BoosterName(int id) {
    static const char* names[] = {"replay", "hint", "screw", "hole", "time", "undo", "hammer", "revive_bomb"};
    return id >= 0 && id < 8 ? names[id] : "booster";
}

void PopupBooster::SetUp(int id) { boosterId = id; }

void PopupBooster::SetUpBoomb(int type, engine::GameObject* boom) {
    boosterId = 7;
    boomType = type;
    boomItem = boom;
}

int PopupBooster::Price() const {
    FormGame* form = FormGame::Current();
    return form ? form->ticketNeed : 1;
}

void PopupBooster::OnEnable() {
    if (popupGO) popupGO->SetActive(true);
    GameUI::PlayShow(gameObject());
    BoosterLook look = Look(boosterId);
    if (titleText) titleText->SetAllParam("", look.term);
    if (descText) descText->SetAllParam("", look.descTerm);
    if (iconText) iconText->SetText(engine::Icons::Glyph(look.icon));
    if (priceText) priceText->SetText(std::to_string(Price()));
    if (currencyIcon) currencyIcon->color = isSilverTicket ? Color(0.85f, 0.88f, 0.95f, 1) : UIStyle::ACCENT;
}

bool PopupBooster::CanApply(int id) { return id != 6; }

bool PopupBooster::CanUse() const {
    if (!CanApply(boosterId)) return false;
    switch (boosterId) {
        case 3: {
            GamePlay* play = GamePlay::Get();
            return play && play->currentAdsHole;
        }
        case 5: return UndoManager::Ins()->CheckCanUndo();
        case 7: {
            FormGame* form = FormGame::Current();
            return form && form->CanReviveBomb();
        }
        default: return true;
    }
}

void PopupBooster::Buy() {
    UIFeedback::Click();
    DataManager::Data* save = Save();
    FormGame* form = FormGame::Current();
    if (!save || !form) return;
    // Nothing is charged for a booster that cannot act now (a bomb revive whose undo is refused).
    if (!CanUse()) {
        TextAlert::Ins()->PushAlert(boosterId == 7 || boosterId == 5 ? "no_undo_left" : "booster_unavailable");
        return;
    }
    int price = Price();
    int& balance = isSilverTicket ? save->silverTicket : save->ticket;
    if (balance < price) {
        if (form->popupShopTicket) {
            form->popupShopTicket->prevGO = gameObject();
            gameObject()->SetActive(false);
            form->OpenPopupShopTicket();
        } else {
            TextAlert::Ins()->PushAlert("not_enough_tickets");
        }
        return;
    }
    balance -= price;
    if (isSilverTicket) { if (BackendManager* backend = BackendManager::Get()) backend->silver_ticket_spend(BoosterName(boosterId), LevelNumber(), IsStep2()); }
    if (BackendManager* backend = BackendManager::Get()) backend->booster_spend(BoosterName(boosterId), LevelNumber(), IsStep2());
    form->SetupTicketStatus();
    Use();
}

void PopupBooster::WatchAds() {
    UIFeedback::Click();
    if (!CanUse()) {
        TextAlert::Ins()->PushAlert(boosterId == 7 || boosterId == 5 ? "no_undo_left" : "booster_unavailable");
        // The open popup keeps the board until it closes; a direct ad offer (no popup) lets it go at once.
        if (!gameObject()->activeInHierarchy()) ReleaseBoard(FormGame::Current());
        return;
    }
    engine::Ref<PopupBooster> self(this);
    formgame::ShowRewardedAd(
        "booster_" + BoosterName(boosterId),
        [self] {
            if (!self) return;
            if (BackendManager* backend = BackendManager::Get()) backend->booster_spend(BoosterName(self->boosterId), LevelNumber(), IsStep2());
            self->Use();
            if (FormGame* form = FormGame::Current()) form->CheckOpenSkipAdsAfterReward();
        },
        nullptr);
}

void PopupBooster::Use() {
    FormGame* form = FormGame::Current();
    gameObject()->SetActive(false);
    prevGO.reset();  // the booster answers the popup behind it (a revive or the hint)
    if (!form) return;
    switch (boosterId) {
        case 0:
            UIManager::GoToScene(SCENE_GAME);
            break;
        case 1:
            if (DataManager::Data* save = Save()) save->isOpenHint = true;
            form->OpenPopupHint();
            if (isLoseHint) form->SetupCountTime();  // a hint bought on the lose popup starts a new count-down
            isLoseHint = false;
            break;
        case 2: {
            GamePlay* play = GamePlay::Get();
            if (form->isScrewTwice) form->isScrewThrice = true;
            form->isScrewTwice = true;
            if (play) play->isDeleteScrew = true;
            form->DisableButtons();
            form->isBlockPlay = false;
            if (play) play->blockPlay = false;
            break;
        }
        case 3:
            if (GamePlay* play = GamePlay::Get()) play->WatchAdsHole();
            ReleaseBoard(form);
            break;
        case 4:
            if (form->isTimeTwice) form->isTimeThrice = true;
            form->isTimeTwice = true;
            form->ReviveTime();
            break;
        case 5:
            form->isUndoTwice = true;
            UndoManager::Ins()->Undo();
            ReleaseBoard(form);
            break;
        case 6:
            UseHammer();
            break;
        default:
            if (form->ReviveBomb(boomType, boomItem.get())) {
                if (form->isReviceBombTwice) form->isReviceBombThrice = true;
                form->isReviceBombTwice = true;
            }
            break;
    }
    form->SetupBoosterPrices();
}

void PopupBooster::UseHammer() {
    // needs the hammer booster of the board (HammerBooster): until then the board is released.
    engine::Log::Info("Booster: the hammer is not on this board");
    if (FormGame* form = FormGame::Current()) form->isHammerTwice = true;
    ReleaseBoard(FormGame::Current());
}

void PopupBooster::Close() {
    UIFeedback::Click();
    gameObject()->SetActive(false);
    if (prevGO) {
        engine::GameObject* back = prevGO.get();
        prevGO.reset();
        back->SetActive(true);
        return;
    }
    ReleaseBoard(FormGame::Current());
}

PopupBooster* PopupBooster::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupBooster", {880, 900}, "booster_hint");
    auto* popup = frame.root->AddComponent<PopupBooster>();
    popup->popupGO = frame.root;
    popup->titleText = frame.title->gameObject()->GetComponent<LocalizeStringFormatter>();
    engine::Transform* panel = frame.panel->transform();
    engine::Ref<PopupBooster> self(popup);
    auto bind = [self](engine::Button* button, void (PopupBooster::*action)()) { GameUI::OnClick(button, self, action); };

    engine::Image* disc = engine::UIFactory::CreateImage(panel, "Picture", {0, 170}, {280, 280}, UIStyle::SECONDARY, 140);
    disc->shadowColor = UIStyle::Darker(UIStyle::SECONDARY, 0.7f);
    disc->shadowOffset = {0, -10};
    disc->shadowSoftness = 2;
    disc->raycastTarget = false;
    popup->iconText = GameUI::Icon(disc->transform(), "Icon", "hint", {0, 0}, 150, UIStyle::TEXT_LIGHT);
    popup->descText = GameUI::Label(panel, "Desc", "booster_hint_desc", UIStyle::BODY_SIZE, {0, -45}, {760, 130},
                                    UIStyle::TEXT_DARK, false)
                          ->gameObject()
                          ->GetComponent<LocalizeStringFormatter>();

    engine::Button* buy = engine::UIFactory::CreateButton(panel, "Buy", "", {-190, -250}, {340, 150}, UIStyle::PRIMARY);
    if (engine::Transform* label = buy->transform()->Find("Label")) label->gameObject()->SetActive(false);
    popup->currencyIcon = GameUI::Icon(buy->transform(), "Currency", "ticket", {-60, 2}, 64, UIStyle::ACCENT);
    popup->priceText = GameUI::Number(buy->transform(), "Price", "1", 60, {50, 2}, {120, 100}, UIStyle::TEXT_LIGHT);
    bind(buy, &PopupBooster::Buy);
    bind(GameUI::Button(panel, "Ads", "watch_ad", {190, -250}, {340, 150}, UIStyle::SECONDARY, "video"),
         &PopupBooster::WatchAds);
    bind(engine::UIFactory::CreateIconButton(panel, "Close", "close", {405, 420}, 110, UIStyle::DANGER),
         &PopupBooster::Close);
    frame.root->SetActive(false);
    return popup;
}
