/*
 * Converts models between JSON and ModelDescription, checking values on the way in. Load, Parse
 * and FromJson all end in Read, which takes the version, then the file's own palette, then the
 * nodes; the palette comes first because parts resolve their colours while being read. ReadNode
 * and ReadPart return nothing for an item they reject and the caller leaves it out, so its
 * siblings survive. A Context carries the reader, both palettes and the names seen so far down the
 * recursion. ToJson goes the other way.
 */
#include "engine/render/ModelDescription.h"

#include "engine/data/DataReader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <set>

namespace engine {

namespace {

using Json = nlohmann::json;

// Indexed by the enum's value, so the order must match ModelShape: "cylinder" is entry 3, as is
// ModelShape::Cylinder. A new shape needs its name at the same position here as in the enum, and a
// larger array size.
constexpr std::array<const char*, 9> SHAPE_NAMES = {"box",    "wedge", "prism",   "cylinder", "cone",
                                                    "sphere", "ring",  "extrude", "lathe"};
// WriteUvs in the builder decodes such a name by its first and last character; accepting only
// these six keeps its axis index within 0..2.
constexpr std::array<std::string_view, 6> UV_AXES = {"x", "-x", "y", "-y", "z", "-z"};
// Deeper trees are surely a mistake (a node pasted into itself), and recursion must stay bounded.
constexpr int MAX_DEPTH = 16;
constexpr float MIN_SIZE = 1e-4f;
constexpr float MAX_SIZE = 1000.0f;

// Lives for one Read call. Its references point at the caller's reader and palettes, which must
// outlive it; `names` is shared by all levels of the tree, so a repeated node name is noticed
// wherever it occurs.
struct Context {
    DataReader& reader;
    const ModelPalette& shared;
    const std::map<std::string, std::string>& local;
    std::set<std::string> names;

