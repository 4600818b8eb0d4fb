/*
 * Converts the remote level configuration to and from JSON: a macro maps the fields of an entry,
 * while the list around the entries is written and read by hand. An absent list and an empty one
 * stay distinct in both directions.
 */
#include "board/ConfigRemoteLevelData.h"

#include "engine/json/JsonRecord.h"

JSON_RECORD_DEFINE(ConfigRemoteLevelModel, levelRuntime, originConfigId, forceRemote, levelRemoteName)

// By hand: an absent list must stay absent rather than read as empty.
void to_json(nlohmann::ordered_json& j, const ConfigRemoteLevelData& record) {
    j = nlohmann::ordered_json::object();
    if (record.configRemoteLevels) {
        auto& list = j["configRemoteLevels"];
        list = nlohmann::ordered_json::array();
        for (const auto& entry : *record.configRemoteLevels) {
            nlohmann::ordered_json item;
            to_json(item, entry);
            list.push_back(item);
        }
    }
}

void from_json(const nlohmann::ordered_json& j, ConfigRemoteLevelData& record) {
    engine::json_detail::RequireObject(j);
    // A default record holds an empty list, so it is cleared first; a missing or null key then
    // leaves the list absent.
    record.configRemoteLevels.reset();
    auto it = j.find("configRemoteLevels");
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) engine::json_detail::ThrowMismatch("array", *it);
    // Filled aside and moved in at the end: if an entry throws, the record has no list rather than
    // part of one.
    std::vector<ConfigRemoteLevelModel> list;
    for (const auto& item : *it) {
        ConfigRemoteLevelModel entry;
        from_json(item, entry);
        list.push_back(entry);
    }
    record.configRemoteLevels = std::move(list);
}
