// Fuzz target of the OBJ reader: any text is either refused with MeshFileError or gives a mesh whose indices all
// name a vertex and whose ".qrk" image decodes back to the same bytes.
#include "meshfile.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ObjMesh mesh;
    size_t faces = 0;
    try {
        const ObjLists lists = parseObjText(std::string_view(reinterpret_cast<const char*>(data), size));
        faces = lists.faces.size();
        mesh = mergeCorners(lists);
    } catch (const MeshFileError&) {
        return 0;
    }
    if (mesh.indices.size() != 3 * faces || mesh.vertexCount() > mesh.indices.size())
        std::abort();
    for (const uint32_t index : mesh.indices)
        if (index >= mesh.vertexCount())
            std::abort();
    const std::vector<unsigned char> image = encodeQrk(qrkFromObj(mesh));
    if (image.size() != 15 + 36 * mesh.vertexCount() + 4 * mesh.indices.size())
        std::abort();
    const QrkFile back = decodeQrk(image);
    if (back.indices != mesh.indices || back.vertexData.size() != mesh.vertices.size())
        std::abort();
    for (size_t i = 0; i < mesh.vertices.size(); ++i)  // bit for bit: NaN payloads and the sign of zero kept
        if (std::memcmp(&back.vertexData[i], &mesh.vertices[i], sizeof(float)) != 0)
            std::abort();
    return 0;
}
