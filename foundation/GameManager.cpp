#include "foundation/GameManager.h"
#include "foundation/GameHelper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/net/Reachability.h"
#include "engine/prefs/Settings.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "foundation/BuildFlavour.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameConst.h"
#include "foundation/RewardFly.h"
#include "platform/INotifications.h"
#include "platform/PlatformServices.h"
#include "services/AdsManager.h"

namespace {

constexpr const char* LOG_PREFIX = "Game Manager: ";
constexpr double REUSE_NETWORK_TIME_SECONDS = 180;
constexpr float FLY_START_DELAY = 0.1f;
constexpr float TOKEN_GAP = 0.2f;
constexpr int DEV_KEY_TOKENS = 7;
constexpr int FULL_DAY_MINUTES = 24 * 60;

void LogError(const std::string& message) { engine::Log::Error(std::string(LOG_PREFIX) + message); }

// One HTTP answer awaited by a routine; the request's callback writes it, the routine polls `done`.
struct PendingAnswer {
    bool done = false;
    engine::HttpResponse response;
};

std::shared_ptr<PendingAnswer> SendGet(const std::string& url, double timeoutSeconds) {
    auto pending = std::make_shared<PendingAnswer>();
    if (!engine::Http::IsHttpUrl(url)) {
        pending->response.error = url.empty() ? "no address set" : "not an http address: " + url;
        pending->done = true;
        return pending;
    }
    engine::HttpRequest request;
    request.url = url;
    request.method = engine::HttpMethod::Get;
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = 64 * 1024;
    engine::Http::Send(std::move(request), [pending](const engine::HttpResponse& response) {
        pending->response = response;
        pending->done = true;
    });
    return pending;
}

bool ReadInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

int MonthFromName(std::string_view name) {
    static constexpr std::string_view MONTHS[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    if (name.size() != 3) return 0;
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 12; ++i)
        if (MONTHS[i] == lower) return i + 1;
    return 0;
}

bool ValidCalendar(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1970 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= engine::DateTime::DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 60;
}

int64_t UtcMs(int year, int month, int day, int hour, int minute, int second) {
    return ((engine::DaysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL;
}

std::vector<std::string_view> SplitSpaces(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i) parts.push_back(text.substr(i, j - i));
        i = j;
    }
    return parts;
}

// "+hh:mm", "+hhmm", "-hh" into seconds east of UTC.
bool ReadOffset(std::string_view text, int& seconds) {
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return false;
    const int sign = text[0] == '-' ? -1 : 1;
    std::string digits;
    for (char c : text.substr(1))
        if (c != ':') digits += c;
    int hours = 0, minutes = 0;
    if (digits.size() == 2) {
        if (!ReadInt(digits, hours)) return false;
    } else if (digits.size() == 4) {
        if (!ReadInt(std::string_view(digits).substr(0, 2), hours) ||
            !ReadInt(std::string_view(digits).substr(2, 2), minutes))
            return false;
    } else {
        return false;
    }
    if (hours > 14 || minutes > 59) return false;
    seconds = sign * (hours * 3600 + minutes * 60);
    return true;
}

// A network time older than the game's epoch is a wrong answer, not a time.
std::optional<engine::DateTime> LocalIfPlausible(int64_t utcMs) {
    engine::DateTime local = engine::Clock::Device().ToLocal(utcMs);
    if (local < GameConst::ORIGINAL_TIME()) return std::nullopt;
    return local;
}

// A VIP pass's reward as the tuning values set it; empty without them.
const std::vector<RewardUnit>& VipRewardOf(const std::vector<RewardUnit> GameConfig::*member) {
    static const std::vector<RewardUnit> none;
    return GameConfig::instance ? GameConfig::instance.get()->*member : none;
}

}  // namespace

GameManager::GameManager() {
    isDontDestroy = true;
    datetimeCheat = engine::DateTime::FromParts(1970, 1, 1);
}

