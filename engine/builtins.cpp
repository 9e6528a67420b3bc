// Built-in meshes and shader set: the quad, cube and icosahedron in GL memory, the six built-in programs, and the
// draw-state defaults that depend on them. Made once by initDrawResources at start-up.
#include <cstdint>

#include "lumetra.h"

// Built-in meshes and programs
GLuint quadVao = 0;                 // screen quad
// Each stays 0 until initDrawResources sets it. defaultIndexCount compares a vertex array against
// quadVao, cubeVao and icosahedronVao, so these handles decide the index counts 6, 36 and 60.
GLuint cubeVao = 0;                 // cube
GLuint icosahedronVao = 0;          // icosahedron
GLuint textShader = 0;              // text.shader
GLuint postShader = 0;              // post.shader
GLuint standardShader = 0;          // shader.shader, the default program
GLuint buttonShader = 0;            // button.shader
GLuint instancingShader = 0;        // instancing.shader
GLuint colorCorrectionShader = 0;   // colorcorrection.shader

namespace {
// Vertex: x, y, z, w, normal x, y, z, u, v
const float quadVertices[4 * 9] = {
    -1, 1, 0, 1, 0, 0, -1, 0, 1,   //
    1, 1, 0, 1, 0, 0, -1, 1, 1,    //
    -1, -1, 0, 1, 0, 0, -1, 0, 0,  //
    1, -1, 0, 1, 0, 0, -1, 1, 0,   //
};
// Two triangles, (0, 1, 2) and (2, 1, 3), share the edge from the top-right to the bottom-left
// corner. The quad spans -1 to 1 in x and y, and u and v run from 0 to 1 across it.
const uint32_t quadIndices[6] = {0, 1, 2, 2, 1, 3};

// There are 22 vertices for 12 triangles. The index list reuses some vertices (7 appears three
// times), so the cube needs fewer than 36 vertices, and its texture coordinates lie on a grid of
// thirds.
const float cubeVertices[22 * 9] = {
    -1, 1, -1, 1, 0, 1, 0, 0.333333f, 1,          // 0
    1, 1, 1, 1, 0, 0, 1, 0.333333f, 1,            // 1
    1, 1, -1, 1, -1, 0, 0, 0.333333f, 1,          // 2
    1, 1, 1, 1, 0, -1, 0, 0, 0.666667f,           // 3
    -1, -1, 1, 1, 1, 0, 0, 0, 0.666667f,          // 4
    1, -1, 1, 1, 0, 0, -1, 0, 0.666667f,          // 5
    -1, 1, 1, 1, 0, 0, -1, 0.333333f, 0.666667f,  // 6
    -1, -1, -1, 1, 0, 0, -1, 0.333333f, 0.666667f,  // 7
    -1, -1, 1, 1, 0, 0, -1, 0.333333f, 0.666667f,   // 8
    1, -1, -1, 1, 0, 0, -1, 0.333333f, 0.333333f,   // 9
    -1, -1, 1, 1, 0, 0, -1, 0.333333f, 0.333333f,   // 10
    -1, -1, -1, 1, 0, 0, -1, 0.333333f, 0.333333f,  // 11
    1, 1, -1, 1, 0, 0, -1, 0.666667f, 0.666667f,    // 12
    1, -1, 1, 1, 0, 0, -1, 0.666667f, 0.666667f,    // 13
    1, -1, -1, 1, 0, 0, -1, 0.666667f, 0.666667f,   // 14
    -1, 1, -1, 1, 0, 0, -1, 0.333333f, 0.666667f,   // 15
    1, -1, -1, 1, 0, 0, -1, 0.333333f, 0.666667f,   // 16
    -1, 1, 1, 1, 0, 0, -1, 0.333333f, 1,            // 17
    -1, 1, 1, 1, 0, 0, -1, 0, 0.666667f,            // 18
    1, -1, 1, 1, 0, 0, -1, 0.333333f, 0.333333f,    // 19
    1, 1, 1, 1, 0, 0, -1, 0.666667f, 0.666667f,     // 20
    1, 1, -1, 1, 0, 0, -1, 0.333333f, 0.666667f,    // 21
};
// The first row holds one triangle per face. The second row holds its partner, which reuses two of
// the first triangle's vertices: for example, (0, 1, 2) pairs with (0, 17, 1), and (15, 16, 7)
// with (15, 21, 16).
const uint32_t cubeIndices[36] = {0, 1,  2, 3, 4,  5, 6,  7, 8,  9, 10, 11, 12, 13, 14, 15, 16, 7,
                                  0, 17, 1, 3, 18, 4, 6, 15, 7, 9, 19, 10, 12, 20, 13, 15, 21, 16};

// Icosahedron corners and face normals; faces list their three corners, three normals and one (u, v).
const float icoPositions[12][3] = {
    {0, -1, 0},                         {0.7236f, -0.447215f, 0.52572f},   {-0.276385f, -0.447215f, 0.85064f},
    {0.7236f, -0.447215f, -0.52572f},   {-0.894425f, -0.447215f, 0},       {-0.276385f, -0.447215f, -0.85064f},
    {0.894425f, 0.447215f, 0},          {0.276385f, 0.447215f, 0.85064f},  {-0.7236f, 0.447215f, 0.52572f},
    {-0.7236f, 0.447215f, -0.52572f},   {0.276385f, 0.447215f, -0.85064f}, {0, 1, 0},
};
// Rows are indexed by IcoFace::n, and the faces together reference every row from 0 to 20. Each
// corner picks its own normal, so the three corners of one face can carry different normals.
const float icoNormals[21][3] = {
    {0.1876f, -0.7947f, 0.5774f},  {0.6071f, -0.7947f, 0},        {-0.4911f, -0.7947f, 0.3568f},
    {-0.4911f, -0.7947f, -0.3568f}, {0.1876f, -0.7947f, -0.5774f}, {0.9822f, -0.1876f, 0},
    {0.3035f, -0.1876f, 0.9342f},  {-0.7946f, -0.1876f, 0.5774f}, {-0.7946f, -0.1876f, -0.5774f},
    {0.3035f, -0.1876f, -0.9342f}, {0.7946f, 0.1876f, 0.5774f},   {-0.3035f, 0.1876f, 0.9342f},
    {-0.9822f, 0.1876f, 0},        {-0.3035f, 0.1876f, -0.9342f}, {0.7946f, 0.1876f, -0.5774f},
    {0.4911f, 0.7947f, 0.3568f},   {-0.1876f, 0.7947f, 0.5774f},  {-0.6071f, 0.7947f, 0},
    {-0.1876f, 0.7947f, -0.5774f}, {0.4911f, 0.7947f, -0.3568f},  {0, 0, -1},
};
// p and n index icoPositions and icoNormals per corner. The single u and v are copied to all three
// corners, so each face samples its texture at one point.
struct IcoFace {
    int p[3];
    int n[3];
    float u, v;
};
// Twenty faces of three corners give the 60 unshared vertices that initDrawResources builds.
const IcoFace icoFaces[20] = {
    {{0, 1, 2}, {0, 1, 2}, 0.818181f, 0},            {{1, 0, 3}, {1, 3, 4}, 0.727272f, 0.157461f},
    {{0, 2, 4}, {5, 6, 7}, 0.90909f, 0.157461f},     {{0, 4, 5}, {8, 7, 9}, 0.636363f, 0},
    {{0, 5, 3}, {10, 9, 4}, 0.545454f, 0.157461f},   {{1, 3, 6}, {1, 4, 11}, 0.090909f, 0},
    {{2, 1, 7}, {2, 1, 12}, 0, 0.157461f},           {{4, 2, 8}, {7, 6, 13}, 0.181818f, 0.157461f},
    {{5, 4, 9}, {9, 7, 14}, 0.272727f, 0},           {{3, 5, 10}, {4, 9, 15}, 0.363636f, 0.157461f},
    {{1, 6, 7}, {1, 11, 12}, 0.454545f, 0},          {{2, 7, 8}, {2, 12, 16}, 0.636363f, 0.314921f},
    {{4, 8, 9}, {7, 13, 14}, 0.818181f, 0.314921f},  {{5, 9, 10}, {9, 14, 15}, 0.090909f, 0.314921f},
    {{3, 10, 6}, {4, 15, 11}, 0.272727f, 0.314921f}, {{7, 6, 11}, {12, 11, 17}, 0.454545f, 0.314921f},
    {{8, 7, 11}, {16, 12, 18}, 1, 0.314921f},        {{9, 8, 11}, {14, 13, 19}, 0.727272f, 0.472382f},
    {{10, 9, 11}, {15, 14, 20}, 0.90909f, 0.472382f}, {{6, 10, 11}, {11, 15, 20}, 0.181818f, 0.472382f},
};

// Uploads one mesh in the engine's vertex layout and returns its vertex array.
GLuint uploadMesh(const float* vertices, size_t vertexBytes, const uint32_t* indices, size_t indexBytes) {
    GLuint vao = makeVertexArray();
    GLuint vertexBuffer = makeVertexBuffer();
    GLuint indexBuffer = makeIndexBuffer();
    // The vertex array is bound before the element buffer because the element-array binding is
    // stored in the bound vertex array. Binding the indices earlier would attach them to whichever
    // array was bound before.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The sizes are in bytes, taken by the caller with sizeof over whole arrays.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices, GL_STATIC_DRAW);
    // These calls match the nine-float layout: 4 floats from offset 0 (x, y, z, w), 2 from offset
    // 7 (u, v) and 3 from offset 4 (the normal).
    vertexAttribute(0, 4, 9, 0);
    vertexAttribute(1, 2, 9, 7);
    vertexAttribute(2, 3, 9, 4);
    // Only the vertex array is returned. Through it the GL keeps the element buffer it records.
    return vao;
}
}  // namespace