    std::optional<glm::vec4> Resolve(const std::string& text) const {
        // The file's own palette wins when both palettes have the name. Text it does not hold,
        // "#rrggbb" included, is passed on to the shared palette.
        if (const auto it = local.find(text); it != local.end()) return ModelPalette::ParseHex(it->second);
        return shared.Resolve(text);
    }
};

std::string ShapeList() {
    std::string out;
    for (const char* name : SHAPE_NAMES)
        out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// Signed area by the shoelace formula; the modulo joins the last point to the first. The corners
// (0,0), (1,0), (1,1), (0,1) add up to 2 and give 1; listed the other way round they give -1, so
// the caller compares the absolute value.
float Area(const std::vector<glm::vec2>& points) {
    float area = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
        area += a.x * b.y - a.y * b.x;
    }
    return area * 0.5f;
}

// Reads the members only `shape` uses; false after one logged error.
bool ReadShapeMembers(Context& c, const Json& j, const std::string& at, ModelPart& p) {
    // p.shape must be set already, as it picks the members to read and names the shape in the
    // messages. The checks are chained with && and ||, so the first failure ends the reading and
    // later members are not looked at.
    DataReader& r = c.reader;
    auto required = [&](const char* key) {
        if (j.contains(key)) return true;
        r.Error(DataReader::Member(at, key),
                fmt::format("missing (a {} needs it)", ModelDescription::ShapeName(p.shape)));
        return false;
    };
    auto positive = [&](const char* key, float& out) {
        return r.Number(j, at, key, out, DataReader::Range::Closed(MIN_SIZE, MAX_SIZE));
    };
    switch (p.shape) {
    case ModelShape::Box:
    case ModelShape::Wedge:
    case ModelShape::Prism:
        if (!required("size") || !r.Vec3(j, at, "size", p.size)) return false;
        if (p.size.x < MIN_SIZE || p.size.y < MIN_SIZE || p.size.z < MIN_SIZE) {
            r.Error(DataReader::Member(at, "size"), "every edge must be longer than 0");
            return false;
        }
        return true;
    case ModelShape::Cylinder:
    case ModelShape::Cone:
        return required("radius") && required("height") && positive("radius", p.radius) &&
               positive("height", p.height) && r.Int(j, at, "sides", p.sides, 3, 64);
    case ModelShape::Sphere:
        return required("radius") && positive("radius", p.radius) && r.Int(j, at, "detail", p.detail, 0, 3);
    case ModelShape::Ring:
        if (!required("radius") || !required("tube") || !positive("radius", p.radius) ||
            !positive("tube", p.tube) || !r.Int(j, at, "sides", p.sides, 3, 64) ||
            !r.Int(j, at, "tubeSides", p.tubeSides, 3, 32))
            return false;
        return true;
    case ModelShape::Extrude: {
        // A negative height is allowed, hence the symmetric range; the gap around 0 is cut out by
        // a separate check further down.
        if (!required("outline") || !required("height") || !r.Points(j, at, "outline", p.outline, 3) ||
            !r.Number(j, at, "height", p.height, DataReader::Range::Closed(-MAX_SIZE, MAX_SIZE)) ||
            !r.String(j, at, "axis", p.axis) || !r.Vec2(j, at, "startScale", p.startScale) ||
            !r.Vec2(j, at, "endScale", p.endScale))
            return false;
        // Catches points on one line, and also a crossed outline whose halves cancel: (0,0),
        // (1,1), (1,0), (0,1) sums to 0.
        if (std::abs(Area(p.outline)) < 1e-8f) {
            r.Error(DataReader::Member(at, "outline"), "the outline encloses no area");
            return false;
        }
        if (std::abs(p.height) < MIN_SIZE) {
            r.Error(DataReader::Member(at, "height"), "must not be 0");
            return false;
        }
        if (p.axis != "x" && p.axis != "y" && p.axis != "z") {
            r.Error(DataReader::Member(at, "axis"), fmt::format("\"{}\" is not one of x, y, z", p.axis));
            return false;
        }
        // Scaled in the builder multiplies the outline by these: a factor of 0 would collapse that
        // end to a line, and a single negative one would mirror it against the other end.
        if (p.startScale.x <= 0.0f || p.startScale.y <= 0.0f) {
            r.Error(DataReader::Member(at, "startScale"), "both factors must be above 0");
            return false;
        }
        if (p.endScale.x <= 0.0f || p.endScale.y <= 0.0f) {
            r.Error(DataReader::Member(at, "endScale"), "both factors must be above 0");
            return false;
        }
        return true;
    }
    case ModelShape::Lathe:
        if (!required("profile") || !r.Points(j, at, "profile", p.profile, 2) ||
            !r.Int(j, at, "sides", p.sides, 3, 64))
            return false;
        // A radius of 0 is accepted and puts the point on the axis. The index goes into the
        // message path, which shows the point that is wrong.
        for (std::size_t i = 0; i < p.profile.size(); ++i)
            if (p.profile[i].x < 0.0f) {
                r.Error(DataReader::Item(DataReader::Member(at, "profile"), i),
                        "a radius must not be negative");
                return false;
            }
        return true;
    }
    return false;
}

// The members a part of `shape` may have: the common ones and its shape's own.
std::vector<std::string_view> PartMembers(ModelShape shape) {
    // Has to follow ReadPart and ReadShapeMembers: a key read there but not listed here would be
    // reported as unknown. Keys of another shape count as unknown too, such as "tube" on a box.
    // The views point at string literals, so they stay valid after the return.
    std::vector<std::string_view> known = {"shape", "position", "rotation", "scale", "color", "colors",
                                           "slot",  "mirrorX",  "repeat",   "step",  "turn",  "uvAxis"};
    std::vector<std::string_view> own;
    switch (shape) {
    case ModelShape::Box:
    case ModelShape::Wedge:
    case ModelShape::Prism:
        own = {"size"};
        break;
    case ModelShape::Cylinder:
    case ModelShape::Cone:
        own = {"radius", "height", "sides"};
        break;
    case ModelShape::Sphere:
        own = {"radius", "detail"};
        break;
    case ModelShape::Ring:
        own = {"radius", "tube", "sides", "tubeSides"};
        break;
    case ModelShape::Extrude:
        own = {"outline", "height", "axis", "startScale", "endScale"};
        break;
    case ModelShape::Lathe:
        own = {"profile", "sides"};
        break;
    }
    known.insert(known.end(), own.begin(), own.end());
    return known;
}

// A failed check returns nothing, which drops the whole part and not just the bad member. The
// shape is read first because it decides which other members are needed and known.
std::optional<ModelPart> ReadPart(Context& c, const Json& j, const std::string& at) {
    DataReader& r = c.reader;
    if (!j.is_object()) {
        r.Error(at, "expected an object");
        return std::nullopt;
    }
    const DataReader::Outcome skipped(r, "the part is skipped");
    ModelPart p;
    const auto shape = j.find("shape");
    if (shape == j.end()) {
        r.Error(DataReader::Member(at, "shape"), fmt::format("missing; one of {}", ShapeList()));
        return std::nullopt;
    }
    // get<std::string>() throws on a value that is not a string, so the type is tested first; a
    // number then ends in the same error as a misspelt name.
    const auto kind = shape->is_string() ? ModelDescription::ShapeFromName(shape->get<std::string>())
                                         : std::optional<ModelShape>{};
    if (!kind) {
        r.Error(DataReader::Member(at, "shape"),
                fmt::format("{} is not a shape; one of {}", shape->dump(), ShapeList()));
        return std::nullopt;
    }
    p.shape = *kind;
    if (!ReadShapeMembers(c, j, at, p)) return std::nullopt;

    if (!r.Vec3(j, at, "position", p.position) || !r.Vec3(j, at, "rotation", p.rotation) ||
        !r.Scale(j, at, "scale", p.scale) || !r.String(j, at, "color", p.color) ||
        !r.String(j, at, "slot", p.slot) || !r.Bool(j, at, "mirrorX", p.mirrorX) ||
        !r.Int(j, at, "repeat", p.repeat, 1, 256) || !r.Vec3(j, at, "step", p.step) ||
        !r.Vec3(j, at, "turn", p.turn) || !r.String(j, at, "uvAxis", p.uvAxis))
        return std::nullopt;

    // Without a colour, `paint` keeps its default of white. `color` stays as written beside the
    // resolved value, so ToJson can write the palette name back.
    if (!p.color.empty()) {
        const auto paint = c.Resolve(p.color);
        if (!paint) {
            r.Error(DataReader::Member(at, "color"),
                    fmt::format("\"{}\" is neither a palette colour nor \"#rrggbb\"", p.color));
            return std::nullopt;
        }
        p.paint = *paint;
    }
    if (const auto colors = j.find("colors"); colors != j.end()) {
        const std::string where = DataReader::Member(at, "colors");
        if (!colors->is_array() || colors->empty()) {
            r.Error(where, "expected a list of colours");
            return std::nullopt;
        }
        // `colors` and `paints` grow in step, so entry i of one matches entry i of the other. A
        // bad entry drops the part; skipping only the entry would shift the colours of later
        // copies, as copy i takes paint i % n.
        for (std::size_t i = 0; i < colors->size(); ++i) {
            const Json& entry = (*colors)[i];
            const auto paint =
                entry.is_string() ? c.Resolve(entry.get<std::string>()) : std::optional<glm::vec4>{};
            if (!paint) {
                r.Error(DataReader::Item(where, i),
                        fmt::format("{} is neither a palette colour nor \"#rrggbb\"", entry.dump()));
                return std::nullopt;
            }
            p.colors.push_back(entry.get<std::string>());
            p.paints.push_back(*paint);
        }
    }
    if (!p.uvAxis.empty() && std::find(UV_AXES.begin(), UV_AXES.end(), p.uvAxis) == UV_AXES.end()) {
        r.Error(DataReader::Member(at, "uvAxis"),
                fmt::format("\"{}\" is not one of x, -x, y, -y, z, -z", p.uvAxis));
        return std::nullopt;
    }
    if (!p.slot.empty() && !c.shared.FindSlot(p.slot))
        r.Warning(DataReader::Member(at, "slot"),
                  fmt::format("\"{}\" has no default in the palette; it draws white until the game sets it",
                              p.slot));
    // Comes last, so unknown keys are reported only for a part that was accepted.
    r.WarnUnknown(j, at, PartMembers(p.shape));
    return p;
}

// Rejecting a node drops its whole subtree, because parts and children are read only after the
// node's own fields have passed. A bad part or child costs just itself.
std::optional<ModelNode> ReadNode(Context& c, const Json& j, const std::string& at, int depth) {
    DataReader& r = c.reader;
    if (!j.is_object()) {
        r.Error(at, "expected an object");
        return std::nullopt;
    }
    // Top-level nodes have depth 0, so depth 16 is still read and 17 is refused before its fields
    // are looked at.
    if (depth > MAX_DEPTH) {
        r.Error(at, fmt::format("nodes nest deeper than {}", MAX_DEPTH));
        return std::nullopt;
    }
    ModelNode node;
    {
        // The block ends this notice before parts and children are read, since their errors do not
        // skip the node.
        const DataReader::Outcome skipped(r, "the node is skipped");
        if (!r.String(j, at, "name", node.name, DataReader::Need::Required) ||
            !r.Vec3(j, at, "position", node.position) || !r.Vec3(j, at, "rotation", node.rotation) ||
            !r.Scale(j, at, "scale", node.scale))
            return std::nullopt;
    }
    r.WarnUnknown(j, at, {"name", "position", "rotation", "scale", "parts", "children"});
    // The name goes in before the children are read, which gives the same depth-first order as
    // Find; the earlier holder of a name is thus the one a lookup returns.
    if (!c.names.insert(node.name).second)
        r.Warning(
            DataReader::Member(at, "name"),
            fmt::format("\"{}\" is used by an earlier node too; lookups by name find the first", node.name));

    // A `parts` value that is not a list is logged, yet the node stays, without parts; `children`
    // is treated alike.
    if (const auto parts = j.find("parts"); parts != j.end()) {
        const std::string where = DataReader::Member(at, "parts");
        if (!parts->is_array())
            r.Error(where, "expected a list of parts");
        else
            for (std::size_t i = 0; i < parts->size(); ++i)
                if (auto part = ReadPart(c, (*parts)[i], DataReader::Item(where, i)))
                    node.parts.push_back(std::move(*part));
    }
    if (const auto children = j.find("children"); children != j.end()) {
        const std::string where = DataReader::Member(at, "children");
        if (!children->is_array())
            r.Error(where, "expected a list of nodes");
        else
            for (std::size_t i = 0; i < children->size(); ++i)
                if (auto child = ReadNode(c, (*children)[i], DataReader::Item(where, i), depth + 1))
                    node.children.push_back(std::move(*child));
    }
    return node;
}

// Returns nothing when there is no document, when its root is not an object or when the version is
// refused. Other problems are logged and yield a description with less in it.
std::optional<ModelDescription> Read(DataReader& r, const std::optional<Json>& document,
                                     std::string_view file, const ModelPalette& shared) {
    if (!document) return std::nullopt;
    const Json& root = *document;
    if (!r.IsObject(root)) return std::nullopt;
    ModelDescription d;
    d.name = std::filesystem::path(file).stem().string();
    r.WarnUnknown(root, "", {"version", "palette", "nodes"});
    if (!r.Version(root, ModelDescription::VERSION, DataReader::Newer::Refuse)) return std::nullopt;
    if (const auto palette = root.find("palette"); palette != root.end()) {
        if (!palette->is_object())
            r.Error("palette", "expected an object of name: \"#rrggbb\"");
        else
            for (const auto& [key, value] : palette->items()) {
                // Bad entries are left out here, so Resolve can count on the text of a local entry
                // being valid hex.
                if (!value.is_string() || !ModelPalette::ParseHex(value.get<std::string>()))
                    r.Error(DataReader::Member("palette", key), "expected \"#rrggbb\" or \"#rrggbbaa\"");
                else
                    d.palette[key] = value.get<std::string>();
            }
    }
    Context c{r, shared, d.palette, {}};
    const auto nodes = root.find("nodes");
    // A missing or mistyped list still returns `d`, with its name and palette but no nodes, not an
    // empty optional.
    if (nodes == root.end() || !nodes->is_array()) {
        r.Error("nodes", nodes == root.end() ? "missing" : "expected a list of nodes");
        return d;
    }
    for (std::size_t i = 0; i < nodes->size(); ++i)
        if (auto node = ReadNode(c, (*nodes)[i], DataReader::Item("nodes", i), 0))
            d.nodes.push_back(std::move(*node));
    return d;
}

ModelDescription::Json Array(glm::vec2 v) {
    return ModelDescription::Json::array({v.x, v.y});
}
ModelDescription::Json Array(glm::vec3 v) {
    return ModelDescription::Json::array({v.x, v.y, v.z});
}
ModelDescription::Json Array(const std::vector<glm::vec2>& points) {
    ModelDescription::Json out = ModelDescription::Json::array();
    for (glm::vec2 p : points)
        out.push_back(Array(p));
    return out;
}

// Writes the shape's own dimensions even at their defaults, except the two extrusion scales; the
// members common to all shapes appear only where they differ from a fresh ModelPart. ReadPart
// starts from the same defaults, so changing one in ModelPart changes what existing files mean.
// `paint` and `paints` are left out, being derived from the colour text.
ModelDescription::Json PartJson(const ModelPart& p) {
    ModelDescription::Json j;
    j["shape"] = ModelDescription::ShapeName(p.shape);
    switch (p.shape) {
    case ModelShape::Box:
    case ModelShape::Wedge:
    case ModelShape::Prism:
        j["size"] = Array(p.size);
        break;
    case ModelShape::Cylinder:
    case ModelShape::Cone:
        j["radius"] = p.radius;
        j["height"] = p.height;
        j["sides"] = p.sides;
        break;
    case ModelShape::Sphere:
        j["radius"] = p.radius;
        j["detail"] = p.detail;
        break;
    case ModelShape::Ring:
        j["radius"] = p.radius;
        j["tube"] = p.tube;
        j["sides"] = p.sides;
        j["tubeSides"] = p.tubeSides;
        break;
    case ModelShape::Extrude:
        j["outline"] = Array(p.outline);
        j["height"] = p.height;
        j["axis"] = p.axis;
        if (p.startScale != glm::vec2(1.0f)) j["startScale"] = Array(p.startScale);
        if (p.endScale != glm::vec2(1.0f)) j["endScale"] = Array(p.endScale);
        break;
    case ModelShape::Lathe:
        j["profile"] = Array(p.profile);
        j["sides"] = p.sides;
        break;
    }
    const ModelPart defaults;
    if (p.position != defaults.position) j["position"] = Array(p.position);
    if (p.rotation != defaults.rotation) j["rotation"] = Array(p.rotation);
    if (p.scale != defaults.scale) j["scale"] = Array(p.scale);
    if (!p.color.empty()) j["color"] = p.color;
    if (!p.colors.empty()) j["colors"] = p.colors;
    if (!p.slot.empty()) j["slot"] = p.slot;
    if (p.mirrorX) j["mirrorX"] = true;
    if (p.repeat != defaults.repeat) j["repeat"] = p.repeat;
    if (p.step != defaults.step) j["step"] = Array(p.step);
    if (p.turn != defaults.turn) j["turn"] = Array(p.turn);
    if (!p.uvAxis.empty()) j["uvAxis"] = p.uvAxis;
    return j;
}

ModelDescription::Json NodeJson(const ModelNode& n) {
    ModelDescription::Json j;
    j["name"] = n.name;
    const ModelNode defaults;
    if (n.position != defaults.position) j["position"] = Array(n.position);
    if (n.rotation != defaults.rotation) j["rotation"] = Array(n.rotation);
    if (n.scale != defaults.scale) j["scale"] = Array(n.scale);
    if (!n.parts.empty()) {
        j["parts"] = ModelDescription::Json::array();
        for (const ModelPart& p : n.parts)
            j["parts"].push_back(PartJson(p));
    }
    if (!n.children.empty()) {
        j["children"] = ModelDescription::Json::array();
        for (const ModelNode& child : n.children)
            j["children"].push_back(NodeJson(child));
    }
    return j;
}

// A parent comes before its children, and they before its next sibling: A with child B, followed
// by C, gives A, B, C. Repeated names stay in the list.
void CollectNames(const std::vector<ModelNode>& nodes, std::vector<std::string>& out) {
    for (const ModelNode& n : nodes) {
        out.push_back(n.name);
        CollectNames(n.children, out);
    }
}

// Searches in the order of CollectNames and stops at the first match. The pointer aims into the
// vectors, so it lasts only until they are changed or destroyed.
const ModelNode* Find(const std::vector<ModelNode>& nodes, std::string_view name) {
    for (const ModelNode& n : nodes) {
        if (n.name == name) return &n;
        if (const ModelNode* found = Find(n.children, name)) return found;
    }
    return nullptr;
}

} // namespace

const char* ModelDescription::ShapeName(ModelShape shape) {
    return SHAPE_NAMES[static_cast<std::size_t>(shape)];
}

// Case matters: "box" is found, "Box" gives nothing.
std::optional<ModelShape> ModelDescription::ShapeFromName(std::string_view text) {
    for (std::size_t i = 0; i < SHAPE_NAMES.size(); ++i)
        if (text == SHAPE_NAMES[i]) return static_cast<ModelShape>(i);
    return std::nullopt;
}

std::optional<ModelDescription> ModelDescription::Load(const std::filesystem::path& path,
                                                       const ModelPalette& shared, const FileSource& source) {
    const std::string file = path.generic_string();
    DataReader reader(file);
    return Read(reader, reader.ReadFile(path, source), file, shared);
}

std::optional<ModelDescription> ModelDescription::Parse(std::string_view text, std::string_view file,
                                                        const ModelPalette& shared) {
    // Braces, because with parentheses this line would declare a function named `reader` taking a
    // std::string.
    DataReader reader{std::string(file)};
    return Read(reader, reader.Parse(text), file, shared);
}

std::optional<ModelDescription> ModelDescription::FromJson(const nlohmann::json& root, std::string_view file,
                                                           const ModelPalette& shared) {
    DataReader reader{std::string(file)};
    return Read(reader, root, file, shared);
}

ModelDescription::Json ModelDescription::ToJson() const {
    Json j;
    j["version"] = version;
    if (!palette.empty()) {
        j["palette"] = Json::object();
        // The palette is a std::map, so its entries come out sorted by name, whatever their order
        // in the file.
        for (const auto& [key, value] : palette)
            j["palette"][key] = value;
    }
    // Written even when empty, since Read reports a missing `nodes` as an error.
    j["nodes"] = Json::array();
    for (const ModelNode& n : nodes)
        j["nodes"].push_back(NodeJson(n));
    return j;
}

std::vector<std::string> ModelDescription::NodeNames() const {
    std::vector<std::string> out;
    CollectNames(nodes, out);
    return out;
}

const ModelNode* ModelDescription::FindNode(std::string_view nodeName) const {
    return Find(nodes, nodeName);
}

} // namespace engine
