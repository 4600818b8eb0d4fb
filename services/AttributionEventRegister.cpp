/*
 * Turns game and ad happenings into named attribution events, all sent through SendEvent, which
 * keeps service errors away from the caller. Most operations only build a name and text values.
 * Two of them, interstitial displayed and rewarded ad completed, also go through CountShownAd,
 * which raises a counter in the save record and sends an extra event at chosen counts.
 */
#include "services/AttributionEventRegister.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "foundation/DataManager.h"
#include "platform/ReportingServices.h"

namespace {

// One more shown ad in the record's `count`; a `milestone` count also sends "<prefix><count>".
void CountShownAd(int DataManager::Data::*count, const char* kind, bool (*milestone)(int), const char* prefix) {
    // The pointer to member picks which counter to raise, so both ad kinds share this code.
    // milestone is a plain function pointer, so the lambdas passed in cannot capture anything.
    DataManager* data = DataManager::Get();
    if (!data) {
        // The caller's ordinary event has already gone out by now; only the count and a possible
        // milestone are lost.
        engine::Log::Error(std::string("Attribution Error: no save record; ") + kind + " count not moved");
        return;
    }
    // The parentheses are needed because ++ binds tighter than .* does. The test sees the raised
    // value: going from 4 to 5 sends "inter_ad_5". Between milestones the new count stays in
    // memory until something else saves the record.
    const int n = ++(data->dataSaved.*count);
    if (milestone(n)) {
        AttributionEventRegister::SendEvent(prefix + std::to_string(n));
        // The milestone was sent: the grown counter is saved at once, so a kill before the next save
        // cannot send it a second time.
        data->SaveData();
    }
}

}  // namespace

void AttributionEventRegister::SendEvent(const std::string& name, const platform::AttributionValues& values) {
    // Catching here lets callers carry on: CountShownAd still reaches its save when the service
    // throws. That milestone is then not tried again, because the counter has moved past it. Only
    // exceptions derived from std::exception are caught.
    try {
        platform::ReportingServices::Attribution().SendEvent(name, values);
    } catch (const std::exception& e) {
        engine::Log::Error("Attribution Error: " + name + ": " + e.what());
    }
}

// Revenue takes its own service call and report type, so it repeats the guard rather than going
// through SendEvent.
void AttributionEventRegister::LogAdRevenue(const platform::AdRevenueReport& report) {
    try {
        platform::ReportingServices::Attribution().LogAdRevenue(report);
    } catch (const std::exception& e) {
        engine::Log::Error("Attribution Error: ad revenue " + report.label + ": " + e.what());
    }
}

// The eligible and called events carry no values and leave the counters alone.
void AttributionEventRegister::af_inters_ad_eligible() { SendEvent("af_inters_ad_eligible"); }
void AttributionEventRegister::af_inters_api_called() { SendEvent("af_inters_api_called"); }

void AttributionEventRegister::af_inters_displayed() {
    SendEvent("af_inters_displayed");
    // Milestones fall at 5, 10, 15 and 20; later interstitials are still counted but send no extra
    // event.
    CountShownAd(&DataManager::Data::interAdCount, "interstitial", [](int n) { return n <= 20 && n % 5 == 0; },
                 "inter_ad_");
}

void AttributionEventRegister::af_rewarded_ad_eligible() { SendEvent("af_rewarded_ad_eligible"); }
void AttributionEventRegister::af_rewarded_api_called() { SendEvent("af_rewarded_api_called"); }
void AttributionEventRegister::af_rewarded_displayed() { SendEvent("af_rewarded_displayed"); }

// The counter moves on completion, not on display, so an ad closed early does not bring a
// milestone nearer.
void AttributionEventRegister::af_rewarded_ad_completed() {
    SendEvent("af_rewarded_ad_completed");
    CountShownAd(&DataManager::Data::rewardAdCound, "rewarded-ad",
                 [](int n) { return (n <= 100 && n % 10 == 0) || n == 5 || n == 18; }, "rw_ad_");
}

