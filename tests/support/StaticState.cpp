/*
 * Takes the process-wide stores and services back to their defaults, one after another, so that
 * tests sharing a process do not see each other's changes. A new process-wide state needs a line
 * here or a registration with ProcessState.
 */
#include "support/StaticState.h"

#include "engine/core/Clock.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Settings.h"
#include "engine/ui/EventSystem.h"
#include "platform/AdServices.h"
#include "platform/AdStandInTimer.h"
#include "platform/PlatformServices.h"
#include "platform/RemoteConfig.h"
#include "platform/ReportingServices.h"

void ResetStaticState() {
    engine::PlayerPrefs::Reset();
    engine::Settings::Clear();
    // Null removes the fake that a fixture installed.
    engine::Clock::SetDevice(nullptr);
    engine::MonotonicSource::Set(nullptr);
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::SceneManager::ClearRegistry();
    platform::RemoteConfig::DefaultInstance().Reset();
    platform::AdServices::UseLocal();
    platform::ReportingServices::UseLocal();
    platform::PlatformServices::UseLocal();
    platform::AdStandInTimer::Clear();
    engine::ProcessState::Reset();
}
