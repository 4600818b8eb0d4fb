#include "foundation/OleDate.h"

#include <cmath>

namespace {
constexpr double DAYS_1899_TO_1970 = 25569.0;
constexpr double MS_PER_DAY = 86400000.0;
constexpr double MAX_OLE_DATE = 2958466.0;
}  // namespace

double OleDate::FromDateTime(const engine::DateTime& local) {
    return static_cast<double>(local.ms) / MS_PER_DAY + DAYS_1899_TO_1970;
}

engine::DateTime OleDate::ToDateTime(double oleDate) {
    engine::DateTime d;
    d.kind = engine::DateTime::Kind::Local;
    // Beyond year 9999 (or not a number) the stored value is nonsense: read it as never set.
    if (!std::isfinite(oleDate) || std::fabs(oleDate) > MAX_OLE_DATE) oleDate = 0;
    d.ms = static_cast<int64_t>(std::llround((oleDate - DAYS_1899_TO_1970) * MS_PER_DAY));
    return d;
}
