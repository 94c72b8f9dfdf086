/*
 * Gathers reported keys in one list and, at the start of a frame, swaps it in as the list that
 * queries read.
 */
#include "engine/input/Keyboard.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <memory>

namespace engine {

Keyboard& Keyboard::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<Keyboard>()) return *existing;
    return engine.AddSystem(std::make_unique<Keyboard>());
}

bool Keyboard::WasPressed(int key) const {
    return std::find(pressed.begin(), pressed.end(), key) != pressed.end();
}

void Keyboard::BeginFrame(Engine&) {
    pressed.clear();
    pressed.swap(pending);
    // Holds are tested at delivery, so presses reported just before a hold began are dropped too.
    if (KeysHeld()) pressed.clear();
}

} // namespace engine