void GameManager::Start() {
    engine::Application::targetFrameRate = 60;
    auto* data = DataManager::instance.get();
    if (data) {
        data->StartData();
        data->dataSaved.rewardShareCount = 0;
        ResetTicketInfinity();
    } else {
        LogError("no DataManager in the scene; the save record is not loaded");
    }
    if (auto* config = GameConfig::instance.get()) {
        config->SetupScrewSkinConfig();
        config->SetupDailyChallenge();
        config->SetupDayPlayed();
        config->SetupSkipAds();
    }
    RewardFly::SetupSceneLooks();
    countryData.clear();
    countryRecordsWinScore.clear();
    countryRecordsWinCount.clear();
    StartCoroutine(GetTimeInternet(3, [this] { CheckVip(); }, [this] { CheckVip(); }));
    platform::PlatformServices::Notifications().Initialize();
    SetupDefaultNotifi();
    CheckTotalTimeBreakAfter(1);
}

void GameManager::Update() {
    // Development key: a ticket fly of seven tokens (five fly).
    if (engine::Input::GetKeyDown(engine::KeyCode::F) && BuildFlavour::IsDevelopment()) StartFlying(DEV_KEY_TOKENS);
}

void GameManager::OnDestroy() {
    OnFetchScoreByContryCode.RemoveAllListeners();
    OnTreasureClaim.RemoveAllListeners();
}

void GameManager::ResetTicketInfinity() {
    if (!DataManager::instance) return;
    auto& data = DataManager::instance->dataSaved;
    if (!data.ticketInfinity) return;
    data.ticketInfinity = false;
    if (data.ticket < 0) data.ticket = 0;
    data.ticket += 300;
}

// ---- Network time and the game clock ----

std::optional<engine::DateTime> GameManager::ParseDateHeader(const std::string& text) {
    // RFC 1123: "Mon, 01 Jan 2024 00:00:00 GMT" (the weekday is optional; the zone GMT, UTC, Z or an offset).
    std::string_view rest(text);
    if (const size_t comma = rest.find(','); comma != std::string_view::npos) rest = rest.substr(comma + 1);
    const auto parts = SplitSpaces(rest);
    if (parts.size() != 5) return std::nullopt;
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    const int month = MonthFromName(parts[1]);
    if (!ReadInt(parts[0], day) || month == 0 || !ReadInt(parts[2], year)) return std::nullopt;
    const std::string_view clock = parts[3];
    if (clock.size() != 8 || clock[2] != ':' || clock[5] != ':' || !ReadInt(clock.substr(0, 2), hour) ||
        !ReadInt(clock.substr(3, 2), minute) || !ReadInt(clock.substr(6, 2), second))
        return std::nullopt;
    int offset = 0;
    if (parts[4] != "GMT" && parts[4] != "UTC" && parts[4] != "Z" && !ReadOffset(parts[4], offset))
        return std::nullopt;
    if (!ValidCalendar(year, month, day, hour, minute, second)) return std::nullopt;
    return LocalIfPlausible(UtcMs(year, month, day, hour, minute, second) - offset * 1000LL);
}

std::optional<engine::DateTime> GameManager::ParseWorldTimeBody(const std::string& body) {
    const auto json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object() || !json.contains("datetime") || !json["datetime"].is_string()) return std::nullopt;
    const std::string datetime = json["datetime"].get<std::string>();
    // ISO 8601 with an offset: "2024-01-01T07:00:00.123456+07:00" or "...Z".
    std::string_view t(datetime);
    if (t.size() < 20 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') || t[13] != ':' ||
        t[16] != ':')
        return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadInt(t.substr(0, 4), year) || !ReadInt(t.substr(5, 2), month) || !ReadInt(t.substr(8, 2), day) ||
        !ReadInt(t.substr(11, 2), hour) || !ReadInt(t.substr(14, 2), minute) || !ReadInt(t.substr(17, 2), second))
        return std::nullopt;
    std::string_view tail = t.substr(19);
    int64_t fractionMs = 0;
    if (!tail.empty() && tail[0] == '.') {
        size_t n = 1;
        int64_t scale = 100;
        while (n < tail.size() && std::isdigit(static_cast<unsigned char>(tail[n]))) {
            fractionMs += (tail[n] - '0') * scale;
            scale /= 10;
            ++n;
        }
        if (n == 1) return std::nullopt;
        tail = tail.substr(n);
    }
    int offset = 0;
    if (tail != "Z" && !ReadOffset(tail, offset)) return std::nullopt;
    if (!ValidCalendar(year, month, day, hour, minute, second)) return std::nullopt;
    return LocalIfPlausible(UtcMs(year, month, day, hour, minute, second) + fractionMs - offset * 1000LL);
}

