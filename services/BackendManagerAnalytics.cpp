/*
 * Turns game events into analytics events: a wrapper packs its arguments into named parameters and
 * hands them to SendEvent, which applies the build rule and absorbs service errors. Several
 * wrappers also move counters in the save record after sending, and some of those then start a
 * user-property update that reports the new total. The record may be absent, so the helpers fall
 * back to fixed texts and the counters are skipped. Event and parameter names are plain strings
 * that often differ from the method and argument names, so renaming a method here does not rename
 * its event.
 */
#include "services/BackendManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "foundation/BuildFlavour.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "platform/IAnalytics.h"
#include "platform/ReportingServices.h"

using platform::ServiceParam;

namespace {

// The stage goes out as text: true gives "2", false gives "1".
std::string Stage(bool isNextLevel) { return isNextLevel ? "2" : "1"; }

// The record counts levels from zero and the events from one, so a stored level of 11 is sent as
// "12". Without a record the text is "1", the same as for a new player at level 0.
std::string CurrentLevelText() {
    DataManager::Data* data = DataManager::Record();
    return std::to_string(data ? data->level + 1 : 1);
}

// Without a record the day is sent as "0", so the parameter is present either way.
std::string DayPlayedText() {
    DataManager::Data* data = DataManager::Record();
    return std::to_string(data ? data->countDayPlayed : 0);
}

// The aggregate counters move on levels 1 to 25.
bool AllowSum() {
    // When a config exists its answer is final and the record is not looked at. The fallback works
    // on the zero-based level: 24 gives 25, which passes, while 25 gives 26, which does not. With
    // neither config nor record nothing is counted.
    if (const GameConfig* config = GameConfig::Get()) return config->IsAllowSumEvent();
    DataManager::Data* data = DataManager::Record();
    return data && data->level + 1 < 26;
}

}  // namespace

// ---- Sending

bool BackendManager::CanSendEvents() { return !BuildFlavour::IsDevelopment(); }

void BackendManager::SendEvent(const std::string& name, const platform::ServiceParams& parameters) {
    // The build rule comes before the service is touched, so a development build does not reach
    // the analytics object at all.
    if (!CanSendEvents()) return;
    // Both getting the service and logging to it are inside the try, so an exception derived from
    // std::exception from either is logged with the event name and callers carry on with their
    // counters. Any other thrown type would pass through.
    try {
        platform::ReportingServices::Analytics().LogEvent(name, parameters);
    } catch (const std::exception& e) {
        engine::Log::Error("Analytics Error: " + name + ": " + e.what());
    }
}

// ---- Level flow

void BackendManager::level_start(const std::string& level, const std::string& stage, const std::string& dayPlayed) {
    // Level, stage and day are sent as text, exactly as the caller formatted them; no level offset
    // is added here.
    SendEvent("level_start", {ServiceParam::Text("level", level), ServiceParam::Text("stage", stage),
                              ServiceParam::Text("day", dayPlayed)});
}

void BackendManager::level_start_bigLevel(const std::string& level, const std::string& stage,
                                          const std::string& dayPlayed) {
    // Same parameters as level_start; the event name alone tells the two apart.
    SendEvent("level_start_big", {ServiceParam::Text("level", level), ServiceParam::Text("stage", stage),
                                  ServiceParam::Text("day", dayPlayed)});
}

void BackendManager::level_complete(const std::string& level, const std::string& stage, int duration_stage_2) {
    SendEvent("level_complete", {ServiceParam::Text("level", level), ServiceParam::Text("stage", stage),
                                 ServiceParam::Integer("duration_stage_2", duration_stage_2)});
}

void BackendManager::level_complete_bigLevel(const std::string& level, const std::string& stage, int duration_stage_2) {
    // Unlike level_complete this adds the day, which is read from the save record at the moment of
    // sending rather than passed in.
    SendEvent("level_complete_big", {ServiceParam::Text("level", level), ServiceParam::Text("stage", stage),
                                     ServiceParam::Integer("duration_stage_2", duration_stage_2),
                                     ServiceParam::Text("day", DayPlayedText())});
}

