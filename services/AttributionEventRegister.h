#pragma once

#include <string>

#include "engine/core/Component.h"
#include "platform/IAttribution.h"

// The install-attribution events: every operation is static and sends in every build. The ad and
// rewarded-ad counters of the save record drive the milestone events; a milestone is saved at once.
class AttributionEventRegister : public engine::Component {
public:
    static void af_inters_ad_eligible();
    static void af_inters_api_called();
    static void af_inters_displayed();
    static void af_rewarded_ad_eligible();
    static void af_rewarded_api_called();
    static void af_rewarded_displayed();
    static void af_rewarded_ad_completed();
    static void af_mrec_ad_eligible();
    static void af_mrec_api_called();
    static void af_mrec_displayed();
    static void af_achieved_x(const std::string& level);

    static void af_Tutorial_Completion(const std::string& tutId, bool isComplete);
    static void af_Level_Achived(int level, int score);
    static void af_achievement_unlocked(const std::string& content_id, int af_level);
    static void af_map_playmode(const std::string& mapName, const std::string& modeName);
    static void TrackEndLevelClassic(const std::string& content);
    static void TrackDayLogin(int dayPlayed);
    static void af_inters_displayed35();
    static void af_win_event_daily(int time);
    static void af_exit_event_daily(int level, int time);
    static void af_start_event_daily();
    static void af_checkpoint_end(const std::string& level, int duration_stage_1, int duration_stage_2,
                                  int retry_stage_1, int retry_stage_2, int click_time_stage_1,
                                  int click_time_stage_2, int total_duration, int retry_level);
    static void af_inter_count(const std::string& count);
    static void af_reward_count(const std::string& count);

    // Hands one event to the attribution service; a service error is logged and dropped.
    static void SendEvent(const std::string& name, const platform::AttributionValues& values = {});
    // One ad-revenue report to the attribution service (the mediation wrapper's revenue reports).
    static void LogAdRevenue(const platform::AdRevenueReport& report);
};
