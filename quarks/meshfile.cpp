// Mesh files without GL: the OBJ subset ("v ", "vt ", "vn ", "f " lines), the corner merge and the ".qrk" layout.
// Every fault in a file is thrown as MeshFileError and turned into one console line (logLine) by the read functions.
#include "meshfile.h"

#include "fileio.h"
#include "logline.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

// The pieces of `text` between delimiters, as std::getline reads them from a string stream: consecutive
// delimiters give empty pieces, a delimiter at the very end gives no empty last piece, "" gives none.
void splitPieces(std::string_view text, char delimiter, std::vector<std::string_view>& pieces) {
    // The caller's vector is cleared and refilled, so one vector can serve every line. With a
    // space delimiter, "a  b" gives "a", "", "b", while "a b " gives only "a" and "b".
    pieces.clear();
    size_t start = 0;
    // A delimiter at the very end moves start to text.size(), so the loop ends without pushing an
    // empty last piece.
    while (start < text.size()) {
        const size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// A piece of the input for a message: in double quotes, control bytes escaped so the message stays one line,
// long pieces cut short.
std::string quoted(std::string_view text) {
    // A 50-byte piece shows its first 40 input bytes followed by "...". Each control byte among
    // them counts once but becomes four output characters.
    constexpr size_t longest = 40;
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < longest; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A tab, byte 9, becomes \x09, so a message never holds a raw tab or line break.
        if (c < 0x20 || c == 0x7F) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > longest)
        out += "...";
    out += '"';
    return out;
}

// Number reading as std::stod and std::stoi do it (leading blanks skipped, text after the number ignored),
// with the fault as text instead of an exception. `buffer` gives the C functions a terminated copy.
const char* readDouble(std::string_view field, std::string& buffer, double& value) {
    // strtod and strtol need a terminated string, which a string_view does not promise. The
    // caller's buffer is overwritten on each call.
    buffer.assign(field);
    const char* start = buffer.c_str();
    char* end = nullptr;
    // errno is cleared first because strtod sets it only on a fault, so a value left over from an
    // earlier call would be read as ERANGE.
    errno = 0;
    value = std::strtod(start, &end);
    // No characters were consumed, as with "abc" or an empty field. "1.5x" is accepted as 1.5.
    if (end == start)
        return "is not a number";
    // A value too large for a double, such as 1e400, reports ERANGE.
    if (errno == ERANGE)
        return "is out of range";
    return nullptr;
}

const char* readInt(std::string_view field, std::string& buffer, int& value) {
    buffer.assign(field);
    const char* start = buffer.c_str();
    char* end = nullptr;
    errno = 0;
    // The range test below covers both widths of long: where long is wider than int, "3000000000"
    // parses but fails the INT_MAX test; where it is as wide, strtol reports ERANGE.
    const long number = std::strtol(start, &end, 10);
    if (end == start)
        return "is not a number";
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return "is out of range";
    value = static_cast<int>(number);
    return nullptr;
}

// The face-corner field rule: empty gives 1, anything else as by std::stoi.
const char* readFaceIndex(std::string_view field, std::string& buffer, int& value) {
    // Only the position and texture fields can reach here empty, because readCorner refuses an
    // empty normal field first. So "//3" reads as (1, 1, 3).
    if (field.empty()) {
        value = 1;
        return nullptr;
    }
    return readInt(field, buffer, value);
}

// The statements of the subset, each with what its line holds and how many numbers it needs.
enum class Statement { none, normal, textureCoordinate, position, face };

// The first of "vn ", "vt ", "v ", "f " that occurs anywhere in the line, tested in this order.
Statement classify(std::string_view line) {
    // The search covers the whole line, not just its start, so a line such as "# v 1" is
    // classified as a position. The order decides lines that hold several keywords; for example,
    // one holding both "vt " and "f " is read as a texture coordinate.
    if (line.find("vn ") != std::string_view::npos)
        return Statement::normal;
    if (line.find("vt ") != std::string_view::npos)
        return Statement::textureCoordinate;
    if (line.find("v ") != std::string_view::npos)
        return Statement::position;
    if (line.find("f ") != std::string_view::npos)
        return Statement::face;
    return Statement::none;
}

// Fills `out` with the numbers of fields 1 to count of a "v ", "vt " or "vn " line.
void readNumbers(const std::vector<std::string_view>& tokens, int count, const char* statement, int line,
                 std::string& buffer, float* out) {
    // tokens[0] is the keyword, so the fields are the tokens after it. The split is on single
    // spaces, so "v  1 2 3" gives an empty field 1, which readDouble reports as not a number.
    const int fields = static_cast<int>(tokens.size()) - 1;
    if (fields < count)
        throw MeshFileError(line, std::string(statement) + " needs " + std::to_string(count) + " numbers, the line has " +
                                      std::to_string(fields < 0 ? 0 : fields));
    for (int i = 0; i < count; ++i) {
        double value = 0;
        // Fields after the first count are never read. In "v 1 2 3 9" the 9 is dropped, and
        // parseObjText sets w to 1.
        if (const char* fault = readDouble(tokens[i + 1], buffer, value))
            throw MeshFileError(line, std::string(statement) + " field " + std::to_string(i + 1) + " " +
                                          quoted(tokens[i + 1]) + " " + fault);
        out[i] = static_cast<float>(value);
    }
}

// One corner "p/t/n": all three fields present, the last not empty, each index at least 1. A position index past
// the positions is found only when the whole file is read (faces may refer to later lines).
ObjCorner readCorner(std::string_view corner, int line, std::vector<std::string_view>& fields, std::string& buffer) {
    // The caller's fields vector is reused for every corner of the file.
    splitPieces(corner, '/', fields);
    // The normal index is the third field, whatever follows it: "1/1//", "1///" and "1////1" leave it empty.
    if (fields.size() < 3 || fields[2].empty()) {
        const bool twoSlashes = std::count(corner.begin(), corner.end(), '/') >= 2;
        throw MeshFileError(line, "corner " + quoted(corner) +
                                      (twoSlashes ? " has an empty normal index" : " needs two slashes (p/t/n)"));
    }
    static const char* const names[3] = {"position", "texture", "normal"};
    int values[3] = {0, 0, 0};
    // Each field is both parsed and range-checked before the next one, so the message names the
    // first bad field from left to right.
    for (int i = 0; i < 3; ++i) {
        if (const char* fault = readFaceIndex(fields[i], buffer, values[i]))
            throw MeshFileError(line, "corner " + quoted(corner) + ": " + names[i] + " index " + quoted(fields[i]) +
                                          " " + fault);
        // Negative indices such as -1, which count back from the end of a list, are refused here
        // rather than resolved.
        if (values[i] < 1)
            throw MeshFileError(line, "corner " + quoted(corner) + ": " + names[i] + " index " +
                                          std::to_string(values[i]) + " is below 1");
    }
    return ObjCorner{values[0], values[1], values[2]};
}

// Equal vertex records share one vertex; a hash index beside the list finds the first equal record without a
// linear search. Hashing maps -0 to 0 so that the two zeros, which compare equal, land in one bucket; records
// holding a NaN equal nothing and so are never entered.
class VertexIndex {
public:
    // The capacity is the smallest power of two, at least 16, that is at least twice mostVertices.
    // For example, 100 corners give 256 slots. Each findOrAdd call enters at most one record, so
    // with mostVertices at least the number of calls the table stays at most half full and every
    // probe meets an empty slot.
    explicit VertexIndex(size_t mostVertices) {
        size_t capacity = 16;
        while (capacity < 2 * mostVertices)
            capacity *= 2;
        slots.assign(capacity, 0);
        mask = capacity - 1;
    }

    // next is the vertex number the record receives if it is appended.
    uint32_t findOrAdd(const float* record, std::vector<float>& vertices) {
        const uint32_t next = static_cast<uint32_t>(vertices.size() / meshVertexFloats);
        bool hasNan = false;
        for (int i = 0; i < meshVertexFloats; ++i)
            hasNan = hasNan || std::isnan(record[i]);
        // A record holding a NaN is appended without entering the table, so every such corner gets
        // a vertex of its own.
        if (!hasNan) {
            size_t slot = hash(record) & mask;
            // This is linear probing: an empty slot ends the search, so the first equal record
            // entered wins.
            while (slots[slot] != 0) {
                const uint32_t candidate = slots[slot] - 1;
                if (equal(&vertices[size_t(candidate) * meshVertexFloats], record))
                    return candidate;
                slot = (slot + 1) & mask;
            }
            // Numbers are stored plus one because 0 marks an empty slot; vertex 0 is stored as 1.
            slots[slot] = next + 1;
        }
        vertices.insert(vertices.end(), record, record + meshVertexFloats);
        return next;
    }

private:
    static uint64_t hash(const float* record) {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < meshVertexFloats; ++i) {
            // -0.0f == 0.0f is true, so -0 is replaced by +0 and both zeros hash from the same
            // bits.
            const float value = record[i] == 0.0f ? 0.0f : record[i];
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            h = (h ^ bits) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        return h;
    }

    static bool equal(const float* a, const float* b) {
        // The comparison is written as !(a == b) so that a NaN would count as unequal. Records in
        // the table never hold one anyway.
        for (int i = 0; i < meshVertexFloats; ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }

    std::vector<uint32_t> slots;  // vertex number + 1, 0 for an empty slot; at most half full
    size_t mask = 0;              // slots.size() - 1, a power of two minus one
};

void put8(std::vector<unsigned char>& bytes, unsigned value) { bytes.push_back(static_cast<unsigned char>(value)); }

// The most significant byte comes first, so 0x01020304 is written as 01 02 03 04. get32 reverses
// this.
void put32(std::vector<unsigned char>& bytes, uint32_t value) {
    bytes.push_back(static_cast<unsigned char>(value >> 24));
    bytes.push_back(static_cast<unsigned char>(value >> 16));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
    bytes.push_back(static_cast<unsigned char>(value));
}

uint32_t get32(const std::vector<unsigned char>& bytes, size_t offset) {
    return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 | uint32_t(bytes[offset + 2]) << 8 |
           uint32_t(bytes[offset + 3]);
}

// A short last chunk fails the read but leaves its byte count in gcount(), so it is still
// appended. The next pass reads 0 bytes and ends the loop.
std::string readWholeStream(std::ifstream& file) {
    std::string text;
    char chunk[1 << 16];
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0)
        text.append(chunk, static_cast<size_t>(file.gcount()));
    return text;
}

// Reads the whole OBJ text into `text`; why it could not, or nullptr. A folder opens as a stream and then fails
// to read, so it is named before opening.
const char* readObjText(const std::string& path, std::string& text) {
    // A stat failure other than ENOENT or ENOTDIR, such as a permission fault, falls through to
    // the open, which then reports it as unopenable.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return "the file does not exist";
    } else if (S_ISDIR(status.st_mode)) {
        return "the path is a folder";
    }
    std::ifstream file(path);
    if (!file.is_open())
        return "the file cannot be opened";
    text = readWholeStream(file);
    // Only bad() counts as a read failure, because reaching the end of the file is expected and
    // sets eof and fail.
    if (file.bad())
        return "the file could not be read";
    return nullptr;
}

