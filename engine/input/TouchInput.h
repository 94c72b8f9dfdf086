// Fingers on the screen. The platform layer (or a test, a replay, the bot) reports presses, moves and
// releases; they are delivered to subscribers at the start of the next frame, before any component hook, so a
// finger that lands is seen by the first physics step of that frame. Each finger remembers whether it started
// over a UI element, as answered by the UI when it exists.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Engine;

struct Finger {
    int id = 0;
    glm::vec2 position{0.0f}; // screen pixels, origin top left
    glm::vec2 startPosition{0.0f};
    bool startedOverUI = false;
    double downRealTime = 0.0;
    // False for a key or a game-controller button that holds like a finger: it drives the game but presses
    // no UI element. It is still over UI where a finger at its point would be, so a panel over the river
    // keeps it from the boat as it keeps a finger.
    bool pressesUI = true;
};

class TouchInput : public EngineSystem {
public:
    // Adds the system to the engine (or returns the one already there).
    static TouchInput& Install(Engine& engine);

    void Press(int fingerId, glm::vec2 position);
    // A press that holds like a finger at `position` but presses no UI element (see Finger::pressesUI).
    void Hold(int fingerId, glm::vec2 position);
    void Move(int fingerId, glm::vec2 position);
    void Release(int fingerId, glm::vec2 position);
    // Lifts every finger (focus lost, app in background).
    void ReleaseAll();

    // With multi-touch off only one finger is tracked at a time; presses of further fingers are ignored.
    void SetMultitouchEnabled(bool enabled) { multitouch = enabled; }
    bool MultitouchEnabled() const { return multitouch; }

    // Asked once per press, with the press position; absent: never over UI.
    void SetOverUITest(std::function<bool(glm::vec2)> test) { overUI = std::move(test); }

    const std::vector<Finger>& Fingers() const { return fingers; }
    int FingerCount() const { return static_cast<int>(fingers.size()); }

    Event<const Finger&> OnFingerDown;
    Event<const Finger&> OnFingerMove;
    Event<const Finger&> OnFingerUp;

    void BeginFrame(Engine& engine) override;

private:
    enum class Kind { Press, Move, Release };
    struct Pending {
        Kind kind;
        int id;
        glm::vec2 position;
        bool pressesUI = true;
    };
    Finger* FindFinger(int id);

    std::vector<Pending> pending;
    std::vector<Pending> delivering;
    std::vector<Finger> fingers;
    std::function<bool(glm::vec2)> overUI;
    bool multitouch = true;
};

} // namespace engine
