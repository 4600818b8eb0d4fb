#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Settings.h"
#include "foundation/DataManager.h"
#include "foundation/UIManager.h"
#include "foundation/VipInfo.h"
#include "meta/PopupShopTicket.h"
#include "platform/AdServices.h"
#include "platform/PlatformServices.h"
#include "platform/PurchaseLedger.h"
#include "platform/ScriptedPurchases.h"
#include "screens/home/FormHome.h"
#include "support/GameHarness.h"

// The whole game on the home screen over one data folder that survives restarts (shop and offer flows).
namespace shopflow {

inline const std::string HOME = "HomeCanvas/FormHome/";
inline const std::string POPUPS = HOME + "Popups/";
inline const std::string SHOP = POPUPS + "PopupShopTicket/Panel/";
inline const std::string PAGE = SHOP + "Page/Viewport/Content/";

inline std::vector<platform::Product> ShippedProducts() {
    std::ifstream in(std::string(PLANKORA_TEST_ASSETS) + "/data/products.json");
    std::stringstream text;
    text << in.rdbuf();
    return platform::PurchaseStore::ParseProducts(text.str());
}

inline bool Active(engine::GameObject* go) { return go && go->activeInHierarchy(); }

// The whole game on the home screen over one data folder that survives restarts, with the store
// scripted (its ledger in the same folder) and the home clock served by the device clock.
class ShopFlowTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = testing::TempDir() + "plankora-shopflow-" + info->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        h.Stop();
        platform::AdServices::UseLocal();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Starts (again) on the Loading screen and goes to Home; `before` runs once the record is loaded.
    void Boot(const std::function<void()>& before = {}) {
        store = std::make_shared<platform::ScriptedPurchases>(ShippedProducts(), dir);
        platform::PlatformServices::SetPurchases(store);
        GameHarness::Options options;
        options.dataDir = dir;
        h.Start("Loading", options);
        if (clockDay) h.clock().SetLocal(2024, 5, clockDay, 10, 0, 0);
        engine::Settings::Set(platform::PlatformServices::NETWORK_TIME_SETTING, "\"device\"");
        if (before) before();
        for (int i = 0; i < 40 && !HomeShown(); ++i) h.Advance(0.25f);
        ASSERT_TRUE(HomeShown());
        h.Advance(0.5f);
    }
    // Stops at once, as a kill: nothing more runs, nothing more is saved.
    void Kill() { h.Stop(); }
    bool HomeShown() const {
        return engine::SceneManager::GetActiveScene().name() == "Home" && UIManager::instance &&
               UIManager::instance->formHome && UIManager::instance->formHome->isActiveAndEnabled();
    }
    FormHome& Home() { return *UIManager::instance->formHome; }
    DataManager::Data& Save() { return DataManager::instance->dataSaved; }
    const DataManager::Data& Disk() { return DataManager::instance->LastWritten(); }
    platform::PurchaseLedger Ledger() { return platform::PurchaseLedger(dir); }
    PopupShopTicket& Shop() { return *dynamic_cast<PopupShopTicket*>(Home().popupShopTicket.get()); }
    void OpenShopAt(VipType type) {
        Home().OpenPopupShopAndScrollToVip(type);
        h.Advance(0.8f);
    }
    void CloseConfirmation() {
        if (Active(h.Find("PurchaseSuccessCanvas/PopupPurchaseSuccess"))) {
            ASSERT_TRUE(h.Click("PurchaseSuccessCanvas/PopupPurchaseSuccess/Panel/Close"));
            h.Advance(2.5f);  // the tokens fly, input blocked meanwhile
        }
    }

    std::string dir;
    int clockDay = 10;
    GameHarness h;
    std::shared_ptr<platform::ScriptedPurchases> store;
};

}  // namespace shopflow
