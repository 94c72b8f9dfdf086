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

    // The record stored under `key`; the all-zero record when the key is missing. A stored text that is not
    // a readable record also gives the all-zero record, with one warning naming the key.
    template <typename T> static T LoadJsonData(std::string_view key);
    template <typename T> static void SaveJsonData(const T& obj, std::string_view key);

    // Drops every subscriber of the sound and music events (not of OnNameChanged).
    static void ClearStateChangedReferences();

    static inline engine::Event<bool> OnSoundStateChanged;
    static inline engine::Event<bool> OnMusicStateChanged;
    static inline engine::Event<const std::string&> OnNameChanged;

private:
    static void WarnUnreadableRecord(std::string_view key, std::string_view reason);
};

template <typename T> T PersistentData::LoadJsonData(std::string_view key) {
    const std::string text = Store().GetString(key, "{}");
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        WarnUnreadableRecord(key, "not valid JSON");
        return T{};
    }
    if (!json.is_object()) {
        WarnUnreadableRecord(key, "not a JSON object");
        return T{};
    }
    try {
        return json.template get<T>();
    } catch (const std::exception& error) {
        WarnUnreadableRecord(key, error.what());
        return T{};
    }
}

template <typename T> void PersistentData::SaveJsonData(const T& obj, std::string_view key) {
    const nlohmann::ordered_json json = obj;
    Store().SetString(key, json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace game
