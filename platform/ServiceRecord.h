#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The kind of one reported parameter: text, 64-bit integer or 64-bit floating-point number.
enum class ParamKind { Text = 0, Integer = 1, Number = 2 };

// One named parameter of an analytics event, user property or attribution event.
struct ServiceParam {
    std::string name;
    ParamKind kind = ParamKind::Text;
    std::string text;
    int64_t integer = 0;
    double number = 0;

    static ServiceParam Text(std::string name, std::string value);
    static ServiceParam Integer(std::string name, int64_t value);
    static ServiceParam Number(std::string name, double value);

    // The value as text ("12", "0.05", or the text itself).
    std::string ValueText() const;
    bool operator==(const ServiceParam& other) const;
};

using ServiceParams = std::vector<ServiceParam>;

// One line of a reporting stream: sequence number (shared by every stream of this run), device time,
// the stream ("analytics", "user_property", "attribution"), the record's name and its parameters.
struct ServiceRecord {
    uint64_t sequence = 0;
    std::string time;
    std::string sink;
    std::string name;
    ServiceParams parameters;

    // The parameter of that name, null when absent.
    const ServiceParam* Find(const std::string& parameter) const;
    // One compact JSON object: {"seq":..,"time":..,"sink":..,"name":..,"params":[{"name","kind","value"}..]}.
    std::string ToJsonLine() const;
    // Parses a line written by ToJsonLine; false when it is not one.
    static bool FromJsonLine(const std::string& line, ServiceRecord& out);
};

// Stamps a record with the next sequence number and the device clock's time.
ServiceRecord MakeServiceRecord(std::string sink, std::string name, ServiceParams parameters);
// Tests: the next record gets sequence number 1 again.
void ResetServiceSequence();

// The stream file `file` in `folder`, or in the application's data folder (read now) when `folder` is empty.
std::string ServiceFilePath(const std::string& folder, const std::string& file);
// Appends one line to a file (created with its folder when missing); false, logged, when it cannot.
bool AppendServiceLine(const std::string& path, const std::string& line);
// Every record of a stream file in order; unreadable lines are skipped.
std::vector<ServiceRecord> ReadServiceRecords(const std::string& path);

}  // namespace platform
