// The type names of one kind of level data ("rock", "pine" ...) mapped to the factories that build them, for
// the obstacle and scenery registries. A name registered again replaces its factory; Types lists the names in
// sorted order.
// Peers: ObstacleRegistry and SceneryRegistry hold one each and add what they build around the factory.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

template <typename Factory> class TypeRegistry {
public:
    void Register(std::string type, Factory factory) { factories[std::move(type)] = std::move(factory); }
    bool Has(std::string_view type) const { return factories.find(type) != factories.end(); }
    // The factory of `type`, or null when none is registered.
    const Factory* Find(std::string_view type) const {
        const auto it = factories.find(type);
        return it == factories.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Types() const {
        std::vector<std::string> types;
        for (const auto& entry : factories)
            types.push_back(entry.first);
        return types;
    }

private:
    std::map<std::string, Factory, std::less<>> factories;
};

} // namespace game
