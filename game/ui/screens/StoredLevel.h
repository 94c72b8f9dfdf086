// The stored level index the screens read (how many levels the player has finished): the level controller's
// record when the scene has one, which is the same record it stores after every change, else the record in
// the preference store, so a screen shown before the level controller exists reads the same number.
// Peers: StaticHelper::levelController, PersistentData ("LEVEL_DATA").
#pragma once

namespace game {

class StoredLevel {
public:
    StoredLevel() = delete;

    static int Index();
};

} // namespace game
