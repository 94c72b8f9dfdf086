// Hardware keys pressed this frame. Key codes are the platform's key symbols; letters are their lower-case
// characters, so code reads `keyboard.WasPressed('e')`.
#pragma once

#include "engine/core/EngineSystem.h"

#include <vector>

namespace engine {

class Engine;

class Keyboard : public EngineSystem {
public:
    static constexpr int kEscape = 27;
    static constexpr int kReturn = 13;
    static constexpr int kSpace = 32;
    // The phone's back button arrives as its own key.
    static constexpr int kBack = 0x4000010E;

    static Keyboard& Install(Engine& engine);

    // Reported by the platform; seen by components during the next frame.
    void Press(int key) { pending.push_back(key); }
    bool WasPressed(int key) const;
    const std::vector<int>& PressedThisFrame() const { return pressed; }

    void BeginFrame(Engine& engine) override;

private:
    std::vector<int> pending;
    std::vector<int> pressed;
};

} // namespace engine
