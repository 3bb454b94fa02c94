/*
 * Builds triangle meshes in memory and moves them to and from the .3d byte layout. AddVertex grows
 * positions and texCoords in step, so the vertex count taken from positions also indexes
 * texCoords, and Append shifts the appended mesh's indices past the existing vertices. WriteMesh3D
 * emits the counts, then all positions, all texture coordinates and all indices as little-endian
 * 32-bit words. ReadMesh3D loads the whole file, accepts it only when its length is exactly 8 + 20
 * per vertex + 12 per triangle, and rejects any index that names a missing vertex.
 */
#include "tools/artkit/mesh3d.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

int Mesh3D::AddVertex(float x, float y, float z, float u, float v)
{
    positions.insert(positions.end(), {x, y, z});
    texCoords.insert(texCoords.end(), {u, v});
    // The new vertex's index is returned for AddTriangle; on an empty mesh it is 0.
    return VertexCount() - 1;
}

void Mesh3D::AddTriangle(int a, int b, int c) { triangles.insert(triangles.end(), {a, b, c}); }

void Mesh3D::Append(const Mesh3D& other)
{
    // Taken before the copy, so appending a three-vertex mesh to one with four vertices turns its
    // triangle {0, 1, 2} into {4, 5, 6}.
    int base = VertexCount();
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    texCoords.insert(texCoords.end(), other.texCoords.begin(), other.texCoords.end());
    for (int index : other.triangles)
        triangles.push_back(base + index);
}

// Lowest byte first, so the file is little-endian whatever the host's byte order.
static void PutLE32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((unsigned char)(v >> (8 * i)));
}

static void PutFloat(std::vector<unsigned char>& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutLE32(out, bits);
}

bool WriteMesh3D(const std::string& path, const Mesh3D& mesh)
{
    std::vector<unsigned char> bytes;
    PutLE32(bytes, (uint32_t)mesh.VertexCount());
    PutLE32(bytes, (uint32_t)mesh.TriangleCount());
    // Positions are written as one block ahead of all texture coordinates, not interleaved per
    // vertex; ReadMesh3D splits the floats by that order.
    for (float f : mesh.positions)
        PutFloat(bytes, f);
    for (float f : mesh.texCoords)
        PutFloat(bytes, f);
    for (int i : mesh.triangles)
        PutLE32(bytes, (uint32_t)i);

    // A failed directory creation is not reported itself; fopen then fails and the function
    // returns false.
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose can fail while flushing buffered bytes, so its result counts as well as fwrite's.
    return fclose(f) == 0 && ok;
}

static uint32_t GetLE32(const unsigned char* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

bool ReadMesh3D(const std::string& path, Mesh3D& mesh, std::string& error)
{
    // Each failure path returns with the mesh empty.
    mesh = Mesh3D();
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);

    if (bytes.size() < 8) {
        error = "shorter than its two counts";
        return false;
    }
    uint64_t vertexCount = GetLE32(&bytes[0]);
    uint64_t triangleCount = GetLE32(&bytes[4]);
    // Each vertex takes 5 floats of 4 bytes and each triangle 3 indices of 4 bytes: 3 vertices and
    // 1 triangle need 8 + 60 + 12 = 80 bytes. Computed in 64 bits, so large counts cannot wrap.
    uint64_t expected = 8 + 20 * vertexCount + 12 * triangleCount;
    if (vertexCount > 0x7FFFFFF || triangleCount > 0x7FFFFFF || expected != bytes.size()) {
        error = "counts do not match the file length";
        return false;
    }
    const unsigned char* p = &bytes[8];
    // The first vertexCount x 3 floats are positions and the remaining vertexCount x 2 are texture
    // coordinates.
    for (uint64_t i = 0; i < vertexCount * 5; i++, p += 4) {
        uint32_t bits = GetLE32(p);
        float value;
        std::memcpy(&value, &bits, 4);
        (i < vertexCount * 3 ? mesh.positions : mesh.texCoords).push_back(value);
    }
    for (uint64_t i = 0; i < triangleCount * 3; i++, p += 4) {
        uint32_t index = GetLE32(p);
        // The count cap above keeps any accepted index within int range for the cast below.
        if (index >= vertexCount) {
            error = "triangle index beyond the vertices";
            mesh = Mesh3D();
            return false;
        }
        mesh.triangles.push_back((int)index);
    }
    return true;
}
