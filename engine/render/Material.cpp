/*
 * Makes materials behind shared pointers: Default hands every caller the same object, so changing
 * it shows everywhere, while Clone gives an independent copy.
 */
#include "engine/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::Create(const std::string& name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> material = Create("Default");
    return material;
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // Marked once only: a clone of "Default (Instance)" keeps that name.
    if (m->name.find(" (Instance)") == std::string::npos) m->name += " (Instance)";
    return m;
}

}  // namespace engine
