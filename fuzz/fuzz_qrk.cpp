// Fuzz target of the ".qrk" decoder: any bytes are either refused with MeshFileError or decode to a file that
// encodes back to exactly the bytes it was read from (anything after the last index aside).
#include "meshfile.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    QrkFile file;
    try {
        file = decodeQrk(bytes);
    } catch (const MeshFileError&) {
        return 0;
    }
    if (file.vertexData.size() != size_t(file.vertexCount) * file.stride() || file.indices.size() % 3 != 0)
        std::abort();
    for (const uint32_t index : file.indices)
        if (index >= file.vertexCount)
            std::abort();
    const std::vector<unsigned char> again = encodeQrk(file);
    if (again.size() > size || std::memcmp(again.data(), data, again.size()) != 0)
        std::abort();
    return 0;
}
