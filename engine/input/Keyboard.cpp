/*
 * Collects key reports in pending lists and applies them once per frame in BeginFrame, so the
 * answers to queries stay the same throughout a frame.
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

bool Keyboard::WasReleased(int key) const {
    return std::find(released.begin(), released.end(), key) != released.end();
}

bool Keyboard::IsDown(int key) const {
    return std::find(down.begin(), down.end(), key) != down.end();
}

void Keyboard::BeginFrame(Engine&) {
    pressed.clear();
    pressed.swap(pending);
    // Cleared after the swap, so presses made during a hold are lost rather than delivered when it
    // ends.
    if (KeysHeld()) pressed.clear();
    released.clear();
    released.swap(pendingReleases);
    // A repeated press counts as pressed again but is listed once in down.
    for (int key : pressed)
        if (!IsDown(key)) down.push_back(key);
    // A key pressed and released within one frame was pressed, and is up again.
    for (int key : released)
        std::erase(down, key);
}

} // namespace engine
