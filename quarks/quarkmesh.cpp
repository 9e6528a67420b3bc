// Quark meshes from files: Quark::loadObj and Quark::loadQrk upload what the mesh-file reader gives into a vertex
// array of the quark's own; Quark::convertObj writes the ".qrk" file. A refused file leaves the quark's mesh alone.
#include "quark.h"

#include "lumetra.h"
#include "meshfile.h"

namespace {

// A new vertex array with the vertex floats and indices in buffers of their own; it is left bound so that the
// caller can describe the attributes.
GLuint uploadMesh(const std::vector<float>& vertices, const std::vector<uint32_t>& indices) {
    const GLuint vao = makeVertexArray();
    const GLuint vertexBuffer = makeVertexBuffer();
    const GLuint indexBuffer = makeIndexBuffer();
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    return vao;
}

}  // namespace

void Quark::loadObj(std::string path) {
    ObjMesh mesh;
    if (!readObjFile(path, mesh))
        return;
    const GLuint vao = uploadMesh(mesh.vertices, mesh.indices);
    const int count = static_cast<int>(mesh.indices.size());
    logLine(count);
    vertexAttribute(0, 4, meshVertexFloats, 0);
    vertexAttribute(1, 2, meshVertexFloats, 7);
    vertexAttribute(2, 3, meshVertexFloats, 4);
    setVAO(vao, count);  // the new vertex array stays bound
}

void Quark::convertObj(std::string path) { convertObjFile(path); }

void Quark::loadQrk(std::string path) {
    QrkFile file;
    if (!readQrkFile(path, file))
        return;
    const GLuint vao = uploadMesh(file.vertexData, file.indices);
    const int stride = static_cast<int>(file.stride());
    int offset = 0;
    for (const QrkAttribute& attribute : file.attributes) {
        vertexAttribute(attribute.location, attribute.components, stride, offset);
        offset += attribute.components;
    }
    glBindVertexArray(0);
    setVAO(vao, static_cast<int>(file.indices.size()));
}
