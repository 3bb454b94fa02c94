/*
 * Keeps two camera triples in gameState, the player's camera and the view actually drawn from.
 * SetPlayerCamera writes the player's triple, copies it into the view, then places the GL camera;
 * that order matters because PlaceViewCamera reads only the view fields.
 */
#include "front/play_camera.h"

#include "core/state.h"
#include "render/theme.h"

void PlaceViewCamera()
{
    PlaceCamera(gameState.viewYaw, gameState.viewPitch, gameState.viewDistance);
}

void ViewFollowsPlayer()
{
    gameState.viewYaw = gameState.cameraYaw;
    gameState.viewPitch = gameState.cameraPitch;
    gameState.viewDistance = gameState.cameraDistance;
}

void SetPlayerCamera(float yaw, float pitch, float distance)
{
    gameState.cameraYaw = yaw;
    gameState.cameraPitch = pitch;
    gameState.cameraDistance = distance;
    ViewFollowsPlayer();
    PlaceViewCamera();
}

const float DefaultCameraYaw = 0.0f;
const float DefaultCameraPitch = -66.0f;
const float DefaultCameraDistance = 1.42f;

void SetDefaultPlayerCamera()
{
    SetPlayerCamera(DefaultCameraYaw, DefaultCameraPitch, DefaultCameraDistance);
}
