// Tests of the quark mesh loaders on a live GL context: what Quark::loadObj and Quark::loadQrk put into their buffers
// and attributes, the round trip OBJ -> ".qrk" -> mesh, refused files keeping the old mesh, and a loaded mesh drawn.
#include <gtest/gtest.h>

#include "scratchfolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "lumetra.h"
#include "meshfile.h"
#include "quark.h"

namespace fs = std::filesystem;

namespace {

// Brings the engine up once, before any test of this program runs; face culling is turned off, so
// a triangle draws whichever way it is wound.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        initEngine("Lumetra mesh tests", 800, 800);
        glDisable(GL_CULL_FACE);
    }
};
// The global kept here makes the registration run at static initialisation; Google Test owns the
// environment and calls SetUp before the first test.
const auto* const engineEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// What a vertex array holds: the bytes of its index buffer and of each enabled attribute's buffer, with the layout.
struct AttributeLayout {
    int location;
    int components;
    int strideBytes;
    // Read back from the attribute pointer: with a buffer bound, that pointer holds a byte offset
    // into the buffer, not an address.
    long offsetBytes;
    bool operator==(const AttributeLayout& o) const {
        return location == o.location && components == o.components && strideBytes == o.strideBytes &&
               offsetBytes == o.offsetBytes;
    }
};

struct VertexArrayContents {
    std::vector<uint32_t> indices;
    std::vector<float> vertices;  // of the buffer the attributes read
    std::vector<AttributeLayout> attributes;
};

// Binds the buffer to the target, so the binding stays changed afterwards. The byte size is
// divided by sizeof(T), and any trailing bytes are dropped. Buffer 0 or an empty buffer gives an
// empty vector without reading.
template <typename T>
std::vector<T> bufferContents(GLenum target, GLuint buffer) {
    glBindBuffer(target, buffer);
    GLint size = 0;
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    std::vector<T> out(size_t(size) / sizeof(T));
    if (size > 0)
        glGetBufferSubData(target, 0, size, out.data());
    return out;
}

// Leaves vertex array 0 bound on return, so a test that checks which array a loader left bound
// must check before calling this.
VertexArrayContents readVertexArray(GLuint vao) {
    VertexArrayContents contents;
    glBindVertexArray(vao);
    GLint indexBuffer = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indexBuffer);
    // The index buffer is bound again to the element target while the array is bound, but it is
    // the same name, so the array's record does not change.
    contents.indices = bufferContents<uint32_t>(GL_ELEMENT_ARRAY_BUFFER, GLuint(indexBuffer));
    GLint vertexBuffer = 0;
    // Only locations 0 to 7 are scanned, in order, so the attributes come out sorted by location.
    for (int location = 0; location < 8; ++location) {
        GLint enabled = 0, size = 0, stride = 0, buffer = 0;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (!enabled)
            continue;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        void* pointer = nullptr;
        glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        contents.attributes.push_back({location, size, stride, long(reinterpret_cast<intptr_t>(pointer))});
        // The vertices come from the buffer of the highest enabled location. If no location is
        // enabled, this stays 0 and the vertices come out empty.
        vertexBuffer = buffer;
    }
    contents.vertices = bufferContents<float>(GL_ARRAY_BUFFER, GLuint(vertexBuffer));
    glBindVertexArray(0);
    return contents;
}

// The engine's vertex layout: position at location 0, texture coordinate at 1, normal at 2, nine floats apart.
const std::vector<AttributeLayout> engineLayout = {{0, 4, 36, 0}, {1, 2, 36, 28}, {2, 3, 36, 16}};

// A quark that has not loaded anything yet; the tests rely on its getInt(4) being quadVao until a
// load succeeds.
Quark plainQuark() { return Quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f)); }

// std::getline adds no empty entry for a final newline, so "a\nb\n" gives two lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        out.push_back(line);
    return out;
}

class QuarkMeshTest : public ScratchFolderTest {
protected:
    // Each test works in its own scratch folder named with this prefix; file and path build names
    // inside it.
    QuarkMeshTest() : ScratchFolderTest("lumetra-quarkmesh-") {}
};

// A square of two triangles from -1 to 1, sharing its diagonal.
const char* const squareObj = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
                              "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n";

}  // namespace

