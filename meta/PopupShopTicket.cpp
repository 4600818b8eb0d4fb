#include "meta/PopupShopTicket.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/NonDrawingGraphic.h"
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
#include "screens/common/GameUI.h"
#include "screens/game/FormGame.h"
#include "screens/home/FormHome.h"

namespace {

constexpr float OFFSET_VIP_LONG = 300;  // VIP7 and VIP30 packs
constexpr float OFFSET_VIP3 = 900;
constexpr float OFFSET_SILVER = 475;
constexpr float OFFSET_GOLDEN = 250;
constexpr float OFFSET_ORIGIN = 350;

// The scroll view between the title and the close button. Its content reaches one view below the
// deepest section, so every scroll entry can bring its section to the top; the counters head it and
// the packs fill the rest when they come.
constexpr engine::Vector2 VIEW_POSITION{0, 40};
constexpr engine::Vector2 VIEW_SIZE{760, 500};
constexpr float CONTENT_HEIGHT = VIEW_SIZE.y + OFFSET_VIP3;
constexpr float ROW_HEIGHT = 130;
constexpr float ROW_STEP = 170;

}  // namespace

PopupShopTicket* PopupShopTicket::Create(engine::Transform* parent) {
    GameUI::Frame frame = GameUI::PopupFrame(parent, "PopupShopTicket", {880, 900}, "shop");
    auto* shop = frame.root->AddComponent<PopupShopTicket>();
    engine::Transform* panel = frame.panel->transform();

    engine::RectTransform* view = engine::UIFactory::CreateRect(panel, "Scroll", VIEW_POSITION, VIEW_SIZE);
    view->gameObject()->AddComponent<engine::NonDrawingGraphic>();  // takes the drags and the wheel
    auto* contentGo = engine::GameObject::Create("Content", view->transform());
    engine::RectTransform* content = engine::EnsureRectTransform(contentGo);
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, CONTENT_HEIGHT});
    content->SetAnchoredPosition({0, 0});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->vertical = true;
    scroll->horizontal = false;
    shop->scrollRect = scroll;
    struct Row {
        const char* name;
        const char* icon;
        engine::Color color;
        const char* term;
        engine::Ref<engine::Text> PopupShopTicket::*text;
    };
    const Row rows[] = {
        {"Ticket", "ticket", GameUI::TICKET_COLOR, "tickets", &PopupShopTicket::ticketText},
        {"SilverTicket", "ticket", GameUI::SILVER_COLOR, "silver_tickets", &PopupShopTicket::silverTicketText},
        {"GoldenScrew", "gear", GameUI::GOLD_COLOR, "golden_screws", &PopupShopTicket::goldenScrewText},
    };
    // Rows are placed from the top of the content (their positions count from its centre).
    float y = CONTENT_HEIGHT * 0.5f - (ROW_STEP - ROW_HEIGHT) * 0.5f - ROW_HEIGHT * 0.5f;
    for (const Row& row : rows) {
        engine::Image* pill = GameUI::Pill(content->transform(), row.name, {0, y}, {720, ROW_HEIGHT}, GameUI::HUD_DARK);
        GameUI::Icon(pill->transform(), "Icon", row.icon, {-290, 0}, 64, row.color);
        GameUI::Label(pill->transform(), "Name", row.term, 40, {-60, 0}, {360, 90}, engine::UIStyle::TEXT_LIGHT);
        shop->*row.text =
            GameUI::Number(pill->transform(), "Value", "0", 52, {240, 0}, {200, 100}, engine::UIStyle::TEXT_LIGHT);
        y -= ROW_STEP;
    }
    engine::Ref<PopupShopTicket> self(shop);
    GameUI::OnClick(GameUI::Button(panel, "Close", "close", {0, -330}, {460, 140}, engine::UIStyle::DANGER), self,
                    &PopupShopTicket::Close);
    frame.root->SetActive(false);
    return shop;
}

void PopupShopTicket::OnEnable() { UpdateTextInstant(); }

void PopupShopTicket::UpdateTextInstant() {
    const DataManager::Data* data = DataManager::Record();
    if (!data) return;
    if (ticketText) ticketText->SetText(std::to_string(data->ticket));
    if (silverTicketText) silverTicketText->SetText(std::to_string(data->silverTicket));
    if (goldenScrewText) goldenScrewText->SetText(std::to_string(data->goldenScrew));
}

void PopupShopTicket::CountUp(engine::Text* text, int balance) {
    if (!text) return;
    const int from = GameUI::ShownNumber(text);
    engine::Ref<engine::Text> target(text);
    engine::Tween::DelayedCall(text, COUNT_DELAY, [target, from, balance] {
        if (!target) return;
        engine::Tween::Value<int>(target.get(), from, balance, COUNT_DURATION, [target](int value) {
            if (target) target->SetText(std::to_string(value));
        });
    });
}

void PopupShopTicket::NewUpdateTicketText() {
    if (const DataManager::Data* data = DataManager::Record()) CountUp(ticketText.get(), data->ticket);
}

void PopupShopTicket::NewUpdateSilverTicketText() {
    if (const DataManager::Data* data = DataManager::Record()) CountUp(silverTicketText.get(), data->silverTicket);
}

void PopupShopTicket::NewUpdateGoldenScrewText() {
    if (const DataManager::Data* data = DataManager::Record()) CountUp(goldenScrewText.get(), data->goldenScrew);
}

void PopupShopTicket::UpdateTicketText() {}

void PopupShopTicket::Close() {
    SoundManager::Play(SOUND_TYPE::UI_CLICK);
    VibrationManager::TriggerVibrate();
    UIManager* ui = UIManager::Get();
    if (prevGO) {
        prevGO->SetActive(true);
        // The tap loop opens again once the popup shown again has settled; GamePlay may be gone by then.
        engine::Tween::DelayedCall(prevGO.get(), 0.2f, [] {
            if (GamePlay* play = GamePlay::Peek()) play->blockPlay = false;
        });
    } else if (FormGame* game = ui ? ui->formGame.get() : nullptr) {
        game->ResumeGame();
        game->isBlockPlay = false;
        if (GamePlay* play = GamePlay::Get()) play->blockPlay = false;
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
