#include "meta/PopupShopTicket.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "board/GamePlay.h"
#include "foundation/DataManager.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"
#include "foundation/VibrationManager.h"
#include "screens/game/FormGame.h"
#include "screens/home/FormHome.h"

namespace {

// The number a counter shows; 0 when it shows something else.
int ShownNumber(const engine::Text* text) {
    if (!text) return 0;
    const std::string& shown = text->text();
    int value = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), value);
    if (error != std::errc() || end != shown.data() + shown.size()) return 0;
    return value;
}

constexpr float OFFSET_VIP_LONG = 300;  // VIP7 and VIP30 packs
constexpr float OFFSET_VIP3 = 900;
constexpr float OFFSET_SILVER = 475;
constexpr float OFFSET_GOLDEN = 250;
constexpr float OFFSET_ORIGIN = 350;

}  // namespace

PopupShopTicket* PopupShopTicket::Create(engine::Transform* parent) {
    using engine::UIFactory;
    engine::GameObject* root = engine::GameObject::Create("PopupShopTicket", parent);
    engine::EnsureRectTransform(root)->Stretch();
    root->SetActive(false);
    auto* shop = root->AddComponent<PopupShopTicket>();
    UIFactory::CreateDim(root->transform());
    engine::Image* panel = UIFactory::CreatePanel(root->transform(), "Panel", {0, 0}, {860, 760});
    engine::Transform* body = panel->transform();
    UIFactory::CreateText(body, "Title", "Shop", 64, {0, 290}, {700, 90}, engine::UIStyle::TEXT_DARK,
                          engine::TextAnchor::MiddleCenter, true);
    struct Row {
        const char* name;
        const char* sprite;
        engine::Color tint;
        engine::Ref<engine::Text> PopupShopTicket::*text;
    };
    const Row rows[] = {
        {"Ticket", "icon/ticket", {1.0f, 0.78f, 0.25f, 1}, &PopupShopTicket::ticketText},
        {"SilverTicket", "icon/ticket", {0.7f, 0.76f, 0.86f, 1}, &PopupShopTicket::silverTicketText},
        {"GoldenScrew", "screw", {1.0f, 0.84f, 0.3f, 1}, &PopupShopTicket::goldenScrewText},
    };
    float y = 140;
    for (const Row& row : rows) {
        engine::Image* pill = UIFactory::CreateImage(body, row.name, {0, y}, {620, 120}, {0.93f, 0.87f, 0.76f, 1}, 60);
        engine::Image* icon = UIFactory::CreateImage(pill->transform(), "Icon", {-230, 0}, {90, 90}, row.tint);
        icon->SetSprite(std::string(row.sprite));
        shop->*row.text = UIFactory::CreateText(pill->transform(), "Count", "0", 56, {60, 0}, {400, 100},
                                                engine::UIStyle::TEXT_DARK, engine::TextAnchor::MiddleLeft, true);
        y -= 150;
    }
    engine::Button* close = UIFactory::CreateButton(body, "Close", "Close", {0, -300}, {360, 110}, engine::UIStyle::DANGER);
    engine::Ref<PopupShopTicket> self(shop);
    close->onClick.AddListener([self] {
        if (self) self->Close();
    });
    return shop;
}

void PopupShopTicket::OnEnable() { UpdateTextInstant(); }

void PopupShopTicket::UpdateTextInstant() {
    if (!DataManager::instance) return;
    const auto& data = DataManager::instance->dataSaved;
    if (ticketText) ticketText->SetText(std::to_string(data.ticket));
    if (silverTicketText) silverTicketText->SetText(std::to_string(data.silverTicket));
    if (goldenScrewText) goldenScrewText->SetText(std::to_string(data.goldenScrew));
}

void PopupShopTicket::CountUp(engine::Text* text, int balance) {
    if (!text) return;
    const int from = ShownNumber(text);
    engine::Ref<engine::Text> target(text);
    engine::Tween::DelayedCall(text, COUNT_DELAY, [target, from, balance] {
        if (!target) return;
        engine::Tween::Value<int>(target.get(), from, balance, COUNT_DURATION, [target](int value) {
            if (target) target->SetText(std::to_string(value));
        });
    });
}

void PopupShopTicket::NewUpdateTicketText() {
    if (DataManager::instance) CountUp(ticketText.get(), DataManager::instance->dataSaved.ticket);
}

void PopupShopTicket::NewUpdateSilverTicketText() {
    if (DataManager::instance) CountUp(silverTicketText.get(), DataManager::instance->dataSaved.silverTicket);
}

void PopupShopTicket::NewUpdateGoldenScrewText() {
    if (DataManager::instance) CountUp(goldenScrewText.get(), DataManager::instance->dataSaved.goldenScrew);
}

void PopupShopTicket::UpdateTicketText() {}

void PopupShopTicket::Close() {
    SoundManager::Play(SOUND_TYPE::UI_CLICK);
    VibrationManager::TriggerVibrate();
    UIManager* ui = UIManager::instance.get();
    if (prevGO) {
        prevGO->SetActive(true);
        // The tap loop opens again once the popup shown again has settled; GamePlay may be gone by then.
        engine::Tween::DelayedCall(prevGO.get(), 0.2f, [] {
            if (GamePlay::instance) GamePlay::instance->blockPlay = false;
        });
    } else if (FormGame* game = ui ? ui->formGame.get() : nullptr) {
        game->ResumeGame();
        game->isBlockPlay = false;
        if (GamePlay::instance) GamePlay::instance->blockPlay = false;
    }
    if (FormHome* home = ui ? ui->formHome.get() : nullptr) home->CheckVIPNoti();
    prevGO.reset();
    gameObject()->SetActive(false);
}

void PopupShopTicket::ScrollTo(float offset) {
    scrollOffset = offset;
    if (scrollRect) scrollRect->ScrollToOffset({0, offset});
}

engine::Routine PopupShopTicket::ScrollToVipPass() {
    co_await engine::WaitForSecondsRealtime(0.2f);
    ScrollTo(OFFSET_VIP_LONG);
}

void PopupShopTicket::ScrollToVipPass(VipType vipType) {
    switch (vipType) {
        case VipType::VIP7:
        case VipType::VIP30: ScrollTo(OFFSET_VIP_LONG); break;
        case VipType::VIP3: ScrollTo(OFFSET_VIP3); break;
        case VipType::NONE: break;
    }
}

void PopupShopTicket::ScrollToSilver() { ScrollTo(OFFSET_SILVER); }
void PopupShopTicket::ScrollToGolden() { ScrollTo(OFFSET_GOLDEN); }
void PopupShopTicket::ScrollToOrigin() { ScrollTo(OFFSET_ORIGIN); }
