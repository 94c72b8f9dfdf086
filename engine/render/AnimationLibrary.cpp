/*
 * Turns a JSON document into animation clips and animator controllers, and turns a library back
 * into JSON. Load and Parse hand the parsed root to FromJson, which reads clips before
 * controllers, because a state finds its clip by name in the library being filled. Within a
 * controller, parameters and states come before transitions, whose names are resolved to indices
 * into those lists. A shared Reader logs problems and fills in defaults, so one bad item costs
 * that item and not the whole document. ToJson goes the other way, from indices and enum values to
 * names, using the same name tables.
 */
#include "engine/render/AnimationLibrary.h"

#include "engine/data/DataReader.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace engine {

namespace {

using json = nlohmann::json;
using Mode = FloatCurve::TangentMode;
using Wrap = FloatCurve::WrapMode;
using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

// The text a transition's "from" uses for every state. The controller holds the index
// AnimatorController::ANY_STATE instead; ReadController converts one way and ToJson the other.
constexpr std::string_view ANY_STATE = "any";

// One table serves both directions: Lookup goes from text to value when reading, NameOf from value
// to text when writing, so the two cannot drift apart.
template <typename E, std::size_t N> using Names = std::array<std::pair<std::string_view, E>, N>;

constexpr Names<Mode, 5> TANGENTS{{{"smooth", Mode::Smooth},
                                   {"linear", Mode::Linear},
                                   {"flat", Mode::Flat},
                                   {"constant", Mode::Constant},
                                   {"free", Mode::Free}}};
constexpr Names<Wrap, 3> WRAPS{{{"clamp", Wrap::Clamp}, {"loop", Wrap::Loop}, {"pingPong", Wrap::PingPong}}};
constexpr Names<ParameterType, 3> TYPES{
    {{"float", ParameterType::Float}, {"bool", ParameterType::Bool}, {"trigger", ParameterType::Trigger}}};
constexpr Names<ConditionMode, 4> MODES{{{"if", ConditionMode::If},
                                         {"ifNot", ConditionMode::IfNot},
                                         {"greater", ConditionMode::Greater},
                                         {"less", ConditionMode::Less}}};

// The match is exact, including case: "pingPong" is found in WRAPS, "pingpong" is not.
template <typename E, std::size_t N>
std::optional<E> Lookup(const Names<E, N>& names, std::string_view text) {
    for (const auto& [name, value] : names)
        if (name == text) return value;
    return std::nullopt;
}

// A value missing from the table gets the first name, so a new enumerator has to be added to its
// table as well; otherwise ToJson would save it under that first name and it would load as
// something else.
template <typename E, std::size_t N> std::string_view NameOf(const Names<E, N>& names, E value) {
    for (const auto& [name, v] : names)
        if (v == value) return name;
    return names[0].first;
}

// Joins the accepted names for a log message; WRAPS gives "clamp, loop, pingPong".
template <typename E, std::size_t N> std::string Choices(const Names<E, N>& names) {
    std::string out;
    for (const auto& [name, value] : names)
        out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// The fields of this format read through the checked reader: a bad optional field is logged and keeps the
// default beside its read; a bad name skips its item.
class Reader {
public:
    explicit Reader(DataReader& data) : data(data) {}

    void Problem(const std::string& path, std::string_view what) const { data.Error(path, what); }
    float Number(const json& object, const char* key, const std::string& path, float fallback) const {
        // The fallback goes in first and the result of the read is ignored. This relies on
        // data.Number leaving the value alone when the field is missing or bad.
        float value = fallback;
        data.Number(object, path, key, value, DataReader::Range::Any());
        return value;
    }
    // A number the item cannot do without; false (logged, with `skipped`) when it is missing or bad.
    bool Needed(const json& object, const char* key, const std::string& path, float& out,
                std::string_view skipped) const {
        // A named local, so that it lives through the read on the next line. As an unnamed
        // temporary it would be destroyed before the read could log anything.
        const DataReader::Outcome outcome(data, std::string(skipped));
        return data.Number(object, path, key, out, DataReader::Range::Any(), DataReader::Need::Required);
    }
    bool Flag(const json& object, const char* key, const std::string& path, bool fallback) const {
        bool value = fallback;
        data.Bool(object, path, key, value);
        return value;
    }
    // An absent key and a failed read both give nullopt, so a caller that must tell them apart has
    // to test contains() itself, as ReadController does for "type".
    std::optional<std::string> Text(const json& object, const char* key, const std::string& path) const {
        std::string text;
        if (!object.contains(key) || !data.String(object, path, key, text, DataReader::Need::Optional, true))
            return std::nullopt;
        return text;
    }
    // A required, non-empty text; logs, with `skipped`, when it is missing or bad.
    std::optional<std::string> Name(const json& object, const char* key, const std::string& path,
                                    std::string_view skipped) const {
        const DataReader::Outcome outcome(data, std::string(skipped));
        std::string name;
        if (!data.String(object, path, key, name, DataReader::Need::Required)) return std::nullopt;
        return name;
    }
    // An absent key gives the fallback silently; a value that is present but unknown gives it with
    // a log line listing the accepted names.
    template <typename E, std::size_t N>
    E Choice(const json& object, const char* key, const std::string& path, const Names<E, N>& names,
             E fallback) const {
        const auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (it->is_string())
            if (std::optional<E> value = Lookup(names, it->get<std::string>())) return *value;
        // A text is shown in quotes and anything else as raw JSON, so "Smooth" appears as 'Smooth'
        // and the number 3 as 3. Calling get on a non-text would throw.
        const std::string shown = it->is_string() ? fmt::format("'{}'", it->get<std::string>()) : it->dump();
        Problem(DataReader::Member(path, key), fmt::format("unknown value {} (one of: {}); keeping {}", shown,
                                                           Choices(names), NameOf(names, fallback)));
        return fallback;
    }
    // Each element of the array `key`, as an object, with its path; other elements are logged and skipped.
    template <typename F>
    void Each(const json& object, const char* key, const std::string& path, F&& read) const {
        // Without a usable array nothing is visited, so to the caller the result looks the same as
        // an empty list.
        const json* list = data.Array(object, path, key);
        if (!list) return;
        const std::string base = DataReader::Member(path, key);
        // The index counts skipped elements too, so a logged path points at the element's real
        // position in the document.
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string at = DataReader::Item(base, i);
            // Arrays pass as well, because a key may be written in the short form [time, value]. A
            // callback that needs an object therefore has to test is_object() itself.
            if (!(*list)[i].is_object() && !(*list)[i].is_array()) {
                Problem(at, fmt::format("expected an object, got {}", (*list)[i].type_name()));
                continue;
            }
            read((*list)[i], at);
        }
    }

private:
    // Borrowed, so the DataReader must outlive this object. Being a reference, it lets the const
    // methods above call non-const functions on it.
    DataReader& data;
};

// Reads either form of a key. `mode` is the curve's own tangent: on a "linear" curve the short key
// [0.5, 2] becomes a linear key at time 0.5 with value 2, while a long key may override the mode.
std::optional<FloatCurve::Key> ReadKey(Reader& r, const json& k, const std::string& path, Mode mode) {
    FloatCurve::Key key;
    key.mode = mode;
    if (k.is_array()) {
        // The size is tested first, since indexing a const json array past its end is undefined,
        // and the types before the conversion, since get<float>() throws on a text.
        if (k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
            r.Problem(path, "a short key is [time, value]; the key is skipped");
            return std::nullopt;
        }
        key.time = k[0].get<float>();
        key.value = k[1].get<float>();
        return key;
    }
    // The test stops at the first missing field, so a key without time and value logs only the
    // time.
    if (!r.Needed(k, "time", path, key.time, "the key is skipped") ||
        !r.Needed(k, "value", path, key.value, "the key is skipped"))
        return std::nullopt;
    key.mode = r.Choice(k, "tangent", path, TANGENTS, mode);
    // Explicit tangents win over a named mode: {"tangent": "linear", "inTangent": 2} becomes a
    // free key with 2 going in and, as the default, 0 going out. KeyToJson depends on this rule.
    if (k.contains("inTangent") || k.contains("outTangent")) key.mode = Mode::Free;
    key.inTangent = r.Number(k, "inTangent", path, 0.0f);
    key.outTangent = r.Number(k, "outTangent", path, 0.0f);
    return key;
}

std::optional<ClipCurve> ReadCurve(Reader& r, const json& c, const std::string& path) {
    if (!c.is_object()) {
        r.Problem(path, "expected an object");
        return std::nullopt;
    }
    ClipCurve curve;
    // An empty path means the object that carries the Animator; see Animator::Resolve.
    curve.path = r.Text(c, "path", path).value_or("");
    const std::optional<std::string> property = r.Name(c, "property", path, "the curve is skipped");
    if (!property) return std::nullopt;
    // One text fills two fields: the kind of property and, for material properties, the name
    // within the material. PropertyText joins them again in ToJson.
    if (!AnimationClip::ParseProperty(*property, curve.property, curve.materialProperty)) {
        r.Problem(path + ".property", fmt::format("unknown property '{}'", *property));
        return std::nullopt;
    }
    // Read before the keys, because the callback below passes it to each key as the default mode.
    const Mode mode = r.Choice(c, "tangent", path, TANGENTS, Mode::Smooth);
    std::vector<FloatCurve::Key> keys;
    r.Each(c, "keys", path, [&](const json& k, const std::string& at) {
        if (std::optional<FloatCurve::Key> key = ReadKey(r, k, at, mode)) keys.push_back(*key);
    });
    // Reached when "keys" is absent or empty as well as when each key was rejected, so a curve
    // returned from here has at least one key.
    if (keys.empty()) {
        r.Problem(path + ".keys", "no usable key; the curve is skipped");
        return std::nullopt;
    }
    curve.curve.SetKeys(std::move(keys));
    curve.curve.preWrap = r.Choice(c, "preWrap", path, WRAPS, Wrap::Clamp);
    curve.curve.postWrap = r.Choice(c, "postWrap", path, WRAPS, Wrap::Clamp);
    return curve;
}

// Returns null only when the clip is not an object or has no name. A bad curve or event drops just
// itself, and a clip left without curves or events is still returned.
std::shared_ptr<AnimationClip> ReadClip(Reader& r, const json& c, const std::string& path) {
    if (!c.is_object()) {
        r.Problem(path, "expected an object");
        return nullptr;
    }
    std::optional<std::string> name = r.Name(c, "name", path, "the clip is skipped");
    if (!name) return nullptr;
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(*name);
    clip->length = r.Number(c, "length", path, 0.0f);
    // 0 is the value that leaves the length to the keys, so a missing length and a negative one
    // end up the same.
    if (clip->length < 0.0f) {
        r.Problem(path + ".length", "must not be negative; the keys decide the length");
        clip->length = 0.0f;
    }
    clip->loop = r.Flag(c, "loop", path, false);
    r.Each(c, "curves", path, [&](const json& curve, const std::string& at) {
        if (std::optional<ClipCurve> read = ReadCurve(r, curve, at)) clip->curves.push_back(std::move(*read));
    });
    r.Each(c, "events", path, [&](const json& e, const std::string& at) {
        // Problem returns void, so the callback can log and leave in one statement. The callbacks
        // below use the same form.
        if (!e.is_object()) return r.Problem(at, "expected an object");
        float time = 0.0f;
        if (!r.Needed(e, "time", at, time, "the event is skipped")) return;
        const std::optional<std::string> callback = r.Name(e, "callback", at, "the event is skipped");
        if (!callback) return;
        clip->events.push_back({time, *callback});
    });
    // Animator::Advance sends events in stored order and does not sort, so the order is fixed
    // here. The sort is stable, so events at the same time keep their document order: A at 0.5, B
    // at 0.2 and C at 0.5 become B, A, C.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

// Builds a controller from its sections in dependency order: parameters, states, default state,
// transitions. Transitions and conditions store indices, so the lists they point into must be
// finished first. `library` has to hold the clips already.
std::shared_ptr<AnimatorController> ReadController(Reader& r, const json& c, const std::string& path,
                                                   const AnimationLibrary& library) {
    if (!c.is_object()) {
        r.Problem(path, "expected an object");
        return nullptr;
    }
    std::optional<std::string> name = r.Name(c, "name", path, "the controller is skipped");
    if (!name) return nullptr;
    auto controller = std::make_shared<AnimatorController>();
    controller->name = std::move(*name);

    r.Each(c, "parameters", path, [&](const json& p, const std::string& at) {
        if (!p.is_object()) return r.Problem(at, "expected an object");
        const std::optional<std::string> parameter = r.Name(p, "name", at, "the parameter is skipped");
        if (!parameter) return;
        // The first definition wins. Names must be unique, since conditions and the Animator's
        // setters find a parameter by name.
        if (controller->FindParameter(*parameter) >= 0)
            return r.Problem(at + ".name", fmt::format("a parameter '{}' is already defined", *parameter));
        // Tested apart from Text, which gives nullopt for an absent key without logging it.
        if (!p.contains("type"))
            return r.Problem(at + ".type", fmt::format("missing (one of: {})", Choices(TYPES)));
        const std::optional<std::string> typeText = r.Text(p, "type", at);
        const std::optional<ParameterType> type = typeText ? Lookup(TYPES, *typeText) : std::nullopt;
        if (!type)
            return r.Problem(at + ".type", fmt::format("unknown type '{}' (one of: {})",
                                                       typeText.value_or(""), Choices(TYPES)));
        float value = 0.0f;
        // The JSON type of "default" follows the parameter: a number for float, true or false for
        // bool and trigger. All three are stored as a float, so true becomes 1.
        if (*type == ParameterType::Float)
            value = r.Number(p, "default", at, 0.0f);
        else
            value = r.Flag(p, "default", at, false) ? 1.0f : 0.0f;
        controller->AddParameter(*parameter, *type, value);
    });

    r.Each(c, "states", path, [&](const json& s, const std::string& at) {
        if (!s.is_object()) return r.Problem(at, "expected an object");
        const std::optional<std::string> state = r.Name(s, "name", at, "the state is skipped");
        if (!state) return;
        // A state of this name could not be told apart from the wildcard in a transition's "from".
        if (*state == ANY_STATE)
            return r.Problem(at + ".name", "'any' stands for every state and cannot name one");
        if (controller->FindState(*state) >= 0)
            return r.Problem(at + ".name", fmt::format("a state '{}' is already defined", *state));
        std::shared_ptr<const AnimationClip> clip;
        // A state without a clip is valid and plays nothing. A state naming an unknown clip is
        // dropped, and with it the transitions below that name the state, because FindState no
        // longer finds it.
        if (const std::optional<std::string> clipName = r.Text(s, "clip", at)) {
            clip = library.Clip(*clipName);
            if (!clip)
                return r.Problem(at + ".clip",
                                 fmt::format("no clip named '{}'; the state is skipped", *clipName));
        }
        controller->AddState(*state, std::move(clip), r.Number(s, "speed", at, 1.0f));
    });
    // The fallback to state 0 below and the Animator's current state index both need at least one
    // state.
    if (controller->states.empty()) {
        r.Problem(path + ".states", "a controller needs at least one state; it is skipped");
        return nullptr;
    }
    if (const std::optional<std::string> first = r.Text(c, "defaultState", path)) {
        // A name that belongs to a skipped state is not found either and falls back to index 0,
        // which exists because of the check above.
        controller->defaultState = controller->FindState(*first);
        if (controller->defaultState < 0) {
            r.Problem(path + ".defaultState", fmt::format("no state '{}'; the first state is used", *first));
            controller->defaultState = 0;
        }
    }

    r.Each(c, "transitions", path, [&](const json& t, const std::string& at) {
        if (!t.is_object()) return r.Problem(at, "expected an object");
        AnimatorController::Transition transition;
        // Without "from" the transition leaves any state, the same as writing "any".
        const std::string from = r.Text(t, "from", at).value_or(std::string(ANY_STATE));
        transition.from = from == ANY_STATE ? AnimatorController::ANY_STATE : controller->FindState(from);
        // The text is compared as well as the index, so the wildcard is let through even if its
        // index is negative like that of a failed search.
        if (from != ANY_STATE && transition.from < 0)
            return r.Problem(at + ".from", fmt::format("no state '{}'; the transition is skipped", from));
        const std::optional<std::string> to = r.Name(t, "to", at, "the transition is skipped");
        if (!to) return;
        // The states are complete by now, so a transition may name a state listed before or after
        // its source.
        transition.to = controller->FindState(*to);
        if (transition.to < 0)
            return r.Problem(at + ".to", fmt::format("no state '{}'; the transition is skipped", *to));
        // A negative duration becomes 0, which Animator::Enter treats as a switch without a fade.
        transition.duration = std::max(r.Number(t, "duration", at, 0.0f), 0.0f);
        // Presence is what counts, because an exit time of 0 is valid and differs from having
        // none.
        if (t.contains("exitTime")) {
            float exitTime = 0.0f;
            if (r.Needed(t, "exitTime", at, exitTime, "the transition has none")) {
                transition.hasExitTime = true;
                transition.exitTime = exitTime;
            }
        }
        transition.canTransitionToSelf = r.Flag(t, "canTransitionToSelf", at, false);
        // One unreadable condition drops the whole transition. Leaving out only the condition
        // would make the transition fire more easily than the document says.
        bool usable = true;
        r.Each(t, "conditions", at, [&](const json& k, const std::string& where) {
            if (!k.is_object()) {
                usable = false;
                return r.Problem(where, "expected an object");
            }
            const std::optional<std::string> parameter =
                r.Name(k, "parameter", where, "the transition is skipped");
            // A missing name has been logged by Name already, so only a name that matches no
            // parameter is reported below.
            const int index = parameter ? controller->FindParameter(*parameter) : -1;
            if (index < 0) {
                usable = false;
                if (parameter) r.Problem(where + ".parameter", fmt::format("no parameter '{}'", *parameter));
                return;
            }
            const ParameterType type = controller->parameters[static_cast<std::size_t>(index)].type;
            const ConditionMode mode = r.Choice(k, "mode", where, MODES, ConditionMode::If);
            const bool numeric = mode == ConditionMode::Greater || mode == ConditionMode::Less;
            // Greater and less go with float parameters, if and ifNot with bool, and only if with
            // trigger. "greater" on a bool is refused, since numeric is true but the type is not
            // Float. A float condition without "mode" is refused too, because the mode defaults to
            // if.
            if (numeric != (type == ParameterType::Float) ||
                (type == ParameterType::Trigger && mode != ConditionMode::If)) {
                usable = false;
                return r.Problem(where + ".mode", fmt::format("'{}' does not apply to a {} parameter",
                                                              NameOf(MODES, mode), NameOf(TYPES, type)));
            }
            transition.conditions.push_back({index, mode, r.Number(k, "threshold", where, 0.0f)});
        });
        if (!usable) return r.Problem(at, "a condition cannot be read; the transition is skipped");
        // Animator::TryTransitions passes over such a transition as well; dropping it here gives a
        // log line that tells why it does nothing.
        if (!transition.hasExitTime && transition.conditions.empty())
            return r.Problem(at, "a transition needs conditions or an exit time; it is skipped");
        controller->transitions.push_back(std::move(transition));
    });
    return controller;
}

// Writes the long form for every key, including one that was read as [time, value].
json KeyToJson(const FloatCurve::Key& k) {
    json out = {{"time", k.time}, {"value", k.value}, {"tangent", NameOf(TANGENTS, k.mode)}};
    // Tangents are written for free keys only. ReadKey turns a key with "inTangent" or
    // "outTangent" into a free one, so writing them for a linear key would change its mode on the
    // next load.
    if (k.mode == Mode::Free) {
        out["inTangent"] = k.inTangent;
        out["outTangent"] = k.outTangent;
    }
    return out;
}

} // namespace

namespace {

// An empty root means that reading or parsing failed, which ends in an empty library. Otherwise
// only the file name is passed on, for log messages; FromJson makes its own DataReader.
AnimationLibrary Read(DataReader& data, const std::optional<json>& root) {
    if (!root) return {};
    return AnimationLibrary::FromJson(*root, data.File());
}

} // namespace

AnimationLibrary AnimationLibrary::Load(const std::string& path) {
    DataReader data(path);
    return Read(data, data.ReadFile(path));
}

AnimationLibrary AnimationLibrary::Parse(std::string_view text, const std::string& file) {
    DataReader data(file);
    return Read(data, data.Parse(text));
}

AnimationLibrary AnimationLibrary::FromJson(const json& root, const std::string& file) {
    AnimationLibrary library;
    DataReader data(file);
    Reader r(data);
    if (!data.IsObject(root)) return library;
    // Nothing below depends on the outcome, so reading goes on whatever the version is.
    data.Version(root, VERSION, DataReader::Newer::ReadKnown);
    r.Each(root, "clips", "", [&](const json& c, const std::string& at) {
        std::shared_ptr<AnimationClip> clip = ReadClip(r, c, at);
        if (!clip) return;
        // Here the first clip of a name is kept, whereas Add replaces the earlier one.
        if (library.Clip(clip->name))
            return r.Problem(at + ".name",
                             fmt::format("a clip '{}' is already defined; this one is skipped", clip->name));
        library.clips.push_back(std::move(clip));
    });
    r.Each(root, "controllers", "", [&](const json& c, const std::string& at) {
        // The library is passed while still being filled; its clips are complete at this point,
        // which is what the states need.
        std::shared_ptr<AnimatorController> controller = ReadController(r, c, at, library);
        if (!controller) return;
        if (library.Controller(controller->name))
            return r.Problem(
                at + ".name",
                fmt::format("a controller '{}' is already defined; this one is skipped", controller->name));
        library.controllers.push_back(std::move(controller));
    });
    return library;
}

json AnimationLibrary::ToJson() const {
    json out = {{"version", VERSION}, {"clips", json::array()}, {"controllers", json::array()}};
    for (const auto& clip : clips) {
        json c = {{"name", clip->name},
                  {"length", clip->length},
                  {"loop", clip->loop},
                  {"curves", json::array()},
                  {"events", json::array()}};
        for (const ClipCurve& curve : clip->curves) {
            json keys = json::array();
            for (const FloatCurve::Key& k : curve.curve.Keys())
                keys.push_back(KeyToJson(k));
            c["curves"].push_back(
                {{"path", curve.path},
                 {"property", AnimationClip::PropertyText(curve.property, curve.materialProperty)},
                 {"preWrap", NameOf(WRAPS, curve.curve.preWrap)},
                 {"postWrap", NameOf(WRAPS, curve.curve.postWrap)},
                 {"keys", keys}});
        }
        for (const AnimationEvent& e : clip->events)
            c["events"].push_back({{"time", e.time}, {"callback", e.callback}});
        out["clips"].push_back(c);
    }
    for (const auto& controller : controllers) {
        // Turns a stored index back into a name. Apart from the wildcard the index is used
        // unchecked, so a controller built in code must hold valid indices before it is saved.
        const auto stateName = [&](int index) -> std::string {
            return index == AnimatorController::ANY_STATE
                       ? std::string(ANY_STATE)
                       : controller->states[static_cast<std::size_t>(index)].name;
        };
        json c = {{"name", controller->name},
                  {"parameters", json::array()},
                  {"states", json::array()},
                  {"transitions", json::array()}};
        for (const auto& p : controller->parameters) {
            json parameter = {{"name", p.name}, {"type", NameOf(TYPES, p.type)}};
            // Mirrors ReadController: a number for float, true or false for the others, where any
            // non-zero value counts as true.
            if (p.type == ParameterType::Float)
                parameter["default"] = p.defaultValue;
            else
                parameter["default"] = p.defaultValue != 0.0f;
            c["parameters"].push_back(parameter);
        }
        for (const auto& s : controller->states) {
            json state = {{"name", s.name}, {"speed", s.speed}};
            // Only the clip's name is saved, so the clip must be in this library under that name
            // for the state to survive a reload. A state without a clip leaves the key out.
            if (s.clip) state["clip"] = s.clip->name;
            c["states"].push_back(state);
        }
        // Guarded because stateName would index an empty vector.
        if (!controller->states.empty()) c["defaultState"] = stateName(controller->defaultState);
        for (const auto& t : controller->transitions) {
            json transition = {{"from", stateName(t.from)},
                               {"to", stateName(t.to)},
                               {"duration", t.duration},
                               {"canTransitionToSelf", t.canTransitionToSelf},
                               {"conditions", json::array()}};
            // The reader takes the presence of the key as the flag, so it is left out when there
            // is no exit time.
            if (t.hasExitTime) transition["exitTime"] = t.exitTime;
            for (const auto& k : t.conditions)
                transition["conditions"].push_back(
                    {{"parameter", controller->parameters[static_cast<std::size_t>(k.parameter)].name},
                     {"mode", NameOf(MODES, k.mode)},
                     {"threshold", k.threshold}});
            c["transitions"].push_back(transition);
        }
        out["controllers"].push_back(c);
    }
    return out;
}

// A linear search. The result shares ownership, so a state or caller keeps its clip alive even
// after Add has replaced it in the library.
std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(std::string_view name) const {
    for (const auto& c : clips)
        if (c->name == name) return c;
    return nullptr;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(std::string_view name) const {
    for (const auto& c : controllers)
        if (c->name == name) return c;
    return nullptr;
}

// Replaces in place, so the clip's position in the list stays the same. States that already hold
// the old clip go on using it, since nothing here updates the controllers.
void AnimationLibrary::Add(std::shared_ptr<AnimationClip> clip) {
    if (!clip) return;
    for (auto& c : clips)
        if (c->name == clip->name) {
            // Leaving right after the move is necessary: `clip` is null from here on, and the next
            // comparison would dereference it.
            c = std::move(clip);
            return;
        }
    clips.push_back(std::move(clip));
}

// Works like the clip version. An Animator that was given the old controller keeps it until
// SetController is called again.
void AnimationLibrary::Add(std::shared_ptr<AnimatorController> controller) {
    if (!controller) return;
    for (auto& c : controllers)
        if (c->name == controller->name) {
            c = std::move(controller);
            return;
        }
    controllers.push_back(std::move(controller));
}

} // namespace engine
