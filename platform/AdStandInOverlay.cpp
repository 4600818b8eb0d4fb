/*
 * Draws simulated ads on canvases of their own and reports back through the ad's callbacks.
 * ShowFullScreen builds the screen and hands the ad to a panel component, which counts down in
 * Update and answers the close button. Two file-wide Refs remember the current full-screen ad and
 * banner. Destroyed objects can linger for a while, so the showing checks also ask whether
 * destruction was requested.
 */
#include "platform/AdStandInOverlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Icons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"

namespace platform {
namespace {

using engine::Color;
using engine::UIFactory;
using engine::UIStyle;

constexpr Color AD_BACKGROUND{0.09f, 0.11f, 0.22f, 1};
constexpr Color AD_CARD{0.16f, 0.2f, 0.38f, 1};
constexpr Color BADGE{1.0f, 0.76f, 0.18f, 1};
constexpr Color PILL{0, 0, 0, 0.45f};

engine::Ref<engine::GameObject> g_fullScreen;
engine::Ref<engine::GameObject> g_banner;

// Runs the countdown of one full-screen ad and answers its close once.
class AdStandInPanel : public engine::Component {
public:
    AdStandInOverlay::FullScreenAd ad;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Text> closeLabel;
    float remaining = 0;

    void Update() override {
        if (finished_ || closed_) return;
        // Unscaled time keeps the countdown going while the game is paused by its time scale.
        remaining -= engine::Time::unscaledDeltaTime;
        if (remaining > 0) {
            // Rounded up, so 4.2 seconds left reads as 5 and the text never shows 0 while time
            // remains.
            const int seconds = static_cast<int>(std::ceil(remaining));
            if (countdown)
                countdown->SetText((ad.rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds) + " s");
            return;
        }
        // Set before the callback, so an onCountdownEnd that closes the ad at once still reports
        // it as watched to the end. It also keeps the callback from running twice.
        finished_ = true;
        if (countdown) countdown->SetText(ad.rewarded ? "Reward earned" : "Thanks for watching");
        if (closeLabel) closeLabel->SetText("Close");
        if (ad.onCountdownEnd) ad.onCountdownEnd();
    }

    // Shared by the close button and CloseFullScreen. Closing early passes false to onClose and
    // stops Update, so onCountdownEnd never runs for a skipped ad.
    void Close() {
        if (closed_) return;
        // The flag and the destroy request both come before onClose: a callback that closes again
        // does nothing, and one that asks sees no ad showing and may open the next.
        closed_ = true;
        engine::Destroy(gameObject());
        if (ad.onClose) ad.onClose(finished_);
    }

    void Click() {
        if (ad.onClick) ad.onClick();
    }

private:
    bool finished_ = false;
    bool closed_ = false;
};

engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& value, int size,
                    engine::Vector2 position, engine::Vector2 box, Color color, bool bold) {
    auto* text = UIFactory::CreateText(parent, name, value, size, position, box, color,
                                       engine::TextAnchor::MiddleCenter, bold);
    // Long values such as ad unit ids shrink to fit their box, down to half the given size: 34 may
    // go to 17.
    text->bestFit = true;
    text->minFontSize = size / 2;
    // Text must not take the tap meant for the button or surface beneath it.
    text->raycastTarget = false;
    return text;
}

}  // namespace

