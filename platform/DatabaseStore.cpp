/*
 * Compares, orders and prunes tree values, leaving storage to the derived stores. Query fetches
 * the whole node through the virtual Read, and OrderChildren then filters its children, sorts them
 * with CompareValues and cuts the list.
 */
#include "platform/DatabaseStore.h"

#include <algorithm>

namespace platform {

namespace {

int Rank(const DatabaseJson& v) {
    if (v.is_null()) return 0;
    if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
    if (v.is_number()) return 3;
    if (v.is_string()) return 4;
    return 5;
}

}  // namespace

int DatabaseStore::CompareValues(const DatabaseJson& a, const DatabaseJson& b) {
    const int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    // Numbers are compared as doubles, so 1 equals 1.0. Objects and arrays share the last rank and
    // compare equal, which leaves their order to the key.
    if (ra == 3) {
        const double x = a.get<double>(), y = b.get<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ra == 4) {
        const auto& x = a.get_ref<const std::string&>();
        const auto& y = b.get_ref<const std::string&>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return 0;
}

DatabaseRows DatabaseStore::OrderChildren(const DatabaseJson& node, const DatabaseQueryTerms& terms) {
    DatabaseRows rows;
    if (!node.is_object()) return rows;
    // Stands in for a missing order child, which therefore sorts first and matches an equalTo of
    // null. It lives outside the lambda because a reference to it is returned.
    const DatabaseJson none;
    auto orderValue = [&](const DatabaseJson& child) -> const DatabaseJson& {
        if (!terms.orderChild) return child;
        if (child.is_object() && child.contains(*terms.orderChild)) return child[*terms.orderChild];
        return none;
    };
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!terms.equalTo || CompareValues(orderValue(*it), *terms.equalTo) == 0) rows.emplace_back(it.key(), *it);
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        const int c = CompareValues(orderValue(a.second), orderValue(b.second));
        return c != 0 ? c < 0 : a.first < b.first;
    });
    // Cut after sorting, so the first rows in query order remain; a limit of 0 gives none.
    if (terms.limit >= 0 && rows.size() > static_cast<size_t>(terms.limit)) rows.resize(terms.limit);
    return rows;
}

void DatabaseStore::Prune(DatabaseJson& node) {
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end();) {
        // Children go first, so an object emptied by pruning is removed too: {"a":{"b":null}}
        // becomes {}. The top value itself stays.
        Prune(*it);
        if (it->is_null() || (it->is_object() && it->empty()))
            it = node.erase(it);
        else
            ++it;
    }
}

bool DatabaseStore::Query(const DatabasePath& path, const DatabaseQueryTerms& terms, DatabaseRows& rows,
                          std::string& error) {
    DatabaseJson node;
    if (!Read(path, node, error)) return false;
    rows = OrderChildren(node, terms);
    return true;
}

}  // namespace platform
