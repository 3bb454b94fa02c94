// Supervisor mode: debugging keys (screenshots, extra lives, level skip)
// enabled by giving the access code as the program's only argument.
#ifndef KV_FRONT_SUPERVISOR_H
#define KV_FRONT_SUPERVISOR_H

// 1 when argv holds exactly one argument whose first eight characters are the
// access code; characters after the eighth are ignored.
int IsSupervisorArgument(int argc, const char* const* argv);

#endif