void BackendManager::level_fail(const std::string& level, const std::string& stage, int duration, int retry_stage,
                                int click_time, int object_left, const std::string& lose_type) {
    SendEvent("level_fail", {ServiceParam::Text("level", level), ServiceParam::Text("stage", stage),
                             ServiceParam::Integer("duration", duration), ServiceParam::Integer("retry_stage", retry_stage),
                             ServiceParam::Integer("click_time", click_time),
                             ServiceParam::Integer("object_left", object_left), ServiceParam::Text("lose_type", lose_type)});
    // From here on the work is local and does not depend on the event having been sent: in a
    // development build, or after a service error, the counters still move.
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    // The two counters have different limits. The aggregate one stops when AllowSum says no, while
    // the user-property one counts every loss that has a record. With no config and a stored level
    // of 29, the second moves and the first stays.
    if (AllowSum()) data->fbSumFailCount += 1;
    data->loseCountUserProperty += 1;
    // Called after the increment, so the value the property routine reads already includes this
    // loss.
    OnSetUserProperty_Lose();
}

void BackendManager::checkpoint_end(const std::string& level, int duration_stage_1, int duration_stage_2,
                                    int retry_stage_1, int retry_stage_2, int click_time_stage_1,
                                    int click_time_stage_2, int total_duration, int retry_level) {
    // The total duration and the level retries are sent as given; nothing here derives them from
    // the two stage values or checks that they add up.
    SendEvent("checkpoint_end",
              {ServiceParam::Text("level", level), ServiceParam::Integer("duration_stage_1", duration_stage_1),
               ServiceParam::Integer("duration_stage_2", duration_stage_2),
               ServiceParam::Integer("retry_stage_1", retry_stage_1), ServiceParam::Integer("retry_stage_2", retry_stage_2),
               ServiceParam::Integer("click_time_stage_1", click_time_stage_1),
               ServiceParam::Integer("click_time_stage_2", click_time_stage_2),
               ServiceParam::Integer("total_duration", total_duration), ServiceParam::Integer("retry_level", retry_level)});
}

// Each parameter takes the argument of its own name: hint and undo are passed in one order and sent in
// the other.
void BackendManager::sum_level(const std::string& level, int failCount, int startCount, int boosterHoleCount,
                               int boosterUnscrewCount, int boosterUndoCount, int boosterHintCount,
                               int boosterReplayCount, int adsCount, int dailyChallengeCount, int tournamentCount,
                               int raceCount, int sessionCount, int dayPlay, int hammerCount, int startingBombCount,
                               int startingTimeCount, int reviveBombCount) {
    // The level is part of the event name, so level "10" produces "sum10Level" and every level
    // text makes a separate event. The counts that follow are all plain ints, so the compiler
    // cannot notice two swapped arguments; callers have to keep to the declared order. Some names
    // change on the way out: boosterHoleCount is sent as "holeCount" and dayPlay as "day".
    SendEvent("sum" + level + "Level",
              {ServiceParam::Integer("failCount", failCount), ServiceParam::Integer("startCount", startCount),
               ServiceParam::Integer("holeCount", boosterHoleCount),
               ServiceParam::Integer("unscrewCount", boosterUnscrewCount),
               ServiceParam::Integer("hintCount", boosterHintCount), ServiceParam::Integer("undoCount", boosterUndoCount),
               ServiceParam::Integer("replayCount", boosterReplayCount), ServiceParam::Integer("adsCount", adsCount),
               ServiceParam::Integer("dailyChallengeCount", dailyChallengeCount),
               ServiceParam::Integer("tournamentCount", tournamentCount), ServiceParam::Integer("raceCount", raceCount),
               ServiceParam::Integer("sessionCount", sessionCount), ServiceParam::Integer("day", dayPlay),
               ServiceParam::Integer("hammerCount", hammerCount),
               ServiceParam::Integer("startingBombCount", startingBombCount),
               ServiceParam::Integer("startingTimeCount", startingTimeCount),
               ServiceParam::Integer("reviveBombCount", reviveBombCount)});
}

