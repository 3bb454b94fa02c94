// One frame of the board during play and behind the in-game messages. The
// caller has placed the camera (PlaceCamera) and, when the background is on,
// queued the background sphere; it swaps the buffers afterwards.
#ifndef KV_RENDER_SCENE_H
#define KV_RENDER_SCENE_H

#include "core/play_state.h"

// Draws the tilted board, the reflection in ice (gameState.reflections), the
// shadows, doors, marbles and bonuses, then the head-up display when `hud`
// is set. Advances the marbles' rolling from their last move.
void DrawLevelScene(PlayState& play, bool hud);

// Has the next DrawLevelScene draw the background sphere (turned by factor x
// speed, see DrawBackgroundSphere) behind the board, where the board leaves
// the screen uncovered, instead of clearing the colour.
void QueueSceneBackdrop(float factor, float speed);

// A level marble of `colour` at scene position (x, y, z), for the overlay
// screens; needs the board lists and the theme.
void DrawMarbleAt(float x, float y, float z, int colour);

// Turns the marble's orientation by its last move and writes its model
// matrix (rotation and scene position) into its render cache.
void UpdateMarbleMatrix(Ball& ball, float boardSize, float cellSize);

#endif
