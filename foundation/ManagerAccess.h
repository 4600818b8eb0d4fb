#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "foundation/TypeName.h"

// Logs, once per manager and calling file, that a manager the caller needs is not there
// ("Managers: DataManager is missing for board/GamePlay.cpp; its calls are skipped").
void ReportMissingManager(std::string_view manager, const std::source_location& where);

// The checked accessor every manager offers: the live instance, or null after a report. `instance` is
// the manager's static reference (instance, Ins or Instance).
template <class T, class Instance>
T* CheckedInstance(const Instance& instance, const std::source_location& where) {
    T* found = instance.get();
    if (!found) ReportMissingManager(TypeName<T>(), where);
    return found;
}