void GameManager::SetNetworkTime(const engine::DateTime& local) {
    datetimeInternet = local;
    realtimeGetInternet = engine::MonotonicSource::Current().Seconds();
    getTimeInternetSuccess = true;
}

engine::Routine GameManager::GetTimeInternet(int timeOut, std::function<void()> OnFinish,
                                             std::function<void()> OnFail) {
    isTest = false;
    const double now = engine::MonotonicSource::Current().Seconds();
    if (datetimeInternet && realtimeGetInternet > 0 && now - realtimeGetInternet < REUSE_NETWORK_TIME_SECONDS) {
        SetNetworkTime(GetTimeLocal());
        if (OnFinish) OnFinish();
        co_return;
    }
    const std::string dateUrl = engine::Settings::GetString(SETTING_TIME_DATE_URL);
    const std::string jsonUrl = engine::Settings::GetString(SETTING_TIME_JSON_URL);

    auto first = SendGet(dateUrl, timeOut);
    const PendingAnswer* firstState = first.get();
    co_await engine::WaitUntil([firstState] { return firstState->done; });
    const engine::HttpResponse& dateAnswer = first->response;
    if (dateAnswer.Ok()) {
        const auto header = dateAnswer.Header("date");
        if (auto time = header ? ParseDateHeader(*header) : std::nullopt) {
            SetNetworkTime(*time);
            if (OnFinish) OnFinish();
            co_return;
        }
        LogError("network time: unreadable \"date\" header from " + dateUrl + ": \"" + header.value_or("") + "\"");
    } else {
        LogError("network time: " + dateUrl + ": " + dateAnswer.Problem());
    }

    auto second = SendGet(jsonUrl, timeOut);
    const PendingAnswer* secondState = second.get();
    co_await engine::WaitUntil([secondState] { return secondState->done; });
    const engine::HttpResponse& jsonAnswer = second->response;
    if (jsonAnswer.Ok() && !jsonAnswer.body.empty()) {
        if (auto time = ParseWorldTimeBody(jsonAnswer.body)) {
            SetNetworkTime(*time);
            if (OnFinish) OnFinish();
            co_return;
        }
        LogError("network time: no readable \"datetime\" in the answer of " + jsonUrl);
    } else {
        LogError("network time: " + jsonUrl + ": " + jsonAnswer.Problem());
    }
    if (OnFail) OnFail();
}

engine::DateTime GameManager::GetTimeLocal() {
    if (GameConfig::instance && GameConfig::instance->isMkt) return engine::Clock::Device().Now();
    if (realtimeGetInternet <= 0 || !datetimeInternet) {
        // Once per run, not at every call: the clock is read every few seconds.
        if (!warnedNoNetworkTime) LogError("no network time; the game clock uses the device clock");
        warnedNoNetworkTime = true;
        return engine::Clock::Device().Now();
    }
    // One fixed base: rounding never accumulates however often the clock is read.
    const double elapsed = engine::MonotonicSource::Current().Seconds() - realtimeGetInternet;
    return datetimeInternet->AddMilliseconds(static_cast<int64_t>(std::llround(elapsed * 1000.0)));
}

bool GameManager::IsInternet() { return engine::Reachability::IsOnline(); }

// ---- Notifications ----

void GameManager::SetupDefaultNotifi() {
    auto& notifications = platform::PlatformServices::Notifications();
    // The reminders of an earlier start are replaced, not stacked.
    notifications.CancelAll();
    notifications.Schedule("Daily reward is available", "We miss you! Come to get your daily reward and enjoy the game!!!",
                           24 * 3600.0);
    auto* config = GameConfig::instance.get();
    if (!config) return;
    for (size_t i = 0; i < config->messNoti.size(); ++i)
        notifications.Schedule("Plankora Puzzle", config->messNoti[i],
                               static_cast<double>(config->delayTimeNoti) * static_cast<double>(i + 2) * 60.0);
}

