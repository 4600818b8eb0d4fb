#pragma once

#include "engine/core/Clock.h"

// OLE Automation dates: days since 1899-12-30 00:00 with the time of day as the fraction; 0 is "never".
class OleDate {
public:
    static double FromDateTime(const engine::DateTime& local);
    static engine::DateTime ToDateTime(double oleDate);
};
