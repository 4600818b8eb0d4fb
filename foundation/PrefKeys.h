#pragma once

// Every key the game keeps in the preference store, in one place so no two subsystems share one.
struct PrefKeys {
    static constexpr const char* DATA_SAVED = "DataSaved";                  // the save record (JSON)
    static constexpr const char* DATA_SAVED_UNREADABLE = "DataSavedUnreadable";  // save texts that failed to load
    static constexpr const char* USER_TYPE = "User_Type";
    static constexpr const char* INSTALL_VERSION = "install_version";
    static constexpr const char* FIRST_OPEN = "1stOpen";
    static constexpr const char* WIN_LEVEL_FIRST = "winlv1st";
    static constexpr const char* FIRST_IN_GAME = "FirstInGame";
    static constexpr const char* FIRST_GAME = "FirstGame";
    static constexpr const char* NO_ADS = "NoAds";
    static constexpr const char* STEP1_CONFIG = "key_step1_config";
    static constexpr const char* STEP2_CONFIG = "key_step2_config";
    static constexpr const char* STEP1_LEVEL_PREFIX = "Step1_Level_";
    static constexpr const char* TUT_ITEM_BOMB = "tut_item_bomb";
    static constexpr const char* BATTLE_PASS_SAVE = "Battle_Pass_Save";
    static constexpr const char* SHOW_PASS_BUY = "show_pass_buy";
    static constexpr const char* SHOW_CLAIM_BATTLE_PASS = "show_laim_battle_pass";
    static constexpr const char* LEADER_BOARD_SAVE = "leader_board_save";
    static constexpr const char* LANGUAGE = "language";  // the language chosen in the settings
};