// Unpacks the struct into the positional overload. The order must match that parameter list, where
// undo comes before hint. A new count has to be added to the struct, to this call, to the long
// signature and to the parameter list, or it does not reach the event.
void BackendManager::sum_level(const std::string& level, const SumLevelCounts& c) {
    sum_level(level, c.failCount, c.startCount, c.boosterHoleCount, c.boosterUnscrewCount, c.boosterUndoCount,
              c.boosterHintCount, c.boosterReplayCount, c.adsCount, c.dailyChallengeCount, c.tournamentCount,
              c.raceCount, c.sessionCount, c.dayPlay, c.hammerCount, c.startingBombCount, c.startingTimeCount,
              c.reviveBombCount);
}

// This method and the three after it have empty bodies: calling them sends nothing and moves no
// counter, whatever the build.
void BackendManager::checkpoint_start(const std::string&, const std::string&) {}
void BackendManager::checkpoint_pre_level() {}
void BackendManager::level_stage(const std::string&, const std::string&, const std::string&) {}
void BackendManager::button_press(const std::string&) {}

// ---- Currencies and items

void BackendManager::ticket_earn(const std::string& placement, int value) {
    // The placement argument goes out under the key "place", as in the other currency and ad
    // events here. The wrapper just reports the amount; it does not change the player's balance.
    SendEvent("ticket_earn", {ServiceParam::Text("place", placement), ServiceParam::Integer("value", value)});
}
void BackendManager::silver_ticket_earn(const std::string& placement, int value) {
    SendEvent("silver_ticket_earn", {ServiceParam::Text("place", placement), ServiceParam::Integer("value", value)});
}
void BackendManager::golden_screw_earn(const std::string& placement, int value) {
    SendEvent("golden_screw_earn", {ServiceParam::Text("place", placement), ServiceParam::Integer("value", value)});
}

namespace {
// Builds the parameters common to the spend events, so they stay alike across currencies. For
// ("shop", "12", true) the result is place "shop", level "12" and stage "2". It returns a fresh
// list, which golden_screw_spend can extend without affecting other callers.
platform::ServiceParams SpendParams(const std::string& placement, const std::string& level, bool isNextLevel) {
    return {ServiceParam::Text("place", placement), ServiceParam::Text("level", level),
            ServiceParam::Text("stage", Stage(isNextLevel))};
}
}  // namespace

// Neither this event nor its x2 and x3 forms carries an amount. The multiple shows in the event
// name alone, so a caller has to pick the method that matches what was spent.
void BackendManager::ticket_spend(const std::string& p, const std::string& l, bool n) {
    SendEvent("ticket_spend", SpendParams(p, l, n));
}
void BackendManager::ticket_spend_x2(const std::string& p, const std::string& l, bool n) {
    SendEvent("ticket_spend_x2", SpendParams(p, l, n));
}
void BackendManager::ticket_spend_x3(const std::string& p, const std::string& l, bool n) {
    SendEvent("ticket_spend_x3", SpendParams(p, l, n));
}
// The silver variants follow the same pattern as the ticket ones: identical parameters, with the
// currency and the multiple told apart by the event name.
void BackendManager::silver_ticket_spend(const std::string& p, const std::string& l, bool n) {
    SendEvent("silver_ticket_spend", SpendParams(p, l, n));
}
void BackendManager::silver_ticket_spend_x2(const std::string& p, const std::string& l, bool n) {
    SendEvent("silver_ticket_spend_x2", SpendParams(p, l, n));
}
void BackendManager::silver_ticket_spend_x3(const std::string& p, const std::string& l, bool n) {
    SendEvent("silver_ticket_spend_x3", SpendParams(p, l, n));
}
void BackendManager::share_spend(const std::string& p, const std::string& l, bool n) {
    SendEvent("share_spend", SpendParams(p, l, n));
}

void BackendManager::golden_screw_spend(const std::string& placement, const std::string& level, bool isNextLevel,
                                        int value) {
    // Adds the amount as a fourth parameter to the common three, since this spend has no fixed
    // size and no separate event name per multiple.
    auto params = SpendParams(placement, level, isNextLevel);
    params.push_back(ServiceParam::Integer("value", value));
    SendEvent("golden_screw_spend", params);
}

