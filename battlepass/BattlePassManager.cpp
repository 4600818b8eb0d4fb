/*
 * Keeps the player's pass progress and answers what can be claimed. Drops gather in numbWoodsClaim
 * during play; CheckEndgameClaimPoint opens the end-of-level panel, which calls back into
 * BankWoods to move them into the saved totals. Changes go through State, which repairs a missing
 * save, while the const checks read through Current, which changes nothing. Tiers below passID
 * count as completed, and the claimed lists record which rewards are gone.
 */
#include "battlepass/BattlePassManager.h"

#include <algorithm>

#include "battlepass/BattlePassEndGameUI.h"
#include "battlepass/PopupSystemBattlePassEndGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routine/Routine.h"
#include "foundation/BattlePassConfigModel.h"
#include "foundation/DataManager.h"
#include "foundation/Seam.h"
#include "foundation/UserConfigManager.h"
#include "screens/popup/InGamePopupController.h"
#include "screens/popup/PopupController.h"

void BattlePassManager::Awake() {
    Instance = this;
    Seam<IBattlePassManager>::Plug(this, this);
    engine::DontDestroyOnLoad(gameObject());
    // A save model that is already present is kept; otherwise an empty one is made.
    if (!battlePassSaveModel) battlePassSaveModel = std::make_shared<BattlePassSaveModel>();
    LoadShippedSeason();
    battlePassAssetData = defaultBattlePassAssetData;
}

void BattlePassManager::Start() {
    // Clears the stored flag at each start and writes it out before the startup routine begins.
    engine::PlayerPrefs::SetInt(SHOW_PASS_BUY, 0);
    engine::PlayerPrefs::Save();
    StartCoroutine(StartupRoutine());
}

// Falls back to the backup, then to an empty save, so the reference is valid in every case. After
// a fallback to the backup both pointers share one object, and later changes show through either.
BattlePassSaveModel& BattlePassManager::State() {
    if (!battlePassSaveModel) {
        battlePassSaveModel = dataBackup;
        if (!battlePassSaveModel) {
            engine::Log::Error("Battle pass: dataSaved null, backup fail. Reset data");
            battlePassSaveModel = std::make_shared<BattlePassSaveModel>();
        }
    }
    return *battlePassSaveModel;
}

// Read-only counterpart of State: it uses the same fallback order but neither installs the backup
// nor logs, which lets const methods call it.
const BattlePassSaveModel& BattlePassManager::Current() const {
    static const BattlePassSaveModel none;
    if (battlePassSaveModel) return *battlePassSaveModel;
    return dataBackup ? *dataBackup : none;
}

// Returns null for an id outside the season, which callers use to detect a finished track. The
// pointer leads into the season's own list, so it shouldn't be kept across a season change.
BattlePassModel* BattlePassManager::FindTier(int id) const {
    for (BattlePassModel& tier : Season().listBattlePassModel)
        if (tier.id == id) return &tier;
    return nullptr;
}

bool BattlePassManager::BattlePassConfigEnable() const {
    const UserConfigManager* user = UserConfigManager::Get();
    if (!user || !user->battlePassConfigModel) return false;
    const DataManager::Data* data = DataManager::Record();
    if (!data) return false;
    const BattlePassConfigModel& model = *user->battlePassConfigModel;
    // Compares level + 1 with the requirement: a stored level of 9 meets a request of 10. The
    // wider type keeps the addition from overflowing.
    return model.status == 1 && static_cast<long long>(data->level) + 1 >= model.levelRequest;
}

void BattlePassManager::AddWoodsDrop(int numbDrop) {
    if (!BattlePassConfigEnable() || State().status != 0) return;
    // Saturates at the top and stops at zero below, so a negative drop can't leave a negative
    // count.
    numbWoodsClaim = std::max(0, DataManager::SaturatingAdd(numbWoodsClaim, numbDrop));
}

void BattlePassManager::CheckEndgameClaimPoint() {
    const BattlePassSaveModel& state = State();
    // Nothing opens without pending points, once passID has reached the tier count, or when status
    // is not 0.
    if (numbWoodsClaim <= 0 || state.passID >= TierCount() || state.status != 0) return;
    // A panel still banking holds the same pending points: a second one would bank them twice.
    if (BattlePassEndGameUI* running = BattlePassEndGameUI::Peek(); running && !running->IsFinished()) return;
    auto* popup = ZumoPlugins::InGamePopupController::CreateNewInstance<PopupSystemBattlePassEndGame>();
    if (!popup) return;
    if (auto* controller = popup->GetComponent<BaseGame::PopupController>())
        controller->ShowPopup();
    else
        popup->gameObject()->SetActive(true);
}

void BattlePassManager::CloseEndGamePanel() {
    if (BattlePassEndGameUI* panel = BattlePassEndGameUI::Peek()) panel->HideAndDestroy();
}