// Whether writing `output` would replace `input`: the same path, or two names of one file (a link).
bool sameFile(const std::string& input, const std::string& output) {
    if (input == output)
        return true;
    struct stat a, b;
    // A device and inode pair identifies one file across links. When the output does not exist
    // yet, its stat fails and the paths count as different.
    return ::stat(input.c_str(), &a) == 0 && ::stat(output.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace

// The table (4, 0), (3, 2), (2, 1) gives 9, the same as meshVertexFloats.
size_t QrkFile::stride() const {
    size_t sum = 0;
    for (const QrkAttribute& attribute : attributes)
        sum += attribute.components;
    return sum;
}

int parseFaceIndex(std::string text) {
    std::string buffer;
    int value = 0;
    if (const char* fault = readFaceIndex(text, buffer, value))
        throw MeshFileError(0, "face index " + quoted(text) + " " + fault);
    return value;
}

ObjLists parseObjText(std::string_view text) {
    ObjLists lists;
    std::vector<std::string_view> tokens;
    std::vector<std::string_view> fields;
    std::string buffer;
    int line = 0;
    size_t start = 0;
    // The text is split only at '\n', so a "\r" stays at the end of the line. strtod and strtol
    // stop before it, so "1/1/1\r" still gives a normal index of 1. A last line without '\n' is
    // still read.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view content = text.substr(start, end - start);
        start = end + 1;
        // Every line is counted, including skipped ones, so the line numbers in messages match the
        // file.
        ++line;

        const Statement statement = classify(content);
        if (statement == Statement::none)
            continue;
        splitPieces(content, ' ', tokens);
        float values[3];
        switch (statement) {
        case Statement::normal:
            readNumbers(tokens, 3, "normal", line, buffer, values);
            lists.normals.insert(lists.normals.end(), values, values + 3);
            break;
        case Statement::textureCoordinate:
            readNumbers(tokens, 2, "texture coordinate", line, buffer, values);
            lists.textureCoordinates.insert(lists.textureCoordinates.end(), values, values + 2);
            break;
        case Statement::position:
            readNumbers(tokens, 3, "position", line, buffer, values);
            lists.positions.insert(lists.positions.end(), values, values + 3);
            // Each position is stored as four floats with w = 1. That w is what mergeCorners
            // copies into the record.
            lists.positions.push_back(1.0f);
            break;
        case Statement::face: {
            // Only the first three corners are read. "f a b c d" gives the one triangle a, b, c,
            // and the fourth corner is never checked.
            const int corners = static_cast<int>(tokens.size()) - 1;
            if (corners < 3)
                throw MeshFileError(line, "face needs 3 corners, the line has " + std::to_string(corners < 0 ? 0 : corners));
            ObjFace face;
            for (int i = 0; i < 3; ++i)
                face.corners[i] = readCorner(tokens[i + 1], line, fields, buffer);
            // The line is kept because position indices are checked against the list only in
            // mergeCorners, after the whole file has been read.
            face.line = line;
            lists.faces.push_back(face);
            break;
        }
        case Statement::none:
            break;
        }
    }
    return lists;
}

ObjMesh mergeCorners(const ObjLists& lists) {
    const size_t positionCount = lists.positions.size() / 4;
    const size_t textureCount = lists.textureCoordinates.size() / 2;
    const size_t normalCount = lists.normals.size() / 3;
    // Each face adds three corners, which bounds both the index count and the number of distinct
    // records for the VertexIndex.
    const size_t cornerCount = lists.faces.size() * 3;

    ObjMesh mesh;
    mesh.indices.reserve(cornerCount);
    VertexIndex index(cornerCount);
    for (const ObjFace& face : lists.faces) {
        for (const ObjCorner& corner : face.corners) {
            // parseObjText already refuses these. The test keeps lists built by other means from
            // indexing before the start of a list.
            if (corner.position < 1 || corner.texture < 1 || corner.normal < 1)
                throw MeshFileError(face.line, "face corner with an index below 1");
            if (size_t(corner.position) > positionCount)
                throw MeshFileError(face.line, "position index " + std::to_string(corner.position) + " is past the " +
                                                   std::to_string(positionCount) + " positions of the file");
            // The record layout is position at 0 to 3, normal at 4 to 6, and texture at 7 to 8.
            float record[meshVertexFloats];
            std::memcpy(record, &lists.positions[size_t(corner.position - 1) * 4], 4 * sizeof(float));
            // A file with no "vn " lines has normalCount 0, so every corner takes the normal (0,
            // 0, -1).
            if (size_t(corner.normal) <= normalCount) {
                std::memcpy(record + 4, &lists.normals[size_t(corner.normal - 1) * 3], 3 * sizeof(float));
            } else {
                record[4] = 0.0f;
                record[5] = 0.0f;
                record[6] = -1.0f;
            }
            if (size_t(corner.texture) <= textureCount) {
                std::memcpy(record + 7, &lists.textureCoordinates[size_t(corner.texture - 1) * 2], 2 * sizeof(float));
            } else {
                record[7] = 0.0f;
                record[8] = 0.0f;
            }
            // Two corners that resolve to equal records share one vertex. For example, corner
            // "1/1/1" used by two faces gives the same index twice.
            mesh.indices.push_back(index.findOrAdd(record, mesh.vertices));
        }
    }
    return mesh;
}

bool readObjFile(const std::string& path, ObjMesh& mesh) {
    std::string text;
    // A file that gives no text is not loaded at all: its one line is the refusal.
    if (const char* unreadable = readObjText(path, text)) {
        logLine("ERROR! OBJ file \"", path, "\": ", unreadable);
        return false;
    }
    logLine("Loading object     ", path);
    try {
        const ObjLists lists = parseObjText(text);
        logLine("Optimizing indices ", path);
        // The assignment happens only after both steps succeed, so on a throw the caller's mesh
        // keeps its old contents.
        mesh = mergeCorners(lists);
        return true;
    } catch (const MeshFileError& error) {
        logLine("ERROR! OBJ file \"", path, "\" line ", error.line, ": ", error.what());
        return false;
    }
}

QrkFile qrkFromObj(const ObjMesh& mesh) {
    QrkFile file;
    file.vertexCount = static_cast<uint32_t>(mesh.vertexCount());
    // Entries are {components, location}: position (4) at location 0, normal (3) at 2, texture (2)
    // at 1. The entries follow the order of the record layout, so the stride is 9 and the merged
    // floats are stored unchanged.
    file.attributes = {{4, 0}, {3, 2}, {2, 1}};
    file.vertexData = mesh.vertices;
    file.indices = mesh.indices;
    return file;
}

std::vector<unsigned char> encodeQrk(const QrkFile& file) {
    std::vector<unsigned char> bytes;
    // The reserve follows the layout: 4 vertex-count bytes, 1 attribute-count byte, 2 per
    // attribute, 4 per float, 4 for the triangle count and 4 per index. Three vertices, the
    // 3-entry table and one triangle give 5 + 6 + 108 + 4 + 12 = 135 bytes.
    bytes.reserve(5 + 2 * file.attributes.size() + 4 * file.vertexData.size() + 4 + 4 * file.indices.size());
    put32(bytes, file.vertexCount);
    put8(bytes, static_cast<unsigned>(file.attributes.size()));
    for (const QrkAttribute& attribute : file.attributes) {
        put8(bytes, attribute.components);
        put8(bytes, attribute.location);
    }
    for (const float value : file.vertexData) {
        uint32_t bits;
        // Each float's bit pattern is written as a big-endian 32-bit word.
        std::memcpy(&bits, &value, sizeof bits);
        put32(bytes, bits);
    }
    put32(bytes, static_cast<uint32_t>(file.indices.size() / 3));
    for (const uint32_t index : file.indices)
        put32(bytes, index);
    return bytes;
}

QrkFile decodeQrk(const std::vector<unsigned char>& bytes) {
    // The size and every offset are held in 64 bits, so sums such as tableEnd + 4nS cannot wrap
    // even for the largest counts.
    const uint64_t size = bytes.size();
    // An empty image gets a message of its own, one that names both a missing file and an empty
    // one.
    if (size == 0)
        throw MeshFileError(0, "the file is missing or empty");
    if (size < 5)
        throw MeshFileError(0, "the file has " + std::to_string(size) +
                                   " bytes, too few for its vertex and attribute counts (5)");
    QrkFile file;
    file.vertexCount = get32(bytes, 0);
    const unsigned attributeCount = bytes[4];
    // Three attributes end the table at byte 11, where the vertex data starts.
    const uint64_t tableEnd = 5 + 2 * uint64_t(attributeCount);
    if (size < tableEnd)
        throw MeshFileError(0, "the attribute table of " + std::to_string(attributeCount) + " entries ends at byte " +
                                   std::to_string(tableEnd) + ", the file has " + std::to_string(size));
    for (unsigned i = 0; i < attributeCount; ++i) {
        const QrkAttribute attribute{bytes[5 + 2 * i], bytes[6 + 2 * i]};
        const std::string which = "attribute " + std::to_string(i) + " (location " +
                                  std::to_string(attribute.location) + ")";
        if (attribute.components == 0)
            throw MeshFileError(0, which + " has zero components");
        if (attribute.components > maxAttributeComponents)
            throw MeshFileError(0, which + " has " + std::to_string(attribute.components) +
                                       " components, more than " + std::to_string(maxAttributeComponents));
        if (attribute.location >= attributeLocations)
            throw MeshFileError(0, which + " is past the " + std::to_string(attributeLocations) +
                                       " locations 0 to " + std::to_string(attributeLocations - 1));
        file.attributes.push_back(attribute);
    }
    const uint64_t stride = file.stride();
    // For 3 vertices of stride 9 after an 11-byte table, the triangle count sits at byte 119, so
    // at least 123 bytes are needed.
    const uint64_t countAt = tableEnd + 4 * uint64_t(file.vertexCount) * stride;
    if (size < countAt + 4)
        throw MeshFileError(0, std::to_string(file.vertexCount) + " vertices of " + std::to_string(stride) +
                                   " floats need " + std::to_string(countAt + 4) +
                                   " bytes up to the triangle count, the file has " + std::to_string(size));
    // The size check above keeps every read in this loop inside the bytes.
    file.vertexData.resize(size_t(file.vertexCount) * stride);
    for (size_t i = 0; i < file.vertexData.size(); ++i) {
        const uint32_t bits = get32(bytes, size_t(tableEnd) + 4 * i);
        std::memcpy(&file.vertexData[i], &bits, sizeof bits);
    }
    const uint64_t triangles = get32(bytes, size_t(countAt));
    const uint64_t indicesAt = countAt + 4;
    // size - indicesAt cannot wrap because the previous check left size at least indicesAt + 4.
    if (size - indicesAt < 12 * triangles)
        throw MeshFileError(0, std::to_string(triangles) + " triangles need " +
                                   std::to_string(indicesAt + 12 * triangles) + " bytes, the file has " +
                                   std::to_string(size));
    // The whole index count, 3 * triangles, must fit in an int.
    if (3 * triangles > uint64_t(INT_MAX))
        throw MeshFileError(0, std::to_string(triangles) + " triangles are more than one draw can hold");
    file.indices.resize(size_t(3 * triangles));
    for (size_t k = 0; k < file.indices.size(); ++k) {
        const uint32_t index = get32(bytes, size_t(indicesAt) + 4 * k);
        // Every index is checked, so with vertexCount 0 any triangle at all is refused.
        if (index >= file.vertexCount)
            throw MeshFileError(0, "index " + std::to_string(k) + " is " + std::to_string(index) +
                                       ", past the " + std::to_string(file.vertexCount) + " vertices");
        file.indices[k] = index;
    }
    return file;
}

bool readQrkFile(const std::string& path, QrkFile& file) {
    try {
        file = decodeQrk(readBinaryFile(path.c_str()));
        return true;
    } catch (const MeshFileError& error) {
        logLine("ERROR! Mesh file \"", path, "\": ", error.what());
        return false;
    }
}

// Only the length is checked, not the extension: "cube.obj" gives "cube.qrk", and "mesh.txt" gives
// "mesh.qrk".
std::string qrkPathFor(const std::string& objPath) {
    if (objPath.size() < 4)
        return std::string();
    return objPath.substr(0, objPath.size() - 4) + ".qrk";
}

bool convertObjFile(const std::string& path) {
    if (path.size() < 4) {
        logLine("ERROR! Can't convert \"", path, "\": the path is shorter than four characters");
        return false;
    }
    const std::string output = qrkPathFor(path);
    // The check runs before any reading. A path such as "a.qrk" maps to itself and is refused
    // here.
    if (sameFile(path, output)) {
        logLine("ERROR! Can't convert \"", path, "\": the output \"", output, "\" is the input file");
        return false;
    }
    ObjMesh mesh;
    if (!readObjFile(path, mesh))
        return false;
    const std::vector<unsigned char> image = encodeQrk(qrkFromObj(mesh));
    // writeBinaryFile takes the size as an int, so a larger image is refused before the cast
    // below.
    if (image.size() > size_t(INT_MAX)) {
        logLine("ERROR! Can't convert \"", path, "\": ", mesh.indices.size(), " indices are too many for one file");
        return false;
    }
    const size_t m = mesh.indices.size();
    // Each position k from 0 to m - 1 is printed, not the index values. For m = 3 the lines are
    // "0, ", "1, " and "2".
    for (size_t k = 0; k < m; ++k) {
        if (k + 1 < m)
            logLine(k, ", ");
        else
            logLine(k);
    }
    return writeBinaryFile(output.c_str(), reinterpret_cast<const char*>(image.data()), static_cast<int>(image.size()));
}

// The values 1.5 and 2 with count 2 print as "{Size: 2, 1.5, 2}".
void printFloats(const float* values, int count) {
    std::ostringstream line;
    line << "{Size: " << count << ", ";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            line << ", ";
        line << values[i];
    }
    line << "}";
    logLine(line.str());
}
