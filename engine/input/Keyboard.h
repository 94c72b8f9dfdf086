// Hardware keys pressed, held and released. Key codes are the platform's key symbols; letters are their
// lower-case characters, so code reads `keyboard.WasPressed('e')`.
#pragma once

#include "engine/core/EngineSystem.h"

#include <vector>

namespace engine {

class Engine;

class Keyboard : public EngineSystem {
public:
    static constexpr int ESCAPE = 27;
    static constexpr int RETURN = 13;
    static constexpr int SPACE = 32;
    // The phone's back button arrives as its own key.
    static constexpr int BACK = 0x4000010E;

    static Keyboard& Install(Engine& engine);

    // Reported by the platform; seen by components during the next frame.
    void Press(int key) { pending.push_back(key); }
    void Release(int key) { pendingReleases.push_back(key); }
    // Every key down is released next frame (the window lost the keyboard).
    void ReleaseAll() { pendingReleases.insert(pendingReleases.end(), down.begin(), down.end()); }
    bool WasPressed(int key) const;
    bool WasReleased(int key) const;
    // Pressed in this or an earlier frame and not released since.
    bool IsDown(int key) const;
    const std::vector<int>& PressedThisFrame() const { return pressed; }
    // While held, presses are dropped, so nothing under a full-screen dialog (a simulated ad) acts on a key
    // meant for it; releases still count, so no key stays down. Holds nest: each HoldKeys needs its
    // ReleaseKeys; extra releases are ignored.
    void HoldKeys() { ++holds; }
    void ReleaseKeys() {
        if (holds > 0) --holds;
    }
    bool KeysHeld() const { return holds > 0; }

    void BeginFrame(Engine& engine) override;

private:
    std::vector<int> pending;
    std::vector<int> pressed;
    std::vector<int> pendingReleases;
    std::vector<int> released;
    std::vector<int> down;
    int holds = 0;
};

} // namespace engine