// The six face corners use only four distinct v/vt/vn triples, so they merge into 4 vertices of 9
// floats, 36 in all, with indices 0 1 2 0 2 3.
TEST_F(QuarkMeshTest, LoadObjUploadsMergedVerticesInTheEngineLayout) {
    const std::string obj = file("square.obj", squareObj);
    Quark q = plainQuark();
    ::testing::internal::CaptureStdout();
    q.loadObj(obj);
    EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Loading object     " + obj, "Optimizing indices " + obj, "6"}));
    EXPECT_EQ(q.getIndexCount(), 6);
    // Asserted, not expected, so the reads below never inspect the shared quad's array.
    ASSERT_NE(q.getInt(4), static_cast<int>(quadVao));
    GLint bound = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
    EXPECT_EQ(bound, q.getInt(4));  // loadObj leaves its vertex array bound

    const VertexArrayContents contents = readVertexArray(GLuint(q.getInt(4)));
    EXPECT_EQ(contents.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(contents.attributes, engineLayout);
    ASSERT_EQ(contents.vertices.size(), 4u * 9u);
    // Vertex 2 comes from v 1 1 0, vt 1 1 and vn 0 0 1. Under the layout, floats 0 to 3 hold the
    // position with w 1, floats 4 to 6 (offset 16) the normal, and floats 7 to 8 (offset 28) the
    // texture coordinate.
    EXPECT_EQ(std::vector<float>(contents.vertices.begin() + 18, contents.vertices.begin() + 27),
              (std::vector<float>{1, 1, 0, 1, 0, 0, 1, 1, 1}));
}

// OBJ -> ".qrk" -> mesh gives the same buffers as loading the OBJ directly, for a tiny file and a real model.
TEST_F(QuarkMeshTest, ConvertedFilesLoadBackToTheSameVerticesAndIndices) {
    std::vector<std::string> sources = {file("square.obj", squareObj)};
    const fs::path model = fs::path(LUMETRA_TESTDATA_DIR) / "obj" / "suzanne-monkey.obj";
    if (fs::exists(model)) {
        // Copied into the scratch folder because the .qrk is looked for beside its OBJ, so the
        // written file stays inside the folder.
        fs::copy_file(model, path("suzanne.obj"));
        sources.push_back(path("suzanne.obj"));
    } else {
        std::cout << "no test model at " << model << ", round trip of the small file only\n";
    }
    for (const std::string& obj : sources) {
        SCOPED_TRACE(obj);
        Quark direct = plainQuark();
        Quark converted = plainQuark();
        ::testing::internal::CaptureStdout();
        direct.loadObj(obj);
        converted.convertObj(obj);
        EXPECT_EQ(converted.getInt(4), static_cast<int>(quadVao));  // converting leaves the quark alone
        // Swaps the last four characters, ".obj", for ".qrk": "square.obj" becomes "square.qrk".
        converted.loadQrk(obj.substr(0, obj.size() - 4) + ".qrk");
        const std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().rfind("FILE: ", 0), 0u);  // loadQrk itself prints nothing
        EXPECT_EQ(converted.getIndexCount(), direct.getIndexCount());
        // Starts at -1 so that a query that writes nothing cannot pass as 0.
        GLint bound = -1;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &bound);
        EXPECT_EQ(bound, 0);  // loadQrk unbinds its vertex array

        const VertexArrayContents a = readVertexArray(GLuint(direct.getInt(4)));
        const VertexArrayContents b = readVertexArray(GLuint(converted.getInt(4)));
        EXPECT_EQ(b.attributes, engineLayout);
        // Floats are compared exactly: the .qrk route must give back the very same values.
        EXPECT_EQ(a.vertices, b.vertices);
        EXPECT_EQ(a.indices, b.indices);
        EXPECT_EQ(int(b.indices.size()), converted.getIndexCount());
    }
}