// MREC events are sent without a counter, so they have no milestones.
void AttributionEventRegister::af_mrec_ad_eligible() { SendEvent("af_mrec_ad_eligible"); }
void AttributionEventRegister::af_mrec_api_called() { SendEvent("af_mrec_api_called"); }
void AttributionEventRegister::af_mrec_displayed() { SendEvent("af_mrec_displayed"); }
// The level becomes part of the event name, without the af_ prefix: "12" sends
// "level_achieved_12".
void AttributionEventRegister::af_achieved_x(const std::string& level) { SendEvent("level_achieved_" + level); }

void AttributionEventRegister::af_Tutorial_Completion(const std::string& tutId, bool isComplete) {
    // The flag travels as the text "True" or "False", with a capital letter; changing the spelling
    // changes the value the service receives.
    SendEvent("af_tutorial_completion", {{"af_success", isComplete ? "True" : "False"}, {"af_tutorial_id", tutId}});
}

// Numbers are converted to decimal text before sending.
void AttributionEventRegister::af_Level_Achived(int level, int score) {
    SendEvent("af_level_achieved", {{"af_level", std::to_string(level)}, {"af_score", std::to_string(score)}});
}

void AttributionEventRegister::af_achievement_unlocked(const std::string& content_id, int af_level) {
    SendEvent("af_level_achieved", {{"content_id", content_id}, {"af_level", std::to_string(af_level)}});
}

void AttributionEventRegister::af_map_playmode(const std::string& mapName, const std::string& modeName) {
    SendEvent("af_map_playmode", {{"af_map", mapName}, {"af_mode", modeName}});
}

// Sends two events, one named for the map and one shared by all maps: "7" gives "af_endMap7" and
// "af_endMap", both with endMap set to 7.
void AttributionEventRegister::TrackEndLevelClassic(const std::string& content) {
    SendEvent("af_endMap" + content, {{"endMap", content}});
    SendEvent("af_endMap", {{"endMap", content}});
}

// The day is in the name and not in a value, so day 3 sends "af_login_day3" and other days are
// separate events. The number is not range-checked.
void AttributionEventRegister::TrackDayLogin(int dayPlayed) { SendEvent("af_login_day" + std::to_string(dayPlayed)); }
void AttributionEventRegister::af_inters_displayed35() { SendEvent("af_inters_displayed35"); }
void AttributionEventRegister::af_win_event_daily(int time) {
    SendEvent("af_win_event_daily", {{"time", std::to_string(time)}});
}
// Unlike the win event, this one carries the level as well as the time.
void AttributionEventRegister::af_exit_event_daily(int level, int time) {
    SendEvent("af_exit_event_daily", {{"level", std::to_string(level)}, {"time", std::to_string(time)}});
}
void AttributionEventRegister::af_start_event_daily() { SendEvent("af_start_event_daily"); }

// Eight neighbouring int parameters mean a swapped pair still compiles, so check the order at the
// call. total_duration is sent as given, not summed from the two stages.
void AttributionEventRegister::af_checkpoint_end(const std::string& level, int duration_stage_1, int duration_stage_2,
                                                 int retry_stage_1, int retry_stage_2, int click_time_stage_1,
                                                 int click_time_stage_2, int total_duration, int retry_level) {
    SendEvent("af_checkpoint_end", {{"level", level},
                                    {"duration_stage_1", std::to_string(duration_stage_1)},
                                    {"duration_stage_2", std::to_string(duration_stage_2)},
                                    {"retry_stage_1", std::to_string(retry_stage_1)},
                                    {"retry_stage_2", std::to_string(retry_stage_2)},
                                    {"click_time_stage_1", std::to_string(click_time_stage_1)},
                                    {"click_time_stage_2", std::to_string(click_time_stage_2)},
                                    {"total_duration", std::to_string(total_duration)},
                                    {"retry_level", std::to_string(retry_level)}});
}

// Builds the same name as the interstitial milestones, "5" giving "inter_ad_5", but neither reads
// nor moves the saved counter.
void AttributionEventRegister::af_inter_count(const std::string& count) { SendEvent("inter_ad_" + count); }
void AttributionEventRegister::af_reward_count(const std::string&) {}
