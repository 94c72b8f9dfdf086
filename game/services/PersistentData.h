// The game's settings and saved records in the preference store, and the events that announce the sound
// and music settings. Static: the application binds the store once at start-up with SetStore (until then a
// memory-only store stands in, with one warning). Records are plain structs declared with GAME_JSON_RECORD
// and stored whole as compact JSON text under their owner's key. Booleans are stored as 1 and 0.
// Peers: the start-up component (Runner) calls LoadInitialStates; the settings panel calls the sound and
// haptic toggles.
#pragma once

#include "engine/core/Event.h"
#include "engine/platform/Prefs.h"
#include "game/services/JsonRecord.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PersistentData {
public:
    static constexpr std::string_view DATA_SOUND = "SOUND";
    static constexpr std::string_view DATA_MUSIC = "MUSIC";
    static constexpr std::string_view DATA_HAPTIC = "HAPTIC";
    static constexpr std::string_view DATA_PLAYER_NAME = "PLAYER_NAME";

    PersistentData() = delete;

    // The store must outlive every use; nullptr unbinds it.
    static void SetStore(engine::Prefs* store);
    // The bound store, or the memory-only one (with one warning) while none is bound; every read and write
    // above goes through it.
    static engine::Prefs& Store();

    // Clears the first-launch marker, then announces music and then sound to whoever listens.
    static void LoadInitialStates();

    static bool LoadSoundState();
    static bool LoadMusicState();
    static bool LoadHapticState();
    static void SaveSoundState(bool soundOn);
    static void SaveMusicState(bool musicOn);
    static void SaveHapticState(bool hapticOn);
    static bool ToggleSoundState();
    static bool ToggleMusicState();
    static bool ToggleHapticState();

    // An empty name keeps the stored one; whitespace is removed either way.
    static void SavePlayerName(std::string_view n);
    static std::string LoadPlayerName();

    // The record stored under `key`; the all-zero record when the key is missing. A stored value that is not
    // a record (a number, a text that is not a JSON object) gives the all-zero record; a record with
    // members that cannot be read keeps the fields it can and leaves those at zero. Either way one warning
    // names the key (and the fields), and the stored text is kept in a copy beside the store before the
    // next save replaces it.
    template <typename T> static T LoadJsonData(std::string_view key);
    template <typename T> static void SaveJsonData(const T& obj, std::string_view key);

    // Drops every subscriber of the sound and music events (not of OnNameChanged).
    static void ClearStateChangedReferences();

    static inline engine::Event<bool> OnSoundStateChanged;
    static inline engine::Event<bool> OnMusicStateChanged;
    static inline engine::Event<const std::string&> OnNameChanged;

private:
    static void KeepUnreadableRecord(std::string_view key, std::string_view text, std::string_view reason);
    static void KeepUnreadableFields(std::string_view key, std::string_view text,
                                     const std::vector<std::string>& fields);
};

template <typename T> T PersistentData::LoadJsonData(std::string_view key) {
    engine::Prefs& store = Store();
    if (!store.HasKey(key)) return T{};
    if (!store.HoldsString(key)) {
        KeepUnreadableRecord(key, std::to_string(store.GetInt(key)), "stored as a number, not a record");
        return T{};
    }
    const std::string text = store.GetString(key, "{}");
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        KeepUnreadableRecord(key, text, "not valid JSON");
        return T{};
    }
    if (!json.is_object()) {
        KeepUnreadableRecord(key, text, "not a JSON object");
        return T{};
    }
    T record{};
    std::vector<std::string> unread;
    ReadJsonRecord(json, record, unread);
    if (!unread.empty()) KeepUnreadableFields(key, text, unread);
    return record;
}

template <typename T> void PersistentData::SaveJsonData(const T& obj, std::string_view key) {
    const nlohmann::ordered_json json = obj;
    Store().SetString(key, json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace game