void GameManager::SetupNotifi(const std::string& mess, int afterMinute) {
    platform::PlatformServices::Notifications().Schedule("Plankora Puzzle", mess, afterMinute * 60.0);
}

void GameManager::SetupAndroidNotifi() {
    auto& notifications = platform::PlatformServices::Notifications();
    notifications.Initialize();
    notifications.Schedule("Plankora", "Claim Daily RW", 30);
}

// ---- Granting ----

void GameManager::AddBooster(const RewardUnit& reward, const std::string& placement) {
    auto* dataManager = DataManager::instance.get();
    if (!dataManager) {
        LogError("no save record; the grant of " + placement + " is dropped");
        return;
    }
    auto& data = dataManager->dataSaved;
    switch (reward.rewardType) {
        case RewardType::TICKET:
            data.ticket += reward.quantity;
            RewardFly::ReportEarn(RewardType::TICKET, placement, reward.quantity);
            canTicketFly = true;
            ticketCount = reward.quantity;
            break;
        case RewardType::SILVER_TICKET:
            data.silverTicket += reward.quantity;
            RewardFly::ReportEarn(RewardType::SILVER_TICKET, placement, reward.quantity);
            canSilverTicketFly = true;
            silverTicketCount = reward.quantity;
            break;
        case RewardType::GOLDEN_SCREW:
            data.goldenScrew += reward.quantity;
            RewardFly::ReportEarn(RewardType::GOLDEN_SCREW, placement, reward.quantity);
            canGoldenScrewFly = true;
            goldenScrewCount = reward.quantity;
            break;
        case RewardType::NONE:
        case RewardType::TIME:
        case RewardType::GEM: break;
    }
}

void GameManager::AddReward(const std::vector<RewardUnit>& rewards, const std::string& placement) {
    for (const auto& reward : rewards) AddBooster(reward, placement);
}

void GameManager::AddRewardList(const std::vector<RewardUnit>& rewards, const std::string& placement) {
    for (const auto& reward : rewards) AddBooster(reward, placement);
}

void GameManager::AddBooster(const RewardUnit& reward, VipType vipType) {
    if (reward.rewardType != RewardType::TICKET) return;
    std::string placement = "NONE";
    for (const auto& [value, name] : EnumNames<VipType>::values)
        if (value == vipType) placement = std::string(name);
    AddBooster(reward, placement);
}

void GameManager::AddReward(const std::vector<RewardUnit>& rewards, VipType vipType) {
    for (const auto& reward : rewards) AddBooster(reward, vipType);
}

// ---- Fly routes and the chain ----

void GameManager::SetupTicketRoute(engine::Transform* start, engine::Transform* finish) {
    startTicketPos = start;
    finishTicketPos = finish;
}

void GameManager::SetupTicketRouteDefault(engine::Transform* finish) {
    EnsureFlyObjects();
    startTicketPos = ticketHolder;
    finishTicketPos = finish;
}

void GameManager::SetupSilverTicketRouteDefault(engine::Transform* finish) {
    EnsureFlyObjects();
    startSilverTicketPos = ticketHolder;
    finishSilverTicketPos = finish;
}

void GameManager::SetupGoldenScrewRouteDefault(engine::Transform* finish) {
    EnsureFlyObjects();
    startGoldenScrewPos = ticketHolder;
    finishGoldenScrewPos = finish;
}

void GameManager::SetupGoldRouteDefault(engine::Transform* finish) {
    EnsureFlyObjects();
    startGoldPos = ticketHolder;
    finishGoldPos = finish;
}

void GameManager::AutoFly() {
    if (DataManager::instance) DataManager::instance->SaveData();
    RefreshCounters(FlyKind::Ticket);
    if (!canTicketFly) {
        AutoFlySilverTicket();
        return;
    }
    canTicketFly = false;
    StartCoroutine(FlyAfterDelay(FlyKind::Ticket, ticketCount));
}

