/*
 * Keeps which skins are unlocked and which is selected, and mirrors both in the preference store.
 * Setup must run first: it takes the remote prices, builds the name lookup and loads the stored
 * state. After that each setter changes the member, saves it and, if asked, raises OnDataChanged,
 * so listeners find member and store in agreement. Page queries work by position in the page's
 * item list and use -1 for "not there". A Page reaches the unlock state through StaticHelper, as
 * it holds no link to its owner.
 */
#include "game/customize/UnlockSystem.h"

#include "engine/core/Log.h"
#include "game/boat/BoatVisualData.h"
#include "game/core/StaticHelper.h"
#include "game/services/ObrikConfigAccess.h"
#include "game/services/PersistentData.h"
#include "game/util/CorvoUtils.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

namespace {

// Whether `text` is what the stored list should be: blank, a JSON list of strings, or a wrapper object whose
// "array" is one (or is absent).
bool IsReadableList(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return false;
    const nlohmann::json* list = &parsed;
    if (parsed.is_object()) {
        const auto member = parsed.find("array");
        if (member == parsed.end() || member->is_null()) return true;
        list = &*member;
    }
    // An empty list passes, since all_of is true when there is nothing to test.
    return list->is_array() &&
           std::all_of(list->begin(), list->end(), [](const nlohmann::json& e) { return e.is_string(); });
}

} // namespace

bool UnlockSystem::EarlyUnlockData::IsSpecified(int unlockNumber) const {
    return unlockNumber >= 0 && unlockNumber < static_cast<int>(unlocks.size());
}

UnlockSystem::Item UnlockSystem::EarlyUnlockData::GetUnlock(int unlockNumber,
                                                            engine::RandomStream& random) const {
    // Both early exits come before the draw, so a call without candidates does not advance the
    // random sequence.
    if (!IsSpecified(unlockNumber)) return nullptr;
    engine::Log::Info(fmt::format("UN({}), SZ({})", unlockNumber, unlocks.size()));
    const std::vector<Item>& candidates = unlocks[static_cast<std::size_t>(unlockNumber)].items;
    if (candidates.empty()) return nullptr;
    // The remainder maps the draw to an index: a draw of 7 with three candidates picks index 1.
    // The list must not be empty here, as that would divide by zero.
    const std::size_t pick = random.NextUint() % candidates.size();
    return candidates[pick];
}

// Compares names, not pointers, so another object with the same name is found as well. Null
// entries are skipped but keep their position.
int UnlockSystem::Page::FindIterator(const BoatVisualData* item) const {
    if (!item) return -1;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->name == item->name) return static_cast<int>(i);
    return -1;
}

// A position of -1 from FindIterator falls outside the range and comes back as -1, so an item that
// is not on the page needs no check by the caller. A list shorter than the items gives -1 for the
// rest.
int UnlockSystem::Page::GetRequirement0ByIterator(int it) const {
    return it >= 0 && it < static_cast<int>(requirements_0.size())
               ? requirements_0[static_cast<std::size_t>(it)]
               : -1;
}

int UnlockSystem::Page::GetRequirement1ByIterator(int it) const {
    return it >= 0 && it < static_cast<int>(requirements_1.size())
               ? requirements_1[static_cast<std::size_t>(it)]
               : -1;
}

int UnlockSystem::Page::GetRequirement0ForItem(const BoatVisualData* item) const {
    return GetRequirement0ByIterator(FindIterator(item));
}

int UnlockSystem::Page::GetRequirement1ForItem(const BoatVisualData* item) const {
    return GetRequirement1ByIterator(FindIterator(item));
}

// Searches once and uses the position for both lists.
std::pair<int, int> UnlockSystem::Page::GetRequirementsForItem(const BoatVisualData* item) const {
    const int it = FindIterator(item);
    return {GetRequirement0ByIterator(it), GetRequirement1ByIterator(it)};
}

int UnlockSystem::Page::GetUnlockedCount() const {
    const UnlockSystem* system = StaticHelper::unlockSystem;
    if (!system) return 0;
    return static_cast<int>(std::count_if(items.begin(), items.end(), [system](const Item& item) {
        return item && system->IsItemUnlocked(item->name);
    }));
}

// A null entry counts as locked: it is part of the size but never of the unlocked count.
int UnlockSystem::Page::GetLockedCount() const {
    return static_cast<int>(items.size()) - GetUnlockedCount();
}

bool UnlockSystem::Page::IsEarlyUnlockSpecified(int unlockNumber) const {
    return earlyUnlockData.IsSpecified(unlockNumber);
}

UnlockSystem::Item UnlockSystem::Page::GetEarlyUnlock(int unlockNumber, engine::RandomStream& random) const {
    if (!IsEarlyUnlockSpecified(unlockNumber)) return nullptr;
    Item candidate = earlyUnlockData.GetUnlock(unlockNumber, random);
    // FindIterator takes null, so an empty entry and a candidate from another page both end as
    // null. A caller cannot tell these from a number that was not specified.
    return FindIterator(candidate.get()) >= 0 ? candidate : nullptr;
}