// This needs a current GL context. It must run before any draw, because the defaults set at its
// end name the vertex array and program made here.
void initDrawResources() {
    quadVao = uploadMesh(quadVertices, sizeof(quadVertices), quadIndices, sizeof(quadIndices));
    cubeVao = uploadMesh(cubeVertices, sizeof(cubeVertices), cubeIndices, sizeof(cubeIndices));
    // The icosahedron has 12 corners, but each of its 20 faces gets three vertices of its own.
    // This lets a corner carry a different normal and u, v on every face that meets there.
    float icoVertices[60 * 9];
    uint32_t icoIndices[60];
    for (int face = 0; face < 20; ++face) {
        for (int corner = 0; corner < 3; ++corner) {
            // Example: face 2, corner 1 gives vertex 7 and writes floats 63 to 71. It takes
            // icoPositions[2] and icoNormals[6], since face 2 lists p {0, 2, 4} and n {5, 6, 7}.
            const int vertex = face * 3 + corner;
            float* out = icoVertices + vertex * 9;
            const float* p = icoPositions[icoFaces[face].p[corner]];
            const float* n = icoNormals[icoFaces[face].n[corner]];
            out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = 1.0f;
            out[4] = n[0], out[5] = n[1], out[6] = n[2];
            out[7] = icoFaces[face].u, out[8] = icoFaces[face].v;
            // Because every vertex is unique, the indices are simply 0 to 59.
            icoIndices[vertex] = static_cast<uint32_t>(vertex);
        }
    }
    // Its 60 indices match the count that defaultIndexCount gives for icosahedronVao.
    icosahedronVao = uploadMesh(icoVertices, sizeof(icoVertices), icoIndices, sizeof(icoIndices));

    textShader = loadShader("res/shaders/text.shader");
    postShader = loadShader("res/shaders/post.shader");
    standardShader = loadShader("res/shaders/shader.shader");
    buttonShader = loadShader("res/shaders/button.shader");
    instancingShader = loadShader("res/shaders/instancing.shader");
    colorCorrectionShader = loadShader("res/shaders/colorcorrection.shader");

    // The defaults are set only after the meshes and programs exist, so that defaultVao and
    // defaultShader hold real GL names.
    defaultVao = quadVao;
    defaultShader = standardShader;
    defaultColMult = vec4(1.0f);
    defaultMultTexture = colorTexture(vec4(1.0f));
    // glyphClip, softEdge and pixelScale start at 0 in their definitions. Setting the live values
    // as well as the defaults makes frames drawn before the first reset look like later ones.
    defaultGlyphClip = 0.5f;
    glyphClip = 0.5f;
    defaultSoftEdge = 0.1f;
    softEdge = 0.1f;
    defaultPixelScale = 1.0f;
    pixelScale = 1.0f;
    // Model, parent and uv matrices start all-zero in their definitions, and a zero model matrix
    // would put every vertex at the origin. Only their defaults are set here, so the live values
    // take them at the next restoreDrawDefaults.
    defaultUvTransform = transform(vec3(0.0f), vec3(1.0f), vec3(0.0f), mat4(1.0f));
    defaultModelMatrix = transform(vec3(0.0f), vec3(1.0f), vec3(0.0f), mat4(1.0f));
    defaultParentMatrix = transform(vec3(0.0f), vec3(1.0f), vec3(0.0f), mat4(1.0f));
}
