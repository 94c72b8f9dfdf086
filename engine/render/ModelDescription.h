// A model as data: a tree of named nodes, each with a local position, rotation (Euler degrees, applied Z,
// then X, then Y) and scale, holding parts. A part is one primitive shape with its dimensions and its own
// transform in the node's space, painted either a fixed colour (baked into the vertex colours) or drawn with
// a shared material slot the game recolours ("Ground", "Foliage", "Rock"...; a colour on a slotted part
// tints it). A part may be mirrored across the node's X = 0 plane and repeated with a step and a turn.
//
// The JSON form (comments allowed):
//     {"version": 1, "palette": {"name": "#rrggbb"}, "nodes": [{"name", "position", "rotation", "scale",
//      "parts": [{"shape": "box", "size": [x, y, z], "color": "name", ...}], "children": [...]}]}
// Loading is checked: a problem logs "file: nodes[0].parts[2].size: what is wrong" and skips that part
// (or that node, for a node's own fields); it never aborts. ModelBuilder turns a description into meshes.
#pragma once

#include "engine/data/FileSource.h"
#include "engine/render/ModelPalette.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ModelShape { Box, Wedge, Prism, Cylinder, Cone, Sphere, Ring, Extrude, Lathe };

struct ModelPart {
    ModelShape shape = ModelShape::Box;
    // Box: edge lengths. Wedge: a ramp, full height at -Z sloping to nothing at +Z. Prism: a roof, the
    // ridge along X at the top. All three are centred on the part's origin.
    glm::vec3 size{1.0f};
    float radius = 0.5f;            // cylinder, cone, sphere; ring: out to the middle of the tube
    float height = 1.0f;            // cylinder and cone (centred), extrude (from 0 along its axis)
    float tube = 0.1f;              // ring: radius of the tube
    int sides = 8;                  // cylinder, cone, lathe; ring: segments around the ring
    int tubeSides = 6;              // ring
    int detail = 1;                 // sphere: subdivisions of the icosahedron, 0..3
    std::vector<glm::vec2> outline; // extrude: the polygon across the axis (see `axis`)
    std::vector<glm::vec2> profile; // lathe: (radius, y) from the bottom up, outside on the right
    // Extrude: the direction pushed along; the outline is (x, z) for "y", (x, y) for "z", (z, y) for "x".
    std::string axis = "y";
    glm::vec2 startScale{1.0f}; // extrude: the outline stretched at 0 and at `height` (a taper)
    glm::vec2 endScale{1.0f};

    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f}; // Euler degrees
    glm::vec3 scale{1.0f};

    std::string color;               // as written: a palette name or "#rrggbb"; empty is white
    glm::vec4 paint{1.0f};           // `color` resolved
    std::vector<std::string> colors; // with `repeat`: copy i takes colors[i % n] instead of `color`
    std::vector<glm::vec4> paints;
    std::string slot; // a shared material's name; empty: fixed colour only

    bool mirrorX = false; // also add the part mirrored across the node's X = 0 plane
    int repeat = 1;       // copies; copy i is moved by i * step and turned by i * turn about the node origin
    glm::vec3 step{0.0f};
    glm::vec3 turn{0.0f};
    // "x", "-x", "y", "-y", "z" or "-z": texture coordinate u runs 0..1 over the part's extent along that
    // node axis (a gauge bar drawn by the "Fill" shader); empty leaves the coordinates at 0.
    std::string uvAxis;

    bool operator==(const ModelPart&) const = default;
};

struct ModelNode {
    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f}; // Euler degrees
    glm::vec3 scale{1.0f};
    std::vector<ModelPart> parts;
    std::vector<ModelNode> children;

    bool operator==(const ModelNode&) const = default;
};

class ModelDescription {
public:
    static constexpr int VERSION = 1;
    using Json = nlohmann::ordered_json;

    std::string name; // the file's stem; not stored in the file
    int version = VERSION;
    std::map<std::string, std::string> palette; // colours of this file only, name: "#rrggbb"
    std::vector<ModelNode> nodes;

    bool operator==(const ModelDescription&) const = default;

    // Reads a file. Nothing when it cannot be read, is not JSON or is of a newer version (one error
    // logged); otherwise the description with every bad item left out (each logged).
    static std::optional<ModelDescription> Load(const std::filesystem::path& path, const ModelPalette& shared,
                                                const FileSource& source = FileSource::Platform());
    static std::optional<ModelDescription> Parse(std::string_view text, std::string_view file,
                                                 const ModelPalette& shared);
    static std::optional<ModelDescription> FromJson(const nlohmann::json& root, std::string_view file,
                                                    const ModelPalette& shared);
    Json ToJson() const;

    // Every node name, depth first in file order.
    std::vector<std::string> NodeNames() const;
    const ModelNode* FindNode(std::string_view nodeName) const;

    static const char* ShapeName(ModelShape shape);
    static std::optional<ModelShape> ShapeFromName(std::string_view text);
};

} // namespace engine
