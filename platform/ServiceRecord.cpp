/*
 * Builds numbered, time-stamped records with typed parameters and stores them as one JSON object
 * per line. MakeServiceRecord fills a record, ToJsonLine turns it into text and AppendServiceLine
 * adds that to a file; ReadServiceRecords goes the other way through FromJsonLine. The writer and
 * the reader must agree on the key names and on the kind names that KindName gives.
 */
#include "platform/ServiceRecord.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace platform {
namespace {

// Shared by all sinks in the process, and atomic so that records made on different threads get
// different numbers.
std::atomic<uint64_t> g_sequence{0};

const char* KindName(ParamKind kind) {
    switch (kind) {
        case ParamKind::Integer: return "integer";
        case ParamKind::Number: return "number";
        default: return "text";
    }
}

ServiceParam Named(std::string name, ParamKind kind) {
    ServiceParam p;
    p.name = std::move(name);
    p.kind = kind;
    return p;
}

}  // namespace

ServiceParam ServiceParam::Text(std::string name, std::string value) {
    ServiceParam p = Named(std::move(name), ParamKind::Text);
    p.text = std::move(value);
    return p;
}

ServiceParam ServiceParam::Integer(std::string name, int64_t value) {
    ServiceParam p = Named(std::move(name), ParamKind::Integer);
    p.integer = value;
    return p;
}

ServiceParam ServiceParam::Number(std::string name, double value) {
    ServiceParam p = Named(std::move(name), ParamKind::Number);
    p.number = value;
    return p;
}

std::string ServiceParam::ValueText() const {
    switch (kind) {
        case ParamKind::Integer: return std::to_string(integer);
        case ParamKind::Number: {
            char buffer[64];
            // Without a precision, to_chars writes the shortest text that reads back as the same
            // double, independent of locale: 0.1 gives "0.1". That fits well within 64 characters.
            // It adds no terminator, so the end comes from result.ptr.
            auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
            return std::string(buffer, result.ptr);
        }
        default: return text;
    }
}

bool ServiceParam::operator==(const ServiceParam& other) const {
    // Kinds must match before values are compared, so Integer 1 and Number 1.0 differ. Fields that
    // the kind does not use are ignored.
    if (name != other.name || kind != other.kind) return false;
    switch (kind) {
        case ParamKind::Integer: return integer == other.integer;
        case ParamKind::Number: return number == other.number;
        default: return text == other.text;
    }
}

const ServiceParam* ServiceRecord::Find(const std::string& parameter) const {
    // The first match wins when names repeat. The pointer refers into this record's list and is
    // invalid once that list is changed or destroyed.
    for (const auto& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

std::string ServiceRecord::ToJsonLine() const {
    // The ordered type keeps insertion order, so each line starts with seq, time, sink and name.
    nlohmann::ordered_json line;
    line["seq"] = sequence;
    line["time"] = time;
    line["sink"] = sink;
    line["name"] = name;
    auto params = nlohmann::ordered_json::array();
    for (const auto& p : parameters) {
        nlohmann::ordered_json item;
        item["name"] = p.name;
        item["kind"] = KindName(p.kind);
        switch (p.kind) {
            case ParamKind::Integer: item["value"] = p.integer; break;
            case ParamKind::Number: item["value"] = p.number; break;
            default: item["value"] = p.text; break;
        }
        params.push_back(std::move(item));
    }
    line["params"] = std::move(params);
    // An indent of -1 keeps the object on one line, and line breaks inside strings are escaped, so
    // one record stays one line. Invalid UTF-8 is replaced instead of making dump throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ServiceRecord::FromJsonLine(const std::string& text, ServiceRecord& out) {
    // With exceptions turned off, bad JSON gives a discarded value, which the object check rejects
    // along with arrays and plain values.
    auto line = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!line.is_object()) return false;
    try {
        // Filled separately, so out is left untouched when a key is missing or has the wrong type;
        // at and get throw, and the catch turns that into false.
        ServiceRecord record;
        record.sequence = line.at("seq").get<uint64_t>();
        record.time = line.at("time").get<std::string>();
        record.sink = line.at("sink").get<std::string>();
        record.name = line.at("name").get<std::string>();
        for (const auto& item : line.at("params")) {
            const std::string kind = item.at("kind").get<std::string>();
            const std::string name = item.at("name").get<std::string>();
            // Any other kind is read as text, matching the default in KindName, and its value must
            // then be a JSON string.
            if (kind == "integer")
                record.parameters.push_back(ServiceParam::Integer(name, item.at("value").get<int64_t>()));
            else if (kind == "number")
                record.parameters.push_back(ServiceParam::Number(name, item.at("value").get<double>()));
            else
                record.parameters.push_back(ServiceParam::Text(name, item.at("value").get<std::string>()));
        }
        out = std::move(record);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

ServiceRecord MakeServiceRecord(std::string sink, std::string name, ServiceParams parameters) {
    ServiceRecord record;
    // Incremented before use, so the first record after start-up or ResetServiceSequence is number
    // 1.
    record.sequence = ++g_sequence;
    record.time = engine::Clock::Device().Now().ToIsoString();
    record.sink = std::move(sink);
    record.name = std::move(name);
    record.parameters = std::move(parameters);
    return record;
}

void ResetServiceSequence() { g_sequence = 0; }

std::string ServiceFilePath(const std::string& folder, const std::string& file) {
    // An empty folder means the application's persistent data path.
    return (folder.empty() ? engine::Application::persistentDataPath() : folder) + "/" + file;
}

bool AppendServiceLine(const std::string& path, const std::string& line) {
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    // The error code only keeps this from throwing; if the folder cannot be made, opening the file
    // fails and is reported below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << line << '\n';
    // Flushed before the check, so a write error still sitting in the buffer is seen here and not
    // lost when the stream closes.
    out.flush();
    if (!out) {
        engine::Log::Error("Report Error: cannot append to " + path);
        return false;
    }
    return true;
}

std::vector<ServiceRecord> ReadServiceRecords(const std::string& path) {
    std::vector<ServiceRecord> records;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        ServiceRecord record;
        // Lines that do not parse are skipped, so a half-written last line costs only itself. A
        // file that cannot be opened gives an empty list.
        if (ServiceRecord::FromJsonLine(line, record)) records.push_back(std::move(record));
    }
    return records;
}

}  // namespace platform
