#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Base of components no scene places: found in the loaded scenes or created on first use.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Ins() {
        if (m_Ins) return m_Ins.get();
        m_Ins = engine::FindObjectOfType<T>();
        if (!m_Ins) {
            auto* go = engine::GameObject::Create("");
            m_Ins = go->AddComponent<T>();  // wakes before the object is named
            go->name = TypeName() + " (Singleton)";
        }
        return m_Ins.get();
    }

private:
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
        size_t colons = name.rfind("::");
        return colons == std::string::npos ? name : name.substr(colons + 2);
    }

    static inline engine::Ref<T> m_Ins;
};