void BackendManager::coins_spend(const std::string& place, int value, const std::string& item_name) {
    // The value goes out with the sign the caller gave it, so spending is not turned into a
    // negative number here.
    SendEvent("coins_spend", {ServiceParam::Text("place", place), ServiceParam::Integer("value", value),
                              ServiceParam::Text("item_name", item_name)});
}

// Five parameters with "booster" and "level" repeated; the service keeps one of each name, so three arrive.
void BackendManager::booster_spend(const std::string& booster, const std::string& level, bool isNextLevel) {
    SendEvent("booster_spend", {ServiceParam::Text("booster", booster), ServiceParam::Text("level", level),
                                ServiceParam::Text("stage", Stage(isNextLevel)), ServiceParam::Text("booster", booster),
                                ServiceParam::Text("level", level)});
    // As in level_fail, the record is updated whether or not the event went out.
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    // Not limited by AllowSum, so boosters go on being counted at high levels. The increment
    // precedes the property call so that the new total is the one reported.
    data->boosterCountUserProperty += 1;
    OnSetUserProperty_Booster();
}

void BackendManager::shop(const std::string& name, const std::string& itemize, const std::string& payment_method) {
    SendEvent("shop", {ServiceParam::Text("name", name), ServiceParam::Text("itemize", itemize),
                       ServiceParam::Text("payment_method", payment_method)});
}

// ---- Ads

void BackendManager::ads_reward_complete(const std::string& placement) {
    // The check is repeated here, ahead of SendEvent's own, so that it covers the counters too: in
    // a development build a finished reward ad changes neither the record nor the user property.
    // This differs from level_fail and booster_spend, whose counters move in any build.
    if (!CanSendEvents()) return;
    // The level is not an argument; it is taken from the save record and already raised by one.
    SendEvent("ads_reward_complete", {ServiceParam::Text("place", placement), ServiceParam::Text("level", CurrentLevelText())});
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    // The aggregate ad count follows the level limit, while the reward-ad total below it grows
    // without one.
    if (AllowSum()) data->fbSumAdsCount += 1;
    data->rewardAdsCountUserProperty += 1;
    OnSetUserProperty_RewardAds();
}

void BackendManager::ads_inter_show(const std::string& placement) {
    // Returning here keeps the count below unchanged in development builds, as for reward ads.
    if (!CanSendEvents()) return;
    SendEvent("ads_inter_show", {ServiceParam::Text("place", placement)});
    DataManager::Data* data = DataManager::Record();
    if (!data) return;
    // Interstitials feed the user property and not fbSumAdsCount, so that aggregate contains
    // reward ads alone, as far as this code moves it.
    data->interAdsCountUserProperty += 1;
    OnSetUserProperty_InterAds();
}

// An empty list sends the event without parameters; load, click and show carry no placement, and a
// failure adds the error text.
void BackendManager::ads_mrec_load() { SendEvent("ads_mrec_load", {}); }
void BackendManager::ads_mrec_click() { SendEvent("ads_mrec_click", {}); }
void BackendManager::ads_mrec_show() { SendEvent("ads_mrec_show", {}); }
void BackendManager::ads_mrec_fail(const std::string& errormsg) {
    SendEvent("ads_mrec_fail", {ServiceParam::Text("errormsg", errormsg)});
}
// The methods from here down to ADS_RevenuePain do nothing. Of the reward and interstitial steps,
// the completed reward and the shown interstitial are the ones reported.
void BackendManager::ads_reward_offer(const std::string&) {}
void BackendManager::ads_reward_click(const std::string&) {}
void BackendManager::ads_reward_show(const std::string&) {}
void BackendManager::ads_reward_fail(const std::string&, const std::string&) {}
void BackendManager::ads_inter_load() {}
void BackendManager::ads_inter_click(const std::string&) {}
void BackendManager::ads_inter_fail(const std::string&) {}
void BackendManager::ADS_RevenuePain(const std::string&) {}

// ---- Meta-game

void BackendManager::spin(const std::string& level) { SendEvent("spin", {ServiceParam::Text("level", level)}); }
// A separate event from "spin", with the same single parameter.
void BackendManager::spin_iap(const std::string& level) { SendEvent("spin_iap", {ServiceParam::Text("level", level)}); }

