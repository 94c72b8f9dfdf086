// Records which events were raised, in order, with their arguments rendered as text.
#pragma once

#include "engine/core/Event.h"

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

class EventRecorder {
public:
    template <typename... Args> void Record(engine::Event<Args...>& event, std::string name) {
        // The callback captures this, so the recorder must stay at one address while subscribed.
        subscriptions.push_back(event.Subscribe([this, name](Args... args) {
            std::ostringstream line;
            // Each argument follows after one space: "Hit" with 3 and 4 gives "Hit 3 4", and
            // Count() needs that whole text.
            line << name;
            ((line << ' ' << args), ...);
            entries.push_back(line.str());
        }));
    }

    const std::vector<std::string>& Entries() const { return entries; }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : entries)
            if (e == entry) ++n;
        return n;
    }
    void Clear() { entries.clear(); }

private:
    std::vector<std::string> entries;
    std::vector<engine::Subscription> subscriptions;
};

} // namespace testsupport
