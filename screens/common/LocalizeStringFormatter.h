#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "screens/common/LanguageHook.h"

namespace engine {
class Text;
}
class Localize;

// Writes the translation of its term, with param1..param3 in the places {0}..{2}, into the text beside
// it, and again whenever the language changes while it is enabled. A place without a parameter, or
// any other brace sequence, stays as written.
class LocalizeStringFormatter : public engine::Component {
public:
    engine::Ref<engine::Text> localizedTmp;
    engine::Ref<Localize> localize;
    std::string param1;
    std::string param2;
    std::string param3;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void UpdateLocalizedText();
    // An empty mainTerm keeps the current term; the parameters not given keep their values.
    virtual void SetAllParam(const std::string& param1, const std::string& mainTerm);
    virtual void SetAllParam(const std::string& param1, const std::string& param2, const std::string& mainTerm);
    virtual void SetAllParam(const std::string& param1, const std::string& param2, const std::string& param3,
                             const std::string& mainTerm);

    const std::string& Term() const;
    std::unique_ptr<engine::Component> Clone() const override;

    // Gives a text its term (and parameters) through a formatter on the text's object.
    static LocalizeStringFormatter* Attach(engine::Text* text, const std::string& term, const std::string& param1 = "",
                                           const std::string& param2 = "", const std::string& param3 = "");

protected:
    // A new T with this formatter's three parameters; what Clone gives for each formatter kind.
    template <class T>
    std::unique_ptr<engine::Component> CloneAs() const {
        auto copy = std::make_unique<T>();
        copy->param1 = param1;
        copy->param2 = param2;
        copy->param3 = param3;
        return copy;
    }
    void SetTerm(const std::string& term);
    void Write(const std::string& text);

private:
    LanguageHook language_;
};
