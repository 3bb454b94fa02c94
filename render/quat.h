// Unit quaternions for the rolling of the marbles: (x, y, z) the vector
// part, w the scalar part.
#ifndef KV_RENDER_QUAT_H
#define KV_RENDER_QUAT_H

struct Quat {
    float x, y, z, w;
};

// Rotation by rx, ry, rz degrees about x, y and z, normalised.
Quat QuatFromEuler(float rx, float ry, float rz);
// The Hamilton product a b.
Quat QuatMultiply(const Quat& a, const Quat& b);
// Unit length; a zero quaternion becomes the identity (0, 0, 0, 1).
Quat QuatNormalize(const Quat& q);
// The rotation as a column-major 4 x 4 matrix in the game's transposed
// layout, with no translation (m[12..14] = 0, m[15] = 1).
void QuatToMatrix(const Quat& q, float m[16]);

#endif