void GameManager::AutoFlySilverTicket() {
    RefreshCounters(FlyKind::SilverTicket);
    if (!canSilverTicketFly) {
        AutoFlyGoldenScrew();
        return;
    }
    canSilverTicketFly = false;
    StartCoroutine(FlyAfterDelay(FlyKind::SilverTicket, silverTicketCount));
}

void GameManager::AutoFlyGoldenScrew() {
    if (!canGoldenScrewFly) return;
    RefreshCounters(FlyKind::GoldenScrew);
    canGoldenScrewFly = false;
    StartCoroutine(FlyAfterDelay(FlyKind::GoldenScrew, goldenScrewCount));
}

void GameManager::AutoFlyGold() {
    if (!canGoldFly) return;
    canGoldFly = false;
    StartCoroutine(FlyAfterDelay(FlyKind::Gold, goldCount));
}

void GameManager::StartFlying(int num) { StartCoroutine(IEStartFlying(num)); }

engine::Routine GameManager::IEStartFlying(int num) { return FlyTokens(FlyKind::Ticket, num); }
engine::Routine GameManager::IEStartFlyingSilverTicket(int num) { return FlyTokens(FlyKind::SilverTicket, num); }
engine::Routine GameManager::IEStartFlyingGoldenScrew(int num) { return FlyTokens(FlyKind::GoldenScrew, num); }
engine::Routine GameManager::IEStartFlyingGold(int num) { return FlyTokens(FlyKind::Gold, num); }

engine::Routine GameManager::FlyAfterDelay(FlyKind kind, int num) {
    ++flyRunning;  // counted from the arming, so IsFlying covers the 0.1 s wait
    co_await engine::WaitForSecondsRealtime(FLY_START_DELAY);
    --flyRunning;
    co_await FlyTokens(kind, num);
}

engine::Routine GameManager::FlyTokens(FlyKind kind, int num) {
    ++flyRunning;
    RewardFly::BlockInput();
    EnsureFlyObjects();
    StartOf(kind) = ticketHolder;
    num = std::clamp(num, 0, MAX_FLY_TOKENS);
    co_await engine::NextFrame();

    // Tokens and counters belong to scenes: every use below goes through a Ref, and once the counter
    // or the holder has gone with a scene change the rest of the step runs without animation.
    engine::Ref<engine::Transform> finish = FinishOf(kind);
    const bool pulses = kind != FlyKind::Gold;
    if (pulses && finish) RewardFly::PulseLater(finish.get(), 1.0f, 1.25f);
    for (int i = 0; i < num; ++i) {
        if (!finish || !ticketHolder) break;
        LaunchToken(kind, finish.get());
        if (kind != FlyKind::Gold) RewardFly::PlayRewardSound();
        co_await engine::WaitForSeconds(TOKEN_GAP);
    }
    if (pulses && finish) RewardFly::PulseLater(finish.get(), 1.0f, 0.8f);

    if (kind == FlyKind::Ticket || kind == FlyKind::SilverTicket) co_await engine::WaitForSeconds(TOKEN_GAP);
    if (kind == FlyKind::Ticket) {
        const std::pair<bool*, VipType> triggers[] = {
            {&isBuyTriggerDay3, VipType::VIP3}, {&isBuyTriggerDay7, VipType::VIP7}, {&isBuyTriggerDay30, VipType::VIP30}};
        for (const auto& [flag, type] : triggers) {
            if (!*flag) continue;
            *flag = false;
            co_await engine::WaitForSeconds(0.3f);
            OpenShopAtVip(type);
        }
    }
    // Flies started back to back (several claims in a row) overlap: the last one to end frees input.
    if (--flyRunning == 0) RewardFly::UnblockInput();
    if (kind == FlyKind::Ticket) AutoFlySilverTicket();
    else if (kind == FlyKind::SilverTicket) AutoFlyGoldenScrew();
}

