#include "app/GameScenes.h"

#include "app/BoardBoostersLink.h"
#include "app/HomePopupsLink.h"

#include "battlepass/BattlePassManager.h"
#include "battlepass/BattlePassSeams.h"
#include "board/LoadConfigLevelManager.h"
#include "challenge/ChallengeScene.h"
#include "challenge/FormChallenge.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "foundation/DataHelper.h"
#include "foundation/DataManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GameManager.h"
#include "foundation/SoundManager.h"
#include "foundation/UIManager.h"
#include "foundation/UserConfigManager.h"
#include "foundation/VibrationManager.h"
#include "meta/IAPManager.h"
#include "meta/MetaSeams.h"
#include "platform/IPurchases.h"
#include "platform/PlatformServices.h"
#include "screens/game/FormGame.h"
#include "screens/game/GameScreenScene.h"
#include "screens/home/FormHome.h"
#include "screens/home/HomeScene.h"
#include "screens/common/ScreenSeams.h"
#include "screens/loading/FormLoading.h"
#include "services/AdsManager.h"
#include "services/BackendManager.h"
#include "services/CloudStoreManager.h"
#include "services/ServiceSeams.h"

namespace {

// Kept objects are searched too, and so is the scene being built (its objects wake when the build ends).
template <class T>
bool IsPlaced() {
    return engine::FindObjectOfType<T>(true) != nullptr;
}

template <class T>
void PlaceKept(const char* name) {
    if (IsPlaced<T>()) return;
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<T>();
    engine::DontDestroyOnLoad(go);
}

// The managers that live for the whole run. The Loading scene places them; a scene opened directly
// (a test, `--level`) places the missing ones, so every scene finds them.
void PlaceKeptManagers() {
    PlaceKept<DataManager>("DataManager");
    PlaceKept<GameConfig>("GameConfig");
    PlaceKept<DataHelper>("DataHelper");
    PlaceKept<GameManager>("GameManager");
    PlaceKept<UserConfigManager>("UserConfigManager");
    PlaceKept<BackendManager>("BackendManager");
    PlaceKept<CloudStoreManager>("CloudStoreManager");
    PlaceKept<AdsManager>("AdsManager");
    PlaceKept<LoadConfigLevelManager>("LoadConfigLevelManager");
    PlaceKept<BattlePassManager>("BattlePassManager");
    PlaceKept<SoundManager>("SoundManager");
    PlaceKept<VibrationManager>("VibrationManager");
}

void BuildLoading() {
    PlaceKeptManagers();
    UIManager* ui = UIManager::Create();
    ui->formLoading = FormLoading::Create();
}

void BuildHome() {
    PlaceKeptManagers();
    UIManager* ui = UIManager::Create();
    BuildHomeScene();
    ui->formHome = engine::FindObjectOfType<FormHome>(true);
}

// The board places the managers it needs itself when the scene is opened directly, so the rest come after.
void BuildGame() {
    UIManager* ui = UIManager::Create();
    BuildGameScene();
    ui->formGame = engine::FindObjectOfType<FormGame>(true);
    PlaceKeptManagers();
}

void BuildChallenge() {
    PlaceKeptManagers();
    UIManager* ui = UIManager::Create();
    ui->formChallenge = ChallengeScene::Build();
}

// Each paid product goes to the subsystem that grants it, which saves the grant and confirms the
// transaction. The shop's manager takes the store's deliveries once the save record is loaded and hands
// it the products it does not sell; until then this handler grants the master pass, and any other
// product stays unconfirmed and is delivered again.
void PlugPurchaseDeliveries() {
    IAPManager::RegisterDelivery(BattlePassManager::MASTER_PASS_PRODUCT, &BattlePassManager::DeliverMasterPass);
    platform::PlatformServices::Purchases().SetDeliveryHandler([](const platform::Transaction& transaction) {
        if (transaction.productId == BattlePassManager::MASTER_PASS_PRODUCT) {
            BattlePassManager::DeliverMasterPass(transaction);
            return;
        }
        engine::Log::Warning("Purchases: nothing grants " + transaction.productId + " yet; " +
                             transaction.transactionId + " stays unconfirmed");
    });
}

}  // namespace

void RegisterGameScenes() {
    PlugServiceSeams();
    PlugScreenSeams();
    PlugMetaSeams();
    PlugHomePopups();
    PlugBoardBoosters();
    PlugBattlePassSeams();
    PlugPurchaseDeliveries();
    engine::SceneManager::Register(static_cast<int>(Scene::Loading), SceneName(Scene::Loading), BuildLoading);
    engine::SceneManager::Register(static_cast<int>(Scene::Home), SceneName(Scene::Home), BuildHome);
    engine::SceneManager::Register(static_cast<int>(Scene::Game), SceneName(Scene::Game), BuildGame);
    engine::SceneManager::Register(static_cast<int>(Scene::Challenge), SceneName(Scene::Challenge), BuildChallenge);
}
