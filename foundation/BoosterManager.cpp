/*
 * Creates the single booster holder on first use and clears its purchases.
 */
#include "foundation/BoosterManager.h"

BoosterManager& BoosterManager::GetInstance() {
    static BoosterManager instance;
    return instance;
}

void BoosterManager::ResetBooster() {
    bonusTime = 0;
    hammerBooster = false;
}
