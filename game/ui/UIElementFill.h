// A row of markers, `progress` of them filled out of `total` (steps of a reward, continues left): SetFill
// rebuilds the row from the two templates as children of this element, in order, filled ones first.
// Peers: the layout group that usually sits on the same object places the markers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class UIElementFill : public engine::Component {
public:
    engine::Template FilledElement;
    engine::Template EmptyElement;
    int progress = 0;
    int total = 0;
    std::vector<engine::SceneObject*> elements;

    void SetFill(int progress, int total);
    // Destroys the markers and makes `total` new ones.
    void InitVisual();
    void AddFilled();
    void AddEmpty();
    // The marker at `it` clamped to the row; null when the row is empty.
    engine::SceneObject* GetElementByIterator(int it) const;
    // Drops the marker at `it` from the list (the object stays); nothing for an index outside the row.
    void ForgetElement(int it);

private:
    void Add(const engine::Template& element);
};

} // namespace game