void GameManager::LaunchToken(FlyKind kind, engine::Transform* finish) {
    engine::GameObject* prefab = PrefabOf(kind).get();
    engine::Transform* start = StartOf(kind).get();
    if (!prefab || !ticketHolder) return;
    engine::GameObject* token = engine::Instantiate(*prefab, ticketHolder.get());
    token->SetActive(true);
    token->name = prefab->name;
    engine::Transform* tf = token->transform();
    tf->SetPosition(start ? start->position() : ticketHolder->position());
    tf->SetLocalScale(engine::Vector3::zero());
    const engine::Vector3 target = RewardFly::FinishPoint(finish, ticketHolder.get());
    engine::Ref<engine::Transform> tokenRef(tf);
    engine::Tween::Scale(tf, 1.0f, 0.4f).SetEase(engine::Ease::InOutBack).OnComplete([tokenRef, target] {
        if (!tokenRef) return;
        engine::Tween::Scale(tokenRef.get(), 0.1f, 0.8f);
        engine::Tween::Move(tokenRef.get(), target, 0.8f).SetEase(engine::Ease::InOutBack).OnComplete([tokenRef] {
            if (tokenRef) engine::Destroy(tokenRef->gameObject());
        });
    });
}

void GameManager::ClearFlyingTokens() {
    if (ticketHolder) GameHelper::RemoveAllChild(ticketHolder.get());
}

void GameManager::EnsureFlyObjects() {
    if (ticketHolder && ticketPrefab && silverTicketPrefab && goldenScrewPrefab && goldPrefab) return;
    RewardFly::Objects objects = RewardFly::Build();
    if (!ticketHolder) ticketHolder = objects.holder;
    if (!ticketPrefab) ticketPrefab = objects.ticket;
    if (!silverTicketPrefab) silverTicketPrefab = objects.silverTicket;
    if (!goldenScrewPrefab) goldenScrewPrefab = objects.goldenScrew;
    if (!goldPrefab) goldPrefab = objects.gold;
}

engine::Ref<engine::GameObject>& GameManager::PrefabOf(FlyKind kind) {
    switch (kind) {
        case FlyKind::SilverTicket: return silverTicketPrefab;
        case FlyKind::GoldenScrew: return goldenScrewPrefab;
        case FlyKind::Gold: return goldPrefab;
        case FlyKind::Ticket: break;
    }
    return ticketPrefab;
}

engine::Ref<engine::Transform>& GameManager::StartOf(FlyKind kind) {
    switch (kind) {
        case FlyKind::SilverTicket: return startSilverTicketPos;
        case FlyKind::GoldenScrew: return startGoldenScrewPos;
        case FlyKind::Gold: return startGoldPos;
        case FlyKind::Ticket: break;
    }
    return startTicketPos;
}

engine::Ref<engine::Transform>& GameManager::FinishOf(FlyKind kind) {
    switch (kind) {
        case FlyKind::SilverTicket: return finishSilverTicketPos;
        case FlyKind::GoldenScrew: return finishGoldenScrewPos;
        case FlyKind::Gold: return finishGoldPos;
        case FlyKind::Ticket: break;
    }
    return finishTicketPos;
}

void GameManager::RefreshCounters(FlyKind kind) { RewardFly::RefreshCounters(static_cast<int>(kind)); }

void GameManager::OpenShopAtVip(VipType type) {
    if (!RewardFly::OpenHomeShopAtVip(type))
        engine::Log::Warning(std::string(LOG_PREFIX) + "no home screen; the shop at the VIP pack is not opened");
}

// ---- VIP passes ----

int GameManager::VipToday() {
    return GameConst::DaysSince1970(isOnTime ? GetTimeLocal() : engine::Clock::Device().Now());
}

bool GameManager::IsVipAvaiable(VipType type) {
    if (!DataManager::instance) return false;
    for (const auto& vip : DataManager::instance->dataSaved.listVipInfo) {
        if (vip.viptype != type) continue;
        if (vip.timeSub == 0) return false;
        return VipToday() < vip.timeEnd;
    }
    return false;
}

int GameManager::VipRemainingDay(VipType type) {
    if (!DataManager::instance) return 0;
    for (const auto& vip : DataManager::instance->dataSaved.listVipInfo)
        if (vip.viptype == type) return std::max(0, vip.timeEnd - VipToday() - 1);
    return 0;
}