// Raises the tier, season and total counters together, then takes the same amount off the pending
// count. If 4 points arrive while a panel shows 25, banking 25 leaves those 4 for next time. It
// doesn't save; the caller does that.
void BattlePassManager::BankWoods(int points) {
    if (points <= 0) return;
    BattlePassSaveModel& state = State();
    state.numbPoint = DataManager::SaturatingAdd(state.numbPoint, points);
    state.seasonPoint = DataManager::SaturatingAdd(state.seasonPoint, points);
    state.totalPoint = DataManager::SaturatingAdd(state.totalPoint, points);
    numbWoodsClaim = std::max(0, numbWoodsClaim - points);
}

// True only when the id is new to the list, so a repeated claim is reported as false and leaves
// the list unchanged.
bool BattlePassManager::RecordClaim(std::vector<int>& claimed, int id) {
    if (std::find(claimed.begin(), claimed.end(), id) != claimed.end()) return false;
    claimed.push_back(id);
    return true;
}

namespace {

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

// With passID 3, tiers 0 to 2 need no point check, tier 3 needs numbPoint to reach its request,
// and tier 4 is refused. A reward already in the claimed list is refused too.
bool BattlePassManager::CheckCanClaimFreePassID(int id) const {
    const BattlePassSaveModel& state = Current();
    const BattlePassModel* tier = FindTier(id);
    if (!tier || id > state.passID) return false;
    if (id == state.passID && state.numbPoint < tier->requestValue) return false;
    return !Contains(state.freeBonusClaimed, id);
}

// Same rules as the free track, with its own claimed list and the bought pass as a first
// condition.
bool BattlePassManager::CheckCanClaimVipPassID(int id) const {
    const BattlePassSaveModel& state = Current();
    if (state.buyVipPass == 0) return false;
    const BattlePassModel* tier = FindTier(id);
    if (!tier || id > state.passID) return false;
    if (id == state.passID && state.numbPoint < tier->requestValue) return false;
    return !Contains(state.vipBonusClaimed, id);
}

bool BattlePassManager::CheckHasClaimFreePassID(int id) const { return Contains(Current().freeBonusClaimed, id); }

bool BattlePassManager::CheckHasClaimVipPassID(int id) const { return Contains(Current().vipBonusClaimed, id); }

namespace {

// Completed tiers not yet claimed on one track; claims of tiers beyond them (or repeated) do not count.
int Unclaimed(const std::vector<int>& claimed, int completed) {
    // With 5 completed tiers and claims {0, 2, 2, 7}, the second 2 and the 7 are skipped, which
    // leaves 3.
    int count = completed;
    std::vector<int> seen;
    for (int id : claimed)
        if (id >= 0 && id < completed && !Contains(seen, id)) {
            seen.push_back(id);
            --count;
        }
    return count;
}

}  // namespace

int BattlePassManager::CheckNotifiCanClaimFree() const {
    // passID doubles as the number of completed tiers, as ids are counted from 0; the cap holds it
    // to the season's length.
    const int m = std::min(TierCount(), Current().passID);
    return Unclaimed(Current().freeBonusClaimed, m);
}

int BattlePassManager::CheckNotifiCanClaimVip() const {
    if (Current().buyVipPass == 0) return 0;
    const int m = std::min(TierCount(), Current().passID);
    return Unclaimed(Current().vipBonusClaimed, m);
}

// Counts the master track whether or not the pass is bought, unlike CheckNotifiCanClaimVip, and
// leaves the bank out.
int BattlePassManager::CheckNotifiCanClaimWithoutBank() const {
    const int m = std::min(TierCount(), Current().passID);
    return Unclaimed(Current().freeBonusClaimed, m) + Unclaimed(Current().vipBonusClaimed, m);
}

int BattlePassManager::CheckNotifiCanClaimItem() const {
    return CheckNotifiCanClaimFree() + CheckNotifiCanClaimVip() + (BankClaimable() ? 1 : 0);
}

// One unit per full request: at 50 per unit and a maximum of 10, 270 season points give 5 and 900
// give 10. The inner max keeps the upper bound from falling below the lower one, which std::clamp
// does not allow.
int BattlePassManager::BankAmount() const {
    const BattlePassBankModel& bank = Season().battlePassBankModel;
    if (bank.requestVaue <= 0) return 0;
    return std::clamp(Current().seasonPoint / bank.requestVaue, 0, std::max(0, bank.maxValue));
}

bool BattlePassManager::BankClaimable() const {
    const BattlePassSaveModel& state = Current();
    if (state.buyVipPass == 0 || state.claimBonusBank == 1 || BankAmount() <= 0) return false;
    // With status 1 any positive amount can be claimed. Otherwise the bank must be full or the
    // track finished; at 50 per unit and a maximum of 10, full means 500 season points. The
    // product is computed in a wider type so large settings can't overflow.
    if (state.status == 1) return true;
    const BattlePassBankModel& bank = Season().battlePassBankModel;
    const long long full = static_cast<long long>(bank.requestVaue) * bank.maxValue;
    return state.seasonPoint >= full || state.passID >= TierCount();
}
