#pragma once

#include <string>

#include "engine/core/Component.h"

// The term of a text object: its translation in the current language comes from the term tables.
class Localize : public engine::Component {
public:
    std::string Term;

    void SetTerm(const std::string& term) { Term = term; }
    const std::string& GetTerm() const { return Term; }
    // The term's translation, parameters not applied (the term itself when no table has it).
    std::string Translation() const;
    std::unique_ptr<engine::Component> Clone() const override;
};
