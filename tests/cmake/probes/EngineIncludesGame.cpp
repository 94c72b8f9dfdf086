// An engine library reaching up into the game: must not compile.
#include "game/core/Singleton.h"
