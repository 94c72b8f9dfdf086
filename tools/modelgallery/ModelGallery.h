// Renders models one at a time into square pictures and lays them out in a labelled grid, so the look of
// every model can be checked at a glance. Each model stands at the origin on a water (or, for scenery,
// sand) plane at y = 0, seen from the front right and above, framed by its bounds, under the game's kind
// of light: one sun plus ambient. Needs a GL context (the offscreen driver serves).
#pragma once

#include "engine/render/ModelLibrary.h"
#include "engine/render/PixelImage.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tools {

struct GallerySettings {
    int cell = 256;  // picture edge in pixels
    int columns = 0; // 0: about square
    bool gles = false;
    // Direction from the model towards the camera, in the model's space (+Z is the model's front).
    glm::vec3 view{0.85f, 0.7f, 1.0f};
    // Local Euler angles (degrees) given to named nodes before drawing: an open lid, a full gauge.
    std::vector<std::pair<std::string, glm::vec3>> poses;
};

class ModelGallery {
public:
    // Nothing when no GL context can be made (logged).
    static std::optional<engine::PixelImage> Render(engine::ModelLibrary& library,
                                                    const std::vector<std::string>& names,
                                                    const GallerySettings& settings);
};

} // namespace tools