TEST_F(QuarkMeshTest, RefusedFilesKeepTheMeshTheQuarkHad) {
    Quark q = plainQuark();
    // A known mesh to fall back on: every refused file below must leave this vertex array and its
    // count of 6.
    q.setVAO(quadVao, 6);
    const struct {
        const char* name;
        std::string contents;
        bool obj;
    } cases[] = {
        {"bad.obj", "v 0 0 0\nf 1/1/1 2/1/1 1/1/1\n", true},
        {"cut.qrk", std::string("\0\0\0\1\3\4\0\3\2\2\1", 11), false},
        // One vertex of one attribute, one triangle: an attribute of 5 components, then one at location 16.
        {"wide.qrk", std::string("\0\0\0\1\1\5\0", 7) + std::string(20, '\0') + std::string("\0\0\0\1", 4) +
                         std::string(12, '\0'),
         false},
        {"location.qrk", std::string("\0\0\0\1\1\4\x10", 7) + std::string(16, '\0') +
                             std::string("\0\0\0\1", 4) + std::string(12, '\0'),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p = file(c.name, c.contents);
        ::testing::internal::CaptureStdout();
        if (c.obj)
            q.loadObj(p);
        else
            q.loadQrk(p);
        const std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
        EXPECT_FALSE(out.empty());
        if (!out.empty()) {
            // rfind with position 0 is a prefix test. Only the last line is checked, because
            // loadObj may print its progress lines before the error.
            EXPECT_EQ(out.back().rfind("ERROR! ", 0), 0u) << out.back();
        }
        if (!c.obj) {
            EXPECT_EQ(out.size(), 1u) << "a refused .qrk file gives exactly one line";
        }
        EXPECT_EQ(q.getInt(4), static_cast<int>(quadVao));
        EXPECT_EQ(q.getIndexCount(), 6);
    }
    ::testing::internal::CaptureStdout();
    q.loadQrk(path("missing.qrk"));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR! Mesh file \"" + path("missing.qrk") + "\": the file is missing or empty\n");
    EXPECT_EQ(q.getInt(4), static_cast<int>(quadVao));

    // An OBJ file that gives no text is refused like any other, not loaded as an empty mesh.
    fs::create_directory(path("folder.obj"));
    // The folder made just above gives no text when opened as a file, and the missing path gives
    // none either.
    const struct {
        std::string path;
        const char* fault;
    } unreadable[] = {{path("missing.obj"), "the file does not exist"}, {path("folder.obj"), "the path is a folder"}};
    for (const auto& u : unreadable) {
        SCOPED_TRACE(u.path);
        ::testing::internal::CaptureStdout();
        q.loadObj(u.path);
        // The whole output is this one line, so an unreadable OBJ prints none of the "Loading
        // object" progress seen above.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "ERROR! OBJ file \"" + u.path + "\": " + u.fault + "\n");
        EXPECT_EQ(q.getInt(4), static_cast<int>(quadVao));
        EXPECT_EQ(q.getIndexCount(), 6);
    }
}

// A square loaded from a ".qrk" file and drawn as an interface quark covers exactly its pixels.
TEST_F(QuarkMeshTest, LoadedMeshDrawsWhereTheQuarkIs) {
    const std::string obj = file("square.obj", squareObj);
    Quark q = plainQuark();
    ::testing::internal::CaptureStdout();
    q.convertObj(obj);
    ::testing::internal::GetCapturedStdout();
    q.loadQrk(path("square.qrk"));
    q.setBool(0, true);  // interface mode: window pixels
    q.position = vec3(400.0f, 300.0f, 0.0f);
    // The square spans -1 to 1, so this covers x 350 to 450 and y 280 to 320 around (400, 300).
    // That is why (355, 285) and (445, 315) are red and (340, 300) and (400, 330) are not.
    q.scale = vec3(50.0f, 20.0f, 1.0f);
    q.setVec4(0, vec4(1.0f, 0.0f, 0.0f, 1.0f));

    GLuint framebuffer = 0, texture = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 800, 800, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // The viewport matches the 800 by 800 texture and the window size given to initEngine, so
    // window pixels map one to one onto texels.
    glViewport(0, 0, 800, 800);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    q.draw();
    auto red = [](int x, int y) {  // window pixel, y downward
        unsigned char p[4] = {0, 0, 0, 0};
        // GL rows count upward from the bottom: window row y is GL row 799 - y.
        glReadPixels(x, 799 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        // The thresholds allow for rounding of the red colour instead of demanding exact bytes.
        return p[0] > 200 && p[1] < 50;
    };
    EXPECT_TRUE(red(400, 300));
    EXPECT_TRUE(red(355, 285));
    EXPECT_TRUE(red(445, 315));
    EXPECT_FALSE(red(340, 300));
    EXPECT_FALSE(red(400, 330));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    // Called after the test has changed the framebuffer, viewport and depth test, before the next
    // test draws.
    resetDrawState();
}
