/*
 * Reads and writes the player's settings, name and records through one preference store, and
 * raises an event when sound, music or the name is saved. Reads and writes ask Store() each time,
 * so the pointer bound at that moment decides where a value lands. A toggle loads the state, saves
 * the opposite and returns it, so its event comes from the save. The last two functions serve the
 * LoadJsonData template.
 */
#include "game/services/PersistentData.h"

#include "engine/core/Log.h"

#include <regex>

namespace game {
namespace {

constexpr std::string_view FIRST_LAUNCH_KEY = "__FIRST__LAUNCH__";
constexpr std::string_view LOG_TAG = "<color=orange>[PersistentData] </color>";

engine::Prefs* boundStore = nullptr;

int Stored(bool on) {
    return on ? 1 : 0;
}

} // namespace

// Only the pointer changes: values written to the memory-only store before this call are not
// carried over.
void PersistentData::SetStore(engine::Prefs* store) {
    boundStore = store;
}

engine::Prefs& PersistentData::Store() {
    if (boundStore) return *boundStore;
    // Only tests and tools run without a bound store; keep them working, and say that nothing persists.
    static engine::Prefs memoryOnly;
    // Not reset by SetStore, so binding a store and unbinding it again gives no second warning.
    static bool warned = false;
    if (!warned) {
        warned = true;
        engine::Log::Warning(std::string(LOG_TAG) +
                             "no preference store is bound; values live in memory only");
    }
    return memoryOnly;
}

void PersistentData::LoadInitialStates() {
    engine::Prefs& store = Store();
    // A missing key reads as 1, which marks a first launch; the 0 written here makes later
    // launches skip the write.
    if (store.GetInt(FIRST_LAUNCH_KEY, 1) == 1) store.SetInt(FIRST_LAUNCH_KEY, 0);
    if (OnMusicStateChanged.HasSubscribers()) OnMusicStateChanged.Raise(LoadMusicState());
    if (OnSoundStateChanged.HasSubscribers()) OnSoundStateChanged.Raise(LoadSoundState());
}

// With no stored value, sound and haptic are on and music is off. A stored number other than 1
// reads as off.
bool PersistentData::LoadSoundState() {
    return Store().GetInt(DATA_SOUND, 1) == 1;
}
bool PersistentData::LoadMusicState() {
    return Store().GetInt(DATA_MUSIC, 0) == 1;
}
bool PersistentData::LoadHapticState() {
    return Store().GetInt(DATA_HAPTIC, 1) == 1;
}

// Stores before raising, so a subscriber that calls LoadSoundState already gets the new state.
void PersistentData::SaveSoundState(bool soundOn) {
    Store().SetInt(DATA_SOUND, Stored(soundOn));
    if (OnSoundStateChanged.HasSubscribers()) OnSoundStateChanged.Raise(soundOn);
}

void PersistentData::SaveMusicState(bool musicOn) {
    Store().SetInt(DATA_MUSIC, Stored(musicOn));
    if (OnMusicStateChanged.HasSubscribers()) OnMusicStateChanged.Raise(musicOn);
}

void PersistentData::SaveHapticState(bool hapticOn) {
    Store().SetInt(DATA_HAPTIC, Stored(hapticOn));
}

bool PersistentData::ToggleSoundState() {
    const bool soundOn = !LoadSoundState();
    SaveSoundState(soundOn);
    return soundOn;
}

bool PersistentData::ToggleMusicState() {
    const bool musicOn = !LoadMusicState();
    SaveMusicState(musicOn);
    return musicOn;
}

bool PersistentData::ToggleHapticState() {
    const bool hapticOn = !LoadHapticState();
    SaveHapticState(hapticOn);
    return hapticOn;
}

// An empty name loads the stored one and saves it again, so the event is raised then too.
// Whitespace is deleted, not replaced by one blank: "Al  ice" becomes "Alice".
void PersistentData::SavePlayerName(std::string_view n) {
    static const std::regex whitespace("\\s+");
    const std::string name =
        std::regex_replace(n.empty() ? LoadPlayerName() : std::string(n), whitespace, "");
    Store().SetString(DATA_PLAYER_NAME, name);
    if (OnNameChanged.HasSubscribers()) OnNameChanged.Raise(name);
}

std::string PersistentData::LoadPlayerName() {
    return Store().GetString(DATA_PLAYER_NAME, "");
}

void PersistentData::ClearStateChangedReferences() {
    OnSoundStateChanged.Clear();
    OnMusicStateChanged.Clear();
}

namespace {

std::string CopyText(const std::filesystem::path& copy) {
    return copy.empty() ? std::string("no copy is kept (the store has no file, or see above)")
                        : "a copy is kept in " + copy.string();
}

} // namespace

void PersistentData::KeepUnreadableRecord(std::string_view key, std::string_view text,
                                          std::string_view reason) {
    // The copy comes before the warning because the warning says where it was kept.
    const std::filesystem::path copy = Store().KeepDamagedCopy(key, text);
    engine::Log::Warning(std::string(LOG_TAG) + std::string(key) + ": the stored record is unreadable (" +
                         std::string(reason) + "); using an all-zero record until it is saved again; " +
                         CopyText(copy));
}

void PersistentData::KeepUnreadableFields(std::string_view key, std::string_view text,
                                          const std::vector<std::string>& fields) {
    // Joined with commas for one warning: the fields "a" and "b" give "a, b".
    std::string names;
    for (const std::string& field : fields)
        names += (names.empty() ? "" : ", ") + field;
    const std::filesystem::path copy = Store().KeepDamagedCopy(key, text);
    engine::Log::Warning(std::string(LOG_TAG) + std::string(key) + ": " + names +
                         ": cannot be read; zero until saved again, the other fields are kept; " +
                         CopyText(copy));
}

} // namespace game
