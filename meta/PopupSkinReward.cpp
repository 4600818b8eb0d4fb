/*
 * Empty overrides: neither the start nor the frame update does anything.
 */
#include "meta/PopupSkinReward.h"

void PopupSkinReward::Start() {}

void PopupSkinReward::Update() {}