void AdStandInOverlay::ShowFullScreen(FullScreenAd ad) {
    // Only one full-screen ad exists at a time. The one replaced goes without its onClose, which
    // only the panel's Close calls.
    if (g_fullScreen) engine::Destroy(g_fullScreen.get());
    auto* canvas = UIFactory::CreateCanvas("AdStandIn", FULL_SCREEN_SORTING_ORDER);
    canvas->overrideSorting = true;
    auto* root = canvas->gameObject();
    engine::DontDestroyOnLoad(root);
    g_fullScreen = root;

    auto* dim = UIFactory::CreateDim(root->transform(), "Dim");
    dim->color = AD_BACKGROUND;  // opaque: the ad covers the game and takes every tap
    auto* panel = UIFactory::CreateRect(dim->transform(), "Panel", {0, 0}, {1080, 1920});
    auto* t = panel->transform();

    auto* badge = UIFactory::CreateImage(t, "Badge", {-400, 860}, {150, 74}, BADGE, 37);
    Label(badge->transform(), "Label", "AD", 44, {0, 0}, {130, 64}, UIStyle::TEXT_DARK, true);
    Label(t, "Title", ad.format, 84, {0, 560}, {940, 120}, UIStyle::TEXT_LIGHT, true);
    Label(t, "Placement", ad.placement.empty() ? "no placement" : "placement: " + ad.placement, 46, {0, 450},
          {940, 70}, Color(0.8f, 0.84f, 1, 1), false);

    auto* card = UIFactory::CreateImage(t, "Card", {0, 40}, {820, 620}, AD_CARD, 56);
    card->shadowColor = UIStyle::PANEL_SHADOW;
    auto* icon = Label(card->transform(), "Icon", engine::Icons::Glyph(ad.rewarded ? "gift" : "video"), 230,
                       {0, 90}, {400, 300}, BADGE, false);
    icon->iconFont = true;
    Label(card->transform(), "Pitch", "Simulated ad", 56, {0, -140}, {740, 80}, UIStyle::TEXT_LIGHT, true);
    Label(card->transform(), "Unit", ad.adUnitId, 34, {0, -220}, {740, 56}, Color(0.7f, 0.74f, 0.9f, 1), false);

    auto* pill = UIFactory::CreateImage(t, "CountdownPill", {0, -420}, {620, 110}, PILL, 55);
    auto* countdown = Label(pill->transform(), "Countdown", "", 52, {0, 0}, {580, 90}, UIStyle::TEXT_LIGHT, true);

    auto* visit = UIFactory::CreateButton(t, "Visit", "Learn more", {0, -600}, {520, 150}, UIStyle::PRIMARY);
    auto* close = UIFactory::CreateButton(t, "Close", ad.rewarded ? "Skip" : "Close", {330, 820}, {300, 120},
                                          UIStyle::DANGER);

    // Sits on the canvas root for two reasons: CloseFullScreen looks for it on g_fullScreen, and
    // Close destroys its own object, which has to take the whole ad with it.
    auto* owner = root->AddComponent<AdStandInPanel>();
    owner->remaining = ad.seconds;
    owner->countdown = countdown;
    // Kept so that the rewarded ad's "Skip" can turn into "Close" once the countdown ends.
    owner->closeLabel = close->GetComponentInChildren<engine::Text>();
    engine::Ref<AdStandInPanel> ref(owner);
    close->onClick.AddListener([ref] {
        if (ref) ref->Close();
    });
    visit->onClick.AddListener([ref] {
        if (ref) ref->Click();
    });
    // Fills the text now instead of waiting for the first Update. A negative duration shows as 0,
    // and the next Update then ends the countdown.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, ad.seconds)));
    countdown->SetText((ad.rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds) + " s");
    engine::Log::Info("Ads stand-in: showing " + ad.format + " \"" + ad.placement + "\"");
    // Moved last, since the format, placement, duration and reward flag are read all the way down
    // to here.
    owner->ad = std::move(ad);
}

bool AdStandInOverlay::IsShowingFullScreen() {
    // Close leaves g_fullScreen set, so the Ref alone can't tell an open ad from one about to go.
    return g_fullScreen && !g_fullScreen->IsDestroyRequested();
}

void AdStandInOverlay::CloseFullScreen() {
    if (!IsShowingFullScreen()) return;
    if (auto* panel = g_fullScreen->GetComponent<AdStandInPanel>()) panel->Close();
}

void AdStandInOverlay::ShowBanner(const std::string& adUnitId, Color background) {
    // A banner already up stays as it is, and the new unit id and background are ignored; call
    // HideBanner first to change them.
    if (IsBannerShowing()) return;
    auto* canvas = UIFactory::CreateCanvas("AdStandInBanner", BANNER_SORTING_ORDER);
    canvas->overrideSorting = true;
    auto* root = canvas->gameObject();
    engine::DontDestroyOnLoad(root);
    g_banner = root;
    auto* strip = engine::GameObject::Create("Strip", root->transform())->AddComponent<engine::RectTransform>();
    // Anchored to both bottom corners with a zero width delta, the strip spans its parent's width;
    // the bottom pivot makes its 170 units of height grow upwards from the edge.
    strip->SetAnchors({0, 0}, {1, 0});
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta({0, BANNER_HEIGHT});
    strip->SetAnchoredPosition({0, 0});
    auto* back = strip->gameObject()->AddComponent<engine::Image>();
    back->color = Color(1, 1, 1, 0.96f);
    auto* tint = UIFactory::CreateImage(strip->transform(), "Tint", {0, 0}, {1080, BANNER_HEIGHT}, background);
    tint->raycastTarget = false;
    auto* badge = UIFactory::CreateImage(strip->transform(), "Badge", {-450, 0}, {110, 60}, BADGE, 30);
    Label(badge->transform(), "Label", "AD", 36, {0, 0}, {100, 50}, UIStyle::TEXT_DARK, true);
    Label(strip->transform(), "Text", "Simulated banner", 44, {40, 22}, {760, 64}, UIStyle::TEXT_DARK, true);
    Label(strip->transform(), "Unit", adUnitId, 30, {40, -38}, {760, 46}, Color(0.45f, 0.47f, 0.58f, 1), false);
}

void AdStandInOverlay::HideBanner() {
    if (g_banner) engine::Destroy(g_banner.get());
    // Cleared at once, so a new banner can be shown in the same frame.
    g_banner = nullptr;
}

bool AdStandInOverlay::IsBannerShowing() { return g_banner && !g_banner->IsDestroyRequested(); }

engine::Rect AdStandInOverlay::BannerRect() {
    // With no banner up the rectangle is a default one, so check IsBannerShowing before laying out
    // around it.
    return IsBannerShowing() ? engine::Rect(0, 0, 1080, BANNER_HEIGHT) : engine::Rect();
}

}  // namespace platform