int GameManager::CountCanClaimVip(VipType type) {
    if (!DataManager::instance) return 0;
    for (const auto& vip : DataManager::instance->dataSaved.listVipInfo) {
        if (vip.viptype != type) continue;
        if (vip.timeSub == 0) return 0;
        const int today = VipToday();
        if (today >= vip.timeEnd) return std::max(0, vip.timeLong - vip.dayClaimed);
        return std::max(0, today + 1 - vip.timeSub - vip.dayClaimed);
    }
    return 0;
}

bool GameManager::IsStillVip() {
    if (!DataManager::instance) return false;
    const int today = VipToday();
    for (const auto& vip : DataManager::instance->dataSaved.listVipInfo)
        if (today < vip.timeEnd) return true;
    return false;
}

void GameManager::CheckVip() {
    if (IsStillVip()) {
        if (AdsManager::Ins) AdsManager::Ins->HideBanner();
        isVip = true;
    } else {
        isVip = false;
    }
}

void GameManager::UpdateVipStatus() {
    if (!DataManager::instance) return;
    const int today = VipToday();
    for (auto& vip : DataManager::instance->dataSaved.listVipInfo) vip.remainDay = vip.timeEnd - today;
}

void GameManager::ClaimVip(VipType type, int index, int length, const std::vector<RewardUnit>& reward) {
    if (!DataManager::instance) return;
    auto& list = DataManager::instance->dataSaved.listVipInfo;
    if (list.size() <= static_cast<size_t>(index)) list.resize(index + 1);
    const int today = VipToday();
    VipInfo row(type, length, reward);
    row.timeSub = today;
    row.timeEnd = today + length;
    row.remainDay = length;
    row.dayClaimed = 0;
    list[index] = row;
}

void GameManager::ClaimVip3() { ClaimVip(VipType::VIP3, 0, 3, VipRewardOf(&GameConfig::rewardVip3)); }
void GameManager::ClaimVip7() { ClaimVip(VipType::VIP7, 1, 7, VipRewardOf(&GameConfig::rewardVip7)); }
void GameManager::ClaimVip30() { ClaimVip(VipType::VIP30, 2, 30, VipRewardOf(&GameConfig::rewardVip30)); }

bool GameManager::IsVip7() {
    if (!DataManager::instance) return false;
    for (const auto& vip : DataManager::instance->dataSaved.listVipInfo)
        if (vip.viptype == VipType::VIP7) return vip.remainDay > 0;
    return false;
}

bool GameManager::IsVip30() {
    if (!DataManager::instance) return false;
    for (const auto& vip : DataManager::instance->dataSaved.listVipInfo)
        if (vip.viptype == VipType::VIP30) return vip.remainDay > 0;
    return false;
}

bool GameManager::CanClaimVip() {
    if (!DataManager::instance) return false;
    const int today = VipToday();
    for (const auto& vip : DataManager::instance->dataSaved.listVipInfo)
        if (vip.timeSub != 0 && vip.dayClaimed < vip.timeLong && vip.dayClaimed < today + 1 - vip.timeSub) return true;
    return false;
}

// ---- Time away ----

void GameManager::StartBreak() {
    if (DataManager::instance) DataManager::instance->dataSaved.timeStartBreak = GameConst::MinuteNow();
}

void GameManager::ResetBreakTime() { StartBreak(); }

int GameManager::TotalTimeBreak() const {
    if (!DataManager::instance) return 0;
    return GameConst::MinuteNow() - DataManager::instance->dataSaved.timeStartBreak;
}

