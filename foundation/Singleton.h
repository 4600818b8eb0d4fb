#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundation/TypeName.h"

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
            go->name = TypeName<T>() + " (Singleton)";
        }
        return m_Ins.get();
    }

private:
    static inline engine::Ref<T> m_Ins;
};
