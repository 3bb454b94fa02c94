#include "front/play_keys.h"

#include <string.h>

#include "core/state.h"
#include "front/play_loop.h"

namespace {

// Far more than a frame's worth: when it does fill, the oldest change takes
// effect at once, so the keys end as the player left them.
enum { KeyQueueSize = 256 };

struct KeyChange {
    SDLKey key;
    Uint8 down;
};

KeyChange keyQueue[KeyQueueSize];
int queueHead = 0;
int queueCount = 0;
Uint8 keyDown[SDLK_LAST];  // every key as the changes taken so far leave it

void DropOldest()
{
    queueHead = (queueHead + 1) % KeyQueueSize;
    --queueCount;
}

void TakeOldest()
{
    const KeyChange& c = keyQueue[queueHead];
    keyDown[c.key] = c.down;
    SetHeldKeys(keyDown);
    DropOldest();
}

}  // namespace

void QueueKeyChange(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return;
    SDLKey key = event.key.keysym.sym;
    if (key <= SDLK_UNKNOWN || key >= SDLK_LAST)
        return;
    if (queueCount == KeyQueueSize)
        TakeOldest();
    keyQueue[(queueHead + queueCount) % KeyQueueSize] = {key, (Uint8)(event.type == SDL_KEYDOWN)};
    ++queueCount;
}

void TakeKeysForTick()
{
    int changed[HeldKeyCount] = {};
    while (queueCount > 0) {
        int before[HeldKeyCount];
        memcpy(before, gameState.heldKeys, sizeof before);
        const KeyChange& c = keyQueue[queueHead];
        Uint8 was = keyDown[c.key];
        keyDown[c.key] = c.down;
        SetHeldKeys(keyDown);
        bool undoes = false;
        for (int k = 0; k < HeldKeyCount; ++k)
            undoes = undoes || (changed[k] && gameState.heldKeys[k] != before[k]);
        if (undoes) {
            // The tap's release waits for the next tick.
            keyDown[c.key] = was;
            SetHeldKeys(keyDown);
            return;
        }
        for (int k = 0; k < HeldKeyCount; ++k)
            changed[k] = changed[k] || gameState.heldKeys[k] != before[k];
        DropOldest();
    }
}

void TakeAllKeys()
{
    while (queueCount > 0)
        TakeOldest();
}

void ResetKeys(const Uint8* keyState, int keyCount)
{
    memset(keyDown, 0, sizeof keyDown);
    if (keyState && keyCount > 0)
        memcpy(keyDown, keyState, (size_t)(keyCount < SDLK_LAST ? keyCount : SDLK_LAST));
    queueHead = queueCount = 0;
    SetHeldKeys(keyDown);
}

bool KeyChangesQueued()
{
    return queueCount > 0;
}
