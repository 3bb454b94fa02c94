/*
 * Quaternion helpers that turn the marbles' rolling into matrices. QuatFromEuler builds a step
 * rotation, QuatMultiply composes it onto the stored spin, QuatNormalize keeps the result at unit
 * length, and QuatToMatrix expands it into the 4 x 4 matrix that the scene code fills with a
 * position.
 */
#include "render/quat.h"

#include <math.h>

Quat QuatFromEuler(float rx, float ry, float rz)
{
    // Degrees times pi / 360 gives the half-angle in radians that the sin and cos products need;
    // for example 180 degrees gives pi / 2.
    const double a = rx * M_PI / 360.0, b = ry * M_PI / 360.0, c = rz * M_PI / 360.0;
    const double sa = sin(a), ca = cos(a), sb = sin(b), cb = cos(b), sc = sin(c), cc = cos(c);
    Quat q;
    q.x = (float)(sa * cb * cc - ca * sb * sc);
    q.y = (float)(ca * sb * cc + sa * cb * sc);
    q.z = (float)(ca * cb * sc - sa * sb * cc);
    q.w = (float)(ca * cb * cc + sa * sb * sc);
    return QuatNormalize(q);
}

Quat QuatMultiply(const Quat& a, const Quat& b)
{
    Quat q;
    q.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    q.y = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
    q.z = a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x;
    q.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    return q;
}

// A marble whose state was never set up (or was corrupted into NaN) would
// otherwise vanish for good: every later product stays zero or NaN.
Quat QuatNormalize(const Quat& q)
{
    const float length = sqrtf(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A NaN length fails the comparison, so NaN, zero and infinite quaternions all become the
    // identity. (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
    if (!(length > 1e-12f) || !isfinite(length))
        return {0, 0, 0, 1};
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

void QuatToMatrix(const Quat& q, float m[16])
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m[0] = 1 - 2 * (y * y + z * z);
    m[1] = 2 * (x * y - z * w);
    m[2] = 2 * (x * z + y * w);
    m[3] = 0;
    m[4] = 2 * (x * y + z * w);
    m[5] = 1 - 2 * (x * x + z * z);
    m[6] = 2 * (y * z - x * w);
    m[7] = 0;
    m[8] = 2 * (x * z - y * w);
    m[9] = 2 * (y * z + x * w);
    m[10] = 1 - 2 * (x * x + y * y);
    m[11] = 0;
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
}