// The starter check comes last because it needs the loaded list, and it overwrites the selection
// read just before. With an empty store, the starter is thus unlocked, selected and saved, and
// OnDataChanged is raised.
void UnlockSystem::Setup() {
    SetupRemoteConfigs();

    itemLookup.clear();
    for (const Page& page : pages)
        for (const Item& item : page.items)
            if (item) itemLookup.try_emplace(item->name, item);

    const std::string stored = PersistentData::Store().GetString(KEY_UNLOCK_LIST, "[]");
    // This check only decides on the warning; the list itself is read below, with "[]" as its
    // fallback.
    if (!IsReadableList(stored))
        engine::Log::Warning(
            fmt::format("{}: the stored unlock list is not a JSON list of names; it reads as "
                        "empty and the starter is unlocked again",
                        KEY_UNLOCK_LIST));
    unlockedItems.clear();
    // Going through AddUnlocked drops repeated names: a stored ["tug","tug"] becomes one entry.
    for (std::string& name : CorvoUtils::JsonWrap<std::string>::FromJson(stored, "[]"))
        AddUnlocked(std::move(name));

    // Taken as stored, even if no skin has that name; GetSelectedItem repairs it when the
    // selection is first asked for.
    selectedItem = PersistentData::Store().GetString(KEY_SELECTED_ITEM, "");

    if (starter && !IsItemUnlocked(starter->name)) FallBackToStarter();
    engine::Log::Info("GetStoredData: " + GetStoredData());
}

// The remote list replaces the first page's prices as a whole and is not merged. If it is shorter
// than the old one, the positions past its end have no price and read as -1.
void UnlockSystem::SetupRemoteConfigs() {
    const std::vector<int> prices = ObrikConfigAccess::GetCustomizeFirstPagePrices();
    if (!prices.empty() && !pages.empty()) pages.front().requirements_0 = prices;
}

// Every addition to the list comes through here, which keeps the names unique and in order of
// unlocking. Nothing is saved; that is left to the caller.
void UnlockSystem::AddUnlocked(std::string name) {
    if (!IsItemUnlocked(name)) unlockedItems.push_back(std::move(name));
}

void UnlockSystem::SetItemUnlocked(std::string_view name, bool emit) {
    AddUnlocked(std::string(name));
    SaveUnlockData();
    if (emit) OnDataChanged.Raise();
}

void UnlockSystem::SetItemSelected(std::string_view name, bool emit) {
    selectedItem = std::string(name);
    SaveSelectedData();
    if (emit) OnDataChanged.Raise();
}

void UnlockSystem::EmitUpdate() {
    OnDataChanged.Raise();
}

bool UnlockSystem::IsItemUnlocked(std::string_view name) const {
    return std::find(unlockedItems.begin(), unlockedItems.end(), name) != unlockedItems.end();
}

// The map's std::less<> comparator allows a search by string_view without building a string first.
UnlockSystem::Item UnlockSystem::GetItemByName(std::string_view name) const {
    const auto found = itemLookup.find(name);
    return found == itemLookup.end() ? nullptr : found->second;
}

// Both members are changed and saved before the single event, so a listener never sees the starter
// selected but still locked.
void UnlockSystem::FallBackToStarter() {
    if (!starter) return;
    AddUnlocked(starter->name);
    SaveUnlockData();
    selectedItem = starter->name;
    SaveSelectedData();
    OnDataChanged.Raise();
}

// Not const, because reading may repair: an unknown selection is replaced, saved and announced. A
// listener that calls this during that event finds a valid selection and does not start a second
// repair.
UnlockSystem::Item UnlockSystem::GetSelectedItem() {
    if (!itemLookup.contains(selectedItem)) {
        // The starter outside every page still stands in, so the boat is never left without a skin.
        if (starter && !itemLookup.contains(starter->name)) itemLookup.try_emplace(starter->name, starter);
        FallBackToStarter();
    }
    return GetItemByName(selectedItem);
}

// The pointers lead into `pages` and become invalid when that vector is refilled or grows, so they
// should not be kept.
std::vector<UnlockSystem::Page*> UnlockSystem::GetPagesByUnlockType(UNLOCK_TYPE type) {
    std::vector<Page*> found;
    for (Page& page : pages)
        if (page.unlockType == type) found.push_back(&page);
    return found;
}

UnlockSystem::Page* UnlockSystem::GetPageSpecific(UNLOCK_TYPE type, int order) {
    const std::vector<Page*> ofType = GetPagesByUnlockType(type);
    if (ofType.empty()) return nullptr;
    const int last = static_cast<int>(ofType.size()) - 1;
    // With two pages of the type, order 5 gives the second and -3 the first. The empty case has to
    // be gone by now, as clamp needs an upper bound that is not below the lower one.
    return ofType[static_cast<std::size_t>(std::clamp(order, 0, last))];
}

// Reads the store and not the members, so it shows what was really saved, including a selection
// that names no skin.
std::string UnlockSystem::GetStoredData() const {
    engine::Prefs& store = PersistentData::Store();
    return "[UnlockSystem]: { selected(" + store.GetString(KEY_SELECTED_ITEM, "") + "), unlocks(" +
           store.GetString(KEY_UNLOCK_LIST, "[]") + ")}";
}

// Gives one line without spaces. Bytes that are not valid UTF-8 become the replacement character;
// by default the writer would throw on them, and saving would fail.
std::string UnlockSystem::UnlockListText(const std::vector<std::string>& names) {
    // Written by the JSON writer, so a name with a quote or a backslash (SetItemUnlocked takes any name)
    // cannot break the list; plain names come out exactly as "[" + quoted names joined by "," + "]".
    return nlohmann::json(names).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes the whole list each time, so the stored text is replaced and never appended to.
void UnlockSystem::SaveUnlockData() const {
    PersistentData::Store().SetString(KEY_UNLOCK_LIST, UnlockListText(unlockedItems));
}

void UnlockSystem::SaveSelectedData() const {
    PersistentData::Store().SetString(KEY_SELECTED_ITEM, selectedItem);
}

} // namespace game
