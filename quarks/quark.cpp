// Quark: property lists with growing setters, the copy of the properties into the draw state, and the plain draw.
// The mesh-file operations (loadObj, convertObj, loadQrk) live in quarkmesh.cpp.
#include "quark.h"

#include "lumetra.h"

namespace {

// Grows only, never shrinks: setting index 2 of an empty list gives three entries, the first two
// `zero`, and a longer list is left as it is.
template <typename T>
void growTo(std::vector<T>& list, unsigned index, const T& zero) {
    if (list.size() < static_cast<size_t>(index) + 1) list.resize(static_cast<size_t>(index) + 1, zero);
}

// A read past the end gives `zero` and leaves the list as it is, so getters never lengthen a list.
template <typename T>
T readOr(const std::vector<T>& list, unsigned index, const T& zero) {
    return index < list.size() ? list[index] : zero;
}

// The all-zero matrix, not the identity: the zero value of mat4 growth and of mat4 reads past the
// end.
const mat4 zeroMatrix(0.0f);

}  // namespace

Quark::Quark(vec3 position, float layer, vec3 scale, vec3 rotation)
    : position(position), scale(scale), rotation(rotation), layer(layer) {
    // Quark's own setters: a subclass under construction is not yet itself.
    Quark::setInt(5, static_cast<int>(standardShader));
    // After these calls ints holds seven entries, with ints 0 to 3 (texture and the three extra
    // textures) left at 0 by the growth.
    Quark::setInt(6, 0);
    Quark::setVAO(quadVao, 6);
    Quark::setVec4(0, vec4(1.0f));
    Quark::setVec4(1, vec4(1.0f));
    Quark::setVec4(2, vec4(0.0f));
    Quark::setFloat(0, 0.5f);
    Quark::setFloat(1, 0.1f);
    Quark::setMat4(0, mat4(1.0f));
    // Bool 0 (ui) is never set here: growth leaves it false.
    Quark::setBool(1, true);
}

Quark::~Quark() {}

// Reads the global draw state back into the properties through the virtual setters, so an override
// such as a paragraph's sees each change; the texture, colour, billboard and uvTransform are not
// read back.
void Quark::saveDrawState() {
    setInt(1, static_cast<int>(multTexture));
    setInt(2, static_cast<int>(addTexture));
    setInt(3, static_cast<int>(distanceTexture));
    // The draw state holds no index count: keep ours for our own mesh, else the built-in mesh's whole count.
    int count = currentVao == static_cast<GLuint>(getInt(4)) ? getIndexCount() : defaultIndexCount(currentVao);
    setVAO(currentVao, count);
    setInt(5, static_cast<int>(currentShader));
    setInt(6, drawMode);
    setVec4(1, colMult);
    setVec4(2, colAdd);
    setFloat(0, glyphClip);
    setFloat(1, softEdge);
    setBool(0, ui);
    setBool(1, alphaTest);
}

// Writes ints[4] directly, the one way past setInt's refusal of index 4.
void Quark::setVAO(unsigned vao, int count) {
    growTo(ints, 4, 0);
    ints[4] = static_cast<int>(vao);
    indexCount = count;
}

void Quark::setInt(unsigned index, int value) {
    growTo(ints, index, 0);
    // The list is grown before the refusal, so a refused call can still lengthen it to five
    // entries.
    if (index == 4) {
        logLine("SET VAO THROUGH SETVAO");
        throw setVaoRefused;
    }
    ints[index] = value;
}

void Quark::setFloat(unsigned index, float value) {
    growTo(floats, index, 0.0f);
    floats[index] = value;
}

void Quark::setVec4(unsigned index, vec4 value) {
    growTo(vec4s, index, vec4(0.0f));
    vec4s[index] = value;
}

void Quark::setBool(unsigned index, bool value) {
    growTo(bools, index, false);
    bools[index] = value;
}

void Quark::setMat4(unsigned index, mat4 value) {
    growTo(mat4s, index, zeroMatrix);
    mat4s[index] = value;
}

void Quark::setString(unsigned index, const std::string& value) {
    growTo(strings, index, std::string());
    strings[index] = value;
}

float Quark::getFloat(unsigned index) { return readOr(floats, index, 0.0f); }
vec4 Quark::getVec4(unsigned index) { return readOr(vec4s, index, vec4(0.0f)); }
bool Quark::getBool(unsigned index) { return index < bools.size() ? bools[index] : false; }
int Quark::getInt(unsigned index) { return readOr(ints, index, 0); }
mat4 Quark::getMat4(unsigned index) { return readOr(mat4s, index, zeroMatrix); }
std::string Quark::getString(unsigned index) { return readOr(strings, index, std::string()); }
int Quark::getIndexCount() { return indexCount; }

void Quark::update() {}

void Quark::applyDrawState() {
    multTexture = static_cast<GLuint>(getInt(1));
    addTexture = static_cast<GLuint>(getInt(2));
    distanceTexture = static_cast<GLuint>(getInt(3));
    currentVao = static_cast<GLuint>(getInt(4));
    currentShader = static_cast<GLuint>(getInt(5));
    drawMode = getInt(6);
    colMult = getVec4(1);
    colAdd = getVec4(2);
    glyphClip = getFloat(0);
    softEdge = getFloat(1);
    ui = getBool(0);
    alphaTest = getBool(1);
    billboard = getBool(2);
    // The model matrix is rebuilt from position, scale and rotation on each call, replacing any
    // matrix set before.
    modelMatrix = transform(position, scale, rotation, mat4(1.0f));
    uvTransform = getMat4(0);
}

// Two draws with the same texture, colour, layer and index count: the mesh first, then the text
// from the string properties.
void Quark::draw() {
    applyDrawState();
    ::draw(static_cast<GLuint>(getInt(0)), getVec4(0), layer, indexCount);
    // The draw call may have reset the draw state (resetAfterDraw).
    applyDrawState();
    std::string text = getString(0);
    std::string font = getString(1);
    drawText(text, font.c_str(), static_cast<GLuint>(getInt(0)), getVec4(0), layer, indexCount, 0.0f, 0.0f);
}
