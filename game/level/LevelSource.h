// Where a level came from: the data file it was loaded from, as a path below the data folder
// ("levels/main_03.json"). It sits on the root of every level built from a file, so the bot, the level
// checker and log lines can name the level being played whichever list entry the level order picked. Hooks:
// none. Peers: LevelFile adds it; AutoplayBot and the level checker read it.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

class LevelSource : public engine::Component {
public:
    std::string file;
};

} // namespace game
