// Mesh files without GL: the OBJ text subset read and merged into shared vertices, and the ".qrk" binary layout.
// Quark::loadObj, Quark::convertObj and Quark::loadQrk (quarkmesh.cpp) upload what these functions produce.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Floats per vertex record: position x, y, z, w, normal x, y, z, texture coordinate u, v.
constexpr int meshVertexFloats = 9;

// The one error type of the OBJ and ".qrk" readers. `line` is the OBJ line (1-based) it concerns, 0 for none.
class MeshFileError : public std::runtime_error {
public:
    MeshFileError(int line, const std::string& what) : std::runtime_error(what), line(line) {}
    int line;
};

// One face corner: 1-based indices into the file's positions, texture coordinates and normals.
struct ObjCorner {
    int position;
    int texture;
    int normal;
};

struct ObjFace {
    ObjCorner corners[3];
    int line;  // where the face stands in the file, for messages about its indices
};

// The lists of an OBJ file in file order, before the corners are resolved.
struct ObjLists {
    std::vector<float> positions;           // 4 floats each, w = 1
    std::vector<float> textureCoordinates;  // 2 floats each
    std::vector<float> normals;             // 3 floats each
    std::vector<ObjFace> faces;
};

// A merged mesh: distinct vertex records and three indices per face, in the faces' corner order.
struct ObjMesh {
    std::vector<float> vertices;    // meshVertexFloats per vertex
    std::vector<uint32_t> indices;  // 3 per face
    size_t vertexCount() const { return vertices.size() / meshVertexFloats; }
};

// What one vertex attribute can be in GL 3.3: 1 to 4 floats, at one of the 16 locations every context offers.
constexpr unsigned maxAttributeComponents = 4;
constexpr unsigned attributeLocations = 16;

// One entry of a ".qrk" attribute table.
struct QrkAttribute {
    uint8_t components;
    uint8_t location;
};

// The contents of a ".qrk" file: n vertices of `stride()` floats laid out by the attribute table, then triangles.
struct QrkFile {
    uint32_t vertexCount = 0;
    std::vector<QrkAttribute> attributes;
    std::vector<float> vertexData;  // vertexCount * stride() floats
    std::vector<uint32_t> indices;  // 3 per triangle
    size_t stride() const;
};

// A face-corner field: the empty text gives 1, any other is read as by std::stoi in base 10 ("12abc" is 12).
// Throws MeshFileError (line 0) for a text that is no number or lies outside int.
int parseFaceIndex(std::string text);

// Files every classified line of an OBJ text into its list. Throws MeshFileError naming the line.
ObjLists parseObjText(std::string_view text);

// Resolves every corner and merges equal vertex records (all nine floats equal, 0 equal to -0, a NaN equal to
// nothing; the first equal record wins) in expected constant time per corner. Throws MeshFileError for a position
// index past the positions; a texture or normal index past its list takes the default (0, 0) or (0, 0, -1).
ObjMesh mergeCorners(const ObjLists& lists);

// Reads an OBJ file as Quark::loadObj and Quark::convertObj do, with their console lines: "Loading object     ",
// "Optimizing indices ", and on bad input one "ERROR! ..." line naming the file, line and fault (then false).
// A file that is missing, a folder or cannot be read is refused with that one "ERROR! ..." line alone.
// `mesh` is changed only when the file is read.
bool readObjFile(const std::string& path, ObjMesh& mesh);

// The ".qrk" contents of a merged OBJ mesh: attribute table (4, 0), (3, 2), (2, 1).
QrkFile qrkFromObj(const ObjMesh& mesh);

// The file image, big-endian throughout: 5 + 2A + 4nS + 4 + 12t bytes.
std::vector<unsigned char> encodeQrk(const QrkFile& file);

// Decodes a file image. Throws MeshFileError (line 0) when the bytes end before the counts and table say, when an
// attribute has no components or more than 4, or a location of 16 or more, or when an index names no vertex.
// Bytes after the last index are ignored.
QrkFile decodeQrk(const std::vector<unsigned char>& bytes);

// Reads and decodes a ".qrk" file; on a missing or bad file prints one "ERROR! ..." line and returns false.
bool readQrkFile(const std::string& path, QrkFile& file);

// The output path of a conversion: the last four characters replaced by ".qrk". Needs at least four characters.
std::string qrkPathFor(const std::string& objPath);

// Quark::convertObj without the quark: reads and merges the OBJ file, prints one line per index position,
// writes the ".qrk" file beside it; true when the file was written whole. A path shorter than four characters, an
// output path naming the input file itself, or a refused OBJ file writes nothing (one "ERROR! ..." line); a failed
// write leaves the ".qrk" file there was (writeBinaryFile).
bool convertObjFile(const std::string& path);

// Debugging print: "{Size: <count>, v0, v1, ...}" as one line.
void printFloats(const float* values, int count);
