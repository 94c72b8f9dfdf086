// The game reaching into the test helpers: must not compile.
#include "tests/support/TempDir.h"