void BackendManager::daily_challenge_start(const std::string& level_date) {
    SendEvent("daily_challenge_start", {ServiceParam::Text("level_date", level_date)});
    // Counted at the start, so a challenge that is later failed or abandoned is included, and a
    // second start counts again. AllowSum is not asked, and the count moves in development builds
    // as well.
    if (DataManager::Data* data = DataManager::Record()) data->fbSumDailyChallengeCount += 1;
}

void BackendManager::daily_challenge_complete(const std::string& level_date, int duration, int retry) {
    // Moves no counter, since the start has already counted this challenge; completing it here
    // would count it twice.
    SendEvent("daily_challenge_complete", {ServiceParam::Text("level_date", level_date),
                                           ServiceParam::Integer("duration", duration),
                                           ServiceParam::Integer("retry", retry)});
}

void BackendManager::daily_challenge_fail(const std::string& level_date) {
    SendEvent("daily_challenge_fail", {ServiceParam::Text("level_date", level_date)});
}

void BackendManager::checkpoint_login(const std::string& day) {
    SendEvent("checkpoint_login", {ServiceParam::Text("day", day)});
}

void BackendManager::fb_raceStart() {
    SendEvent("startRace", {});
    // A race is counted when it starts, whatever its outcome and the player's level; fb_finishRace
    // leaves the count alone.
    if (DataManager::Data* data = DataManager::Record()) data->fbSumRaceCount += 1;
}

void BackendManager::fb_tournamentStart(int stage) {
    SendEvent("startTournament", {ServiceParam::Integer("stage", stage)});
    // The count is per call and ignores the stage, so starting stages 1, 2 and 3 adds three.
    if (DataManager::Data* data = DataManager::Record()) data->fbSumTournamentCount += 1;
}

// The result is sent as the integer 1 or 0, because the parameters used here are text, integer or
// number and there is no boolean form among them. The event is named "claimRace", not after the
// method.
void BackendManager::fb_finishRace(bool isWin) { SendEvent("claimRace", {ServiceParam::Integer("isWin", isWin ? 1 : 0)}); }

void BackendManager::fb_finishTournament(int stage, bool isWin) {
    SendEvent("claimTournament", {ServiceParam::Integer("stage", stage), ServiceParam::Integer("isWin", isWin ? 1 : 0)});
}

void BackendManager::fb_masterpass(const std::string& name, int value, const std::string& cash, const std::string& type,
                                   const std::string& level, const std::string& season) {
    // The first six parameters come from the caller. The day is added from the save record, or "0"
    // without one.
    SendEvent("masterpass", {ServiceParam::Text("name", name), ServiceParam::Integer("value", value),
                             ServiceParam::Text("cash", cash), ServiceParam::Text("type", type),
                             ServiceParam::Text("level", level), ServiceParam::Text("season", season),
                             ServiceParam::Text("day", DayPlayedText())});
}

void BackendManager::fb_thres(float thresValue) {
    // The float is widened to double for the parameter. Widening keeps the float's exact value, so
    // 0.1f arrives as roughly 0.1000000015 rather than 0.1.
    SendEvent("thresValues", {ServiceParam::Number("value", static_cast<double>(thresValue))});
}

// ---- Wrappers nothing calls

void BackendManager::fb_track_login(int dayplayed) { SendEvent("fb_login_day" + std::to_string(dayplayed), {}); }
// The event name is fixed and differs from the method name, so search the analytics data for
// "fb_firstopen_7days".
void BackendManager::fb_7daylogin() { SendEvent("fb_firstopen_7days", {}); }
void BackendManager::watched_35_inter() { SendEvent("watched_35_inter", {}); }

void BackendManager::earn_virtual_currency(const std::string& virtual_currency_name, int amount,
                                           const std::string& source) {
    // The amount is sent under the key "value"; spend_virtual_currency does the same, with
    // "item_name" in place of "source".
    SendEvent("earn_virtual_currency", {ServiceParam::Text("virtual_currency_name", virtual_currency_name),
                                        ServiceParam::Integer("value", amount), ServiceParam::Text("source", source)});
}

