// A benchmark reaching into a test folder's own helpers (not the shared support library): must not compile.
#include "tests/engine/ui/UIWorld.h"
