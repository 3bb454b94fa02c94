// The camera the board is drawn from during a game, shared by the play loop
// and the overlay screens that fly it around the board and hand it back.
#ifndef KV_FRONT_PLAY_CAMERA_H
#define KV_FRONT_PLAY_CAMERA_H

// Puts the GL camera where gameState's view angles and distance say.
void PlaceViewCamera();
// The view takes the player's camera again; the GL camera stays put until
// PlaceViewCamera, so a caller can skip it when nothing moved.
void ViewFollowsPlayer();
// The player's camera and the view both at the given angles and distance,
// and the GL camera placed there.
void SetPlayerCamera(float yaw, float pitch, float distance);

// Where a game starts looking from: steep enough that no wall hides the row
// behind it and close enough that the board still fills the screen. The F5
// to F8 presets stay as they are; F5 is the old, lower start.
extern const float DefaultCameraYaw, DefaultCameraPitch, DefaultCameraDistance;
void SetDefaultPlayerCamera();

#endif
