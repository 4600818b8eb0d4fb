#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Routine;
class Text;
}  // namespace engine

namespace Assets::SimpleZip {

// The developer's level-file converter: once it starts, unpacks every file of the zipped folder
// (Base64 of zlib) into the unzipped folder. The folders are settings of the developer's machine.
class Example : public engine::Component {
public:
    engine::Ref<engine::Text> Text;
    std::string sourceFolder;
    std::string zippedFolder;
    std::string unzippedFolder;

    void Start() override;
    engine::Routine ReadString(std::string path);
    engine::Routine ReadStringEncode(std::string path);
    void WriteString(const std::string& path, const std::string& text);
    void WriteStringEndoce(const std::string& path, const std::string& text);

private:
    engine::Routine ConvertZippedFolder();
    static std::string Swap(const std::string& path, const std::string& from, const std::string& to);
};

}  // namespace Assets::SimpleZip
