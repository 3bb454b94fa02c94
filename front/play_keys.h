// The held keys of play, tick by tick. SDL tells key presses and releases in
// order but not when they happened: the play frame queues them as they come,
// and each tick of the frame takes the next ones. A key pressed and released
// within one frame thus still holds for a tick, and a frame that runs several
// ticks spreads its key changes over them in their order.
#ifndef KV_FRONT_PLAY_KEYS_H
#define KV_FRONT_PLAY_KEYS_H

#include <SDL.h>

// Queues a key press or release; other events are not key changes.
void QueueKeyChange(const SDL_Event& event);
// Sets gameState.heldKeys for the next tick: the queued changes in order, up
// to the first that would undo a held key this tick has already changed.
void TakeKeysForTick();
// Every queued change at once, for a frame that runs no tick.
void TakeAllKeys();
// Starts again from a key state array indexed by SDLKey (SDL's own), with
// nothing queued: keys released while another screen had the events do
// not stay held.
void ResetKeys(const Uint8* keyState, int keyCount);
// Key changes are waiting for a tick.
bool KeyChangesQueued();

#endif
