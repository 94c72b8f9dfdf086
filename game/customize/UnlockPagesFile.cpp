/*
 * Turns the unlock data's JSON into an UnlockSystem's pages and starter. Load reads the file and
 * hands its content to Parse, which checks the version, builds the pages one by one and then
 * settles the starter. Skin names are resolved through FindSkin against the list the caller passes
 * in, so the skins must be loaded first. Faults are reported through the DataReader and cost as
 * little as possible: an entry, a page, or the whole text when its root or version is wrong.
 */
#include "game/customize/UnlockPagesFile.h"

#include "engine/data/DataReader.h"
#include "game/boat/BoatVisualData.h"

#include <fmt/format.h>

namespace game {

namespace {

using engine::DataReader;
using Json = DataReader::Json;

// Exact, case-sensitive match; null entries are passed over and the first of two equal names wins.
// The result shares ownership of the loaded skin, so pages and starter refer to the same object.
UnlockSystem::Item FindSkin(const std::vector<UnlockSystem::Item>& skins, std::string_view name) {
    for (const UnlockSystem::Item& skin : skins)
        if (skin && skin->name == name) return skin;
    return nullptr;
}

// The skins a list of names gives, each name that is no skin reported and left out.
std::vector<UnlockSystem::Item> ReadItems(DataReader& reader, const Json& list, const std::string& path,
                                          const std::vector<UnlockSystem::Item>& skins) {
    std::vector<UnlockSystem::Item> items;
    const DataReader::Outcome outcome(reader, "the entry is left out");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = DataReader::Item(path, i);
        // The type is checked first because get<std::string> throws on a value that is not a
        // string.
        if (!list[i].is_string()) {
            reader.Error(at, "expected the name of a skin");
            continue;
        }
        UnlockSystem::Item skin = FindSkin(skins, list[i].get<std::string>());
        if (!skin) {
            reader.Error(at, fmt::format("no skin '{}' was loaded", list[i].get<std::string>()));
            continue;
        }
        items.push_back(std::move(skin));
    }
    return items;
}

// True when the key is absent, which leaves `out` as it was, or when every entry is good. False
// means the member is present but unusable, and the caller drops the page. One bad number rejects
// the whole list, unlike ReadItems, because prices are found by position: leaving out the middle
// of [250, "x", 500] would make 500 the second price.
bool ReadInts(DataReader& reader, const Json& page, const std::string& path, std::string_view key,
              std::vector<int>& out) {
    const Json* list = reader.Array(page, path, key);
    if (!list) return !page.contains(key);
    out.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& value = (*list)[i];
        // The upper limit keeps the later conversion to int in range. The integer test comes
        // first, so the comparisons see whole numbers only, and an unsigned value too large for
        // long long turns negative and is refused too.
        if (!value.is_number_integer() || value.get<long long>() < 0 ||
            value.get<long long>() > 1'000'000'000) {
            reader.Error(DataReader::Item(DataReader::Member(path, key), i),
                         "expected a whole number from 0");
            return false;
        }
        out.push_back(value.get<int>());
    }
    return true;
}

// The text is preset to "Blocked", the type of a page that names none. Spelling and case must
// match exactly, and `out` is untouched when the result is false.
bool ReadType(DataReader& reader, const Json& page, const std::string& path, UnlockSystem::UNLOCK_TYPE& out) {
    std::string text = "Blocked";
    if (!reader.String(page, path, "unlockType", text)) return false;
    if (text == "Blocked")
        out = UnlockSystem::UNLOCK_TYPE::Blocked;
    else if (text == "Coins")
        out = UnlockSystem::UNLOCK_TYPE::Coins;
    else if (text == "ComingSoon")
        out = UnlockSystem::UNLOCK_TYPE::ComingSoon;
    else {
        reader.Error(DataReader::Member(path, "unlockType"),
                     fmt::format("'{}' is not Blocked, Coins or ComingSoon", text));
        return false;
    }
    return true;
}

} // namespace

