// Stand-ins for subsystems that have not landed yet: each does the least that
// keeps start-up, the main loop and shutdown running. Remove one in the same
// commit that adds the real function.
#include "app/pending.h"

#include <SDL.h>
#include <GL/gl.h>

#include "app/state.h"