void GameManager::CheckTotalTimeBreak() {
    totalTimeBreak = TotalTimeBreak();
    auto* config = GameConfig::instance.get();
    auto* dataManager = DataManager::instance.get();
    if (!config || !dataManager || config->timeBreakPeriod <= 5 || totalTimeBreak <= config->timeBreakPeriod) return;
    const auto& data = dataManager->dataSaved;
    const int steps = totalTimeBreak / config->timeBreakPeriod;
    // Steps beyond the end of the running events change nothing the player can see, so a clock that
    // jumps far ahead is counted only up to the latest end of a running event.
    // An event whose window was never set is bounded by a whole window from the stamp.
    const int period = config->timeBreakPeriod;
    const int stamp = data.timeStartBreak;
    auto stepsToEnd = [period, stamp](int start, int end, int window) {
        return (end > start ? end - stamp : window) / period;
    };
    int useful = 0;
    if (data.isStartRace && !data.isFinishRace)
        useful = std::max(useful, stepsToEnd(data.raceStartTime, data.raceEndTime, FULL_DAY_MINUTES));
    if (data.isStartTour && !data.isFinishTour)
        useful = std::max(useful, stepsToEnd(data.tourStartTime, data.tourEndTime,
                                             config->tourTimeLong > 0 ? config->tourTimeLong : FULL_DAY_MINUTES));
    const int capped = std::clamp(useful, 0, steps);
    if (capped < steps)
        engine::Log::Info(std::string(LOG_PREFIX) + std::to_string(steps) + " break steps capped at " +
                          std::to_string(capped) + " by the end of the running events");
    for (int step = 0; step < capped; ++step) FakeDataEventOnce();
    StartBreak();
}

void GameManager::CheckTotalTimeBreakAfter(float seconds) { StartCoroutine(CheckTotalTimeBreakLater(seconds)); }

engine::Routine GameManager::CheckTotalTimeBreakLater(float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    CheckTotalTimeBreak();
}

void GameManager::FakeDataEventOnce() {
    auto* data = DataManager::instance.get();
    if (!data) return;
    if (data->dataSaved.isStartRace && !data->dataSaved.isFinishRace) data->FakeDataRace();
    if (data->dataSaved.isStartTour && !data->dataSaved.isFinishTour) data->FakeDataTour();
}

// ---- Ad removal and the bracket event ----

void GameManager::OnpurchaseRemoveAdsSuccess() {
    AdsManager::isNoAds = true;
    if (DataManager::instance) {
        DataManager::instance->dataSaved.isNoAds = true;
        DataManager::instance->dataSaved.isPurchaseIAP = true;
    }
    if (AdsManager* ads = AdsManager::Ins.get()) {
        ads->RemoveAds();
        ads->HideBanner();
        ads->HideMREC();
    }
    RewardFly::SetupStarterPackPos();
}

void GameManager::OnPurchaseRemoveAdsPack() {
    OnpurchaseRemoveAdsSuccess();
    if (!DataManager::instance) return;
    auto& data = DataManager::instance->dataSaved;
    constexpr int PACK_SKIN = 9;
    if (data.screwSkinUnlockStatus.size() <= PACK_SKIN) data.screwSkinUnlockStatus.resize(PACK_SKIN + 1, false);
    data.screwSkinUnlockStatus[PACK_SKIN] = true;
    data.currentScrewSkin = PACK_SKIN;
}

void GameManager::StartEventCountBar() {
    if (DataManager::instance) DataManager::instance->dataSaved.countBarStart = DataManager::instance->dataSaved.countBarCurrent;
    if (GameConfig::instance) GameConfig::instance->isBracketEvent = true;
}

// ---- Endless treasure ----

int GameManager::EndlessToday() { return GameConst::DayNumber(GetTimeLocal()); }

void GameManager::StartEndlessTreasure() {
    if (!DataManager::instance) return;
    auto& data = DataManager::instance->dataSaved;
    data.endlessTimeSub = EndlessToday();
    data.endlessTimeEnd = data.endlessTimeSub + 7;
    data.canEndlessTreasure = true;
    data.idGen = 0;
}

void GameManager::FinishEndlessTreasure() {
    if (!DataManager::instance) return;
    auto& data = DataManager::instance->dataSaved;
    data.canEndlessTreasure = false;
    data.endlessTimeSub = 0;
}

bool GameManager::CanFinishEndlessTreasure() {
    if (!DataManager::instance) return false;
    const auto& data = DataManager::instance->dataSaved;
    if (data.endlessTimeEnd == 0) return false;
    return static_cast<unsigned>(EndlessToday() - data.endlessTimeEnd) < 3u;
}

bool GameManager::CanResetEndlessTreasure() {
    if (!DataManager::instance) return false;
    const auto& data = DataManager::instance->dataSaved;
    if (data.endlessTimeEnd == 0) return false;
    return EndlessToday() - data.endlessTimeEnd > 2;
}
