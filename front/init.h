// Start-up, the main loop and shutdown.
#ifndef KV_FRONT_INIT_H
#define KV_FRONT_INIT_H

// Brings every subsystem up in order, then runs the main loop. 1 after the
// loop ended normally, 0 when a step failed (its message is printed; the loop
// never ran). Either way the caller runs AppShutdown.
int AppInit();

// Runs frames until quit has been requested and the fade-out has run down.
void MainLoop();

// Releases everything AppInit set up. Tolerates a start-up that stopped at
// any step, and a second call.
void AppShutdown();

#endif
