/*
 * Fills a calendar cell from the saved progress and passes its tap on to the calendar, which does
 * the choosing.
 */
#include "challenge/ChallengeBtn.h"

#include "challenge/PopupDailyChallenge.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/DataManager.h"
#include "foundation/UIManager.h"
#include "screens/home/FormHome.h"

void ChallengeBtn::InitBtn() {
    const DataManager::Data* save = DataManager::Record();
    // With no save, or a levelID outside the saved list, the cell counts as not done.
    isDone = save && levelID >= 0 && levelID < static_cast<int>(save->allDailyChallengeStatus.size()) &&
             save->allDailyChallengeStatus[static_cast<size_t>(levelID)];
}

void ChallengeBtn::SetupDay(int day) {
    dayPlay = day;
    if (dayText) dayText->SetText(std::to_string(day));
}

void ChallengeBtn::DisableBtn() {
    if (btn) btn->interactable = false;
}

void ChallengeBtn::ChooseDaily() {
    PopupDailyChallenge* calendar = nullptr;
    if (UIManager* ui = UIManager::Peek(); ui && ui->formHome) calendar = ui->formHome->popupDailyChallenge.get();
    // Without a calendar on the home form, the nearest one among the cell's parents is used; with
    // neither, the tap does nothing.
    if (!calendar) calendar = GetComponentInParent<PopupDailyChallenge>();
    if (calendar) calendar->ChooseNewBtn(this);
}