// The result says whether a starter was found, not whether the data was free of errors: pages may
// have been dropped and reported while it is still true.
bool UnlockPagesFile::Parse(std::string_view text, std::string_view shown,
                            const std::vector<UnlockSystem::Item>& skins, UnlockSystem& system) {
    DataReader reader{std::string(shown)};
    // Cleared before any check, so a rejected text does not leave the pages of an earlier load
    // behind.
    system.pages.clear();
    const std::optional<Json> root = reader.Parse(text);
    // The order matters: the version can be read only from a root that parsed and is an object.
    if (!root || !reader.IsObject(*root) || !reader.ExactVersion(*root, FORMAT_VERSION)) return false;
    reader.WarnUnknown(*root, "", {"version", "starter", "pages"});

    if (const Json* pages = reader.Array(*root, "", "pages", DataReader::Need::Required)) {
        for (std::size_t p = 0; p < pages->size(); ++p) {
            const std::string path = DataReader::Item("pages", p);
            const DataReader::Outcome outcome(reader, "the page is left out");
            const Json& entry = (*pages)[p];
            if (!reader.IsObject(entry, path)) continue;
            reader.WarnUnknown(
                entry, path,
                {"id", "unlockType", "items", "requirements_0", "requirements_1", "earlyUnlocks"});
            // Built as a local and appended only at the end of the loop body, so each `continue`
            // drops the page whole and never leaves a half-filled one in the system.
            UnlockSystem::Page page;
            if (!reader.String(entry, path, "id", page.id, DataReader::Need::Optional, true)) continue;
            if (!ReadType(reader, entry, path, page.unlockType)) continue;
            // A null result has two meanings, told apart by contains: without the member the page
            // simply has no items, while a member of the wrong type drops the page.
            if (const Json* items = reader.Array(entry, path, "items"))
                page.items = ReadItems(reader, *items, DataReader::Member(path, "items"), skins);
            else if (entry.contains("items"))
                continue;
            if (!ReadInts(reader, entry, path, "requirements_0", page.requirements_0)) continue;
            if (!ReadInts(reader, entry, path, "requirements_1", page.requirements_1)) continue;
            if (const Json* early = reader.Array(entry, path, "earlyUnlocks")) {
                const std::string earlyPath = DataReader::Member(path, "earlyUnlocks");
                for (std::size_t k = 0; k < early->size(); ++k) {
                    // An entry that is not a list is reported but still takes its place as an
                    // empty one. [5, ["duck"]] gives nothing for unlock number 0 and the duck for
                    // number 1.
                    UnlockSystem::EarlyUnlockData::ItemList list;
                    if ((*early)[k].is_array())
                        list.items = ReadItems(reader, (*early)[k], DataReader::Item(earlyPath, k), skins);
                    else
                        reader.Error(DataReader::Item(earlyPath, k), "expected a list of skin names");
                    // Kept even when empty: entries are indexed by unlock number.
                    page.earlyUnlockData.unlocks.push_back(std::move(list));
                }
            } else if (entry.contains("earlyUnlocks")) {
                continue;
            }
            system.pages.push_back(std::move(page));
        }
    }

    std::string starter;
    // The result is not needed here, because a starter that could not be read is caught by the
    // failed lookup below.
    reader.String(*root, "", "starter", starter, DataReader::Need::Required);
    system.starter = FindSkin(skins, starter);
    // The starter may be a skin that is on no page, as it is looked up among all loaded skins. The
    // fallback takes the first skin of the first page that has any, so empty pages are passed
    // over.
    if (!system.starter) {
        for (const UnlockSystem::Page& page : system.pages)
            if (!page.items.empty()) {
                system.starter = page.items.front();
                break;
            }
        // Reported after the fallback has run, so that the message can name the skin that stands
        // in.
        reader.Error("starter", fmt::format("no skin '{}' was loaded; the starter is {}", starter,
                                            system.starter ? system.starter->name : "none"));
    }
    return system.starter != nullptr;
}

// Serialises the parsed file again and lets Parse read that text, so files and in-memory texts
// pass through the same checks.
bool UnlockPagesFile::Load(const std::filesystem::path& file, std::string_view shown,
                           const std::vector<UnlockSystem::Item>& skins, UnlockSystem& system) {
    DataReader reader{std::string(shown)};
    const std::optional<Json> root = reader.ReadFile(file);
    if (!root) {
        // Parse is not reached on this path, so both results are reset here.
        system.pages.clear();
        system.starter = nullptr;
        return false;
    }
    return Parse(root->dump(), shown, skins, system);
}

} // namespace game
