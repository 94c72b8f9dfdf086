/*
 * Passes a component's state changes to the engine reached through its owner, so SetEnabled and
 * Destroy need a component already attached to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {

Component::~Component() {
    if (aliveFlag) *aliveFlag = false;
}

std::shared_ptr<const bool> Component::AliveFlag() const {
    // A flag first requested after destruction starts out false, so a late caller never sees it as
    // alive.
    if (!aliveFlag) aliveFlag = std::make_shared<bool>(!destroyed);
    return aliveFlag;
}

Transform& Component::GetTransform() const {
    return owner->transform;
}
Engine& Component::GetEngine() const {
    return owner->GetEngine();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // OnActivate or OnDeactivate may run before this returns, so the new value is stored first.
    owner->GetEngine().ComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && !destroyed && owner->ActiveInHierarchy();
}

void Component::Destroy() {
    owner->GetEngine().MarkDestroyed(*this);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

} // namespace engine
