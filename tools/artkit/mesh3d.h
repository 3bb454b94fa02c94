// The game's .3d triangle-mesh file: two little-endian 32-bit counts, then
// the positions (3 floats per vertex), the texture coordinates (2 floats per
// vertex, v with its origin at the bottom) and the triangles (3 indices).
#ifndef KV_TOOLS_MESH3D_H
#define KV_TOOLS_MESH3D_H

#include <string>
#include <vector>

struct Mesh3D {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> texCoords;  // u, v per vertex, as stored in the file
    std::vector<int> triangles;    // three vertex indices per triangle

    int VertexCount() const { return (int)(positions.size() / 3); }
    int TriangleCount() const { return (int)(triangles.size() / 3); }
    int AddVertex(float x, float y, float z, float u, float v);
    void AddTriangle(int a, int b, int c);
    // Appends another mesh, shifting its indices.
    void Append(const Mesh3D& other);
};

bool WriteMesh3D(const std::string& path, const Mesh3D& mesh);
// Reads a .3d file, refusing one whose counts do not match its length or
// whose indices fall outside its vertices. `error` says why on failure.
bool ReadMesh3D(const std::string& path, Mesh3D& mesh, std::string& error);

#endif
