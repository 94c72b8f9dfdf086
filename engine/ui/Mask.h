// Clips the element's children to its rectangle (the box around it on screen when it is rotated): in drawing,
// parts outside are cut by the run's clip rectangle and children wholly outside are skipped; in hit tests,
// children are hit only inside it. Used for scroll contents. The mask's own image draws unless told not to.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

} // namespace engine
