#pragma once

#include "foundation/DataManager.h"

// The save record as the backend manager's sources reach it; null before the data manager exists.
namespace BackendManagerInternal {

inline DataManager::Data* SaveRecord() { return DataManager::instance ? &DataManager::instance->dataSaved : nullptr; }

}  // namespace BackendManagerInternal