void BackendManager::spend_virtual_currency(const std::string& virtual_currency_name, int amount,
                                            const std::string& item_name) {
    SendEvent("spend_virtual_currency", {ServiceParam::Text("virtual_currency_name", virtual_currency_name),
                                         ServiceParam::Integer("value", amount),
                                         ServiceParam::Text("item_name", item_name)});
}

void BackendManager::play_mode(const std::string& map, const std::string& mode) {
    // The map becomes part of the event name and the mode stays a parameter: map "3" sends
    // "play_map_3". Each distinct map text therefore creates its own event.
    SendEvent("play_map_" + map, {ServiceParam::Text("mode", mode)});
}

// The quest is in the name and not in a parameter, so "daily" sends "claim_quest_daily" with an
// empty list.
void BackendManager::claim_quest(const std::string& questName) { SendEvent("claim_quest_" + questName, {}); }

void BackendManager::fb_shop(const std::string& name, const std::string& itemize, const std::string& categorize,
                             const std::string& payment_method) {
    SendEvent("fb_shop", {ServiceParam::Text("name", name), ServiceParam::Text("itemize", itemize),
                          ServiceParam::Text("categorize", categorize),
                          ServiceParam::Text("payment_method", payment_method)});
}

void BackendManager::fb_suicase_check(const std::string& marker, int reward_x2) {
    // The number is converted and sent as text, so 2 arrives as "2". The event is spelled
    // "suitcase_check", unlike the method.
    SendEvent("suitcase_check",
              {ServiceParam::Text("marker", marker), ServiceParam::Text("x2_suitcase", std::to_string(reward_x2))});
}

void BackendManager::coins_earn(const std::string& place, int value) {
    // Takes the same place and value as coins_spend but has no item name.
    SendEvent("coins_earn", {ServiceParam::Text("place", place), ServiceParam::Integer("value", value)});
}

void BackendManager::booster_earn(const std::string& place, const std::string& booster, const std::string& level,
                                  const std::string& stage) {
    // The stage is passed as ready-made text here, whereas booster_spend derives it from a flag.
    // No counter moves: boosterCountUserProperty follows spending.
    SendEvent("booster_earn", {ServiceParam::Text("place", place), ServiceParam::Text("booster", booster),
                               ServiceParam::Text("level", level), ServiceParam::Text("stage", stage)});
}

void BackendManager::marker_progress(const std::string& marker, bool isReceive) {
    // The flag goes out as the text "1" or "0", not as an integer like isWin in the finish events.
    SendEvent("marker_progress", {ServiceParam::Text("marker", marker), ServiceParam::Text("receive", isReceive ? "1" : "0")});
}

void BackendManager::fb_pinata_event(const std::string& m) { SendEvent("fb_pinata_event", {ServiceParam::Text("marker", m)}); }
void BackendManager::fb_balloonup_event(const std::string& m) {
    SendEvent("fb_balloonup_event", {ServiceParam::Text("marker", m)});
}
void BackendManager::fb_local_treasure(const std::string& m) {
    SendEvent("fb_local_treasure", {ServiceParam::Text("marker", m)});
}
void BackendManager::fb_hidden_pass_normal_claim(const std::string& m) {
    SendEvent("fb_hidden_pass_normal_claim", {ServiceParam::Text("marker", m)});
}
void BackendManager::fb_hidden_pass_vip_claim(const std::string& m) {
    SendEvent("fb_hidden_pass_vip_claim", {ServiceParam::Text("marker", m)});
}
void BackendManager::fb_pirate_quest(const std::string& m) { SendEvent("fb_pirate_quest", {ServiceParam::Text("Failed", m)}); }
void BackendManager::fb_area_decor(const std::string& map, const std::string& item) {
    // Map and item are joined into one value: map "2" with item "lamp" gives "2_lamp". An
    // underscore inside either part makes the split ambiguous for whoever reads the data.
    SendEvent("fb_area_decor", {ServiceParam::Text("decor", map + "_" + item)});
}
// This and the next method are empty, so their arguments are dropped and no event is sent.
void BackendManager::fb_button_press(const std::string&, const std::string&) {}
void BackendManager::fb_area_decor_unlock(const std::string&) {}
