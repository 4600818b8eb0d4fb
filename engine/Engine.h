#pragma once

// The engine core in one include, for game sources.
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
