// Shader file parsing from small fixtures: marker lines, alternating sections, and missing files.
// Parsing makes no GL call, so these run without a window.
#include <gtest/gtest.h>

#include <cstdio>

#include "lumetra.h"
#include "scratchfolder.h"

namespace {

// One fixture: `what` names the case in the failure trace, `file` is the whole text written to
// disk, and `vertex` and `fragment` are the two texts expected back.
struct ParseCase {
    const char* what;
    const char* file;
    const char* vertex;
    const char* fragment;
};
// Traced from the cases: a marker line selects vertex when it contains "vertex", otherwise
// fragment when it contains "fragment", otherwise nothing changes; text before the first marker is
// dropped, and every kept line gains a newline.
const ParseCase parseCases[] = {
    {"one line per section", "#shader vertex\na\n#shader fragment\nb\n", "a\n", "b\n"},
    {"a second vertex marker continues the vertex text", "#shader vertex\nx\n#shader fragment\ny\n#shader vertex\nz\n",
     "x\nz\n", "y\n"},
    {"a marker with neither word keeps the selection", "#shader fragment\nf1\n#shader geometry\nf2\n", "",
     "f1\nf2\n"},
    {"a comment holding the marker and vertex switches section",
     "#shader fragment\nf\n// #shader vertex goes here\nv\n", "v\n", "f\n"},
    {"vertex is tested first", "#shader fragment vertex\nv\n", "v\n", ""},
    {"lines before any marker belong to neither text", "stray\n#shader vertex\nv\n", "v\n", ""},
    {"no markers at all", "just text\n", "", ""},
    {"last line without a newline still ends with one", "#shader fragment\nlast", "", "last\n"},
};

TEST(ShaderFile, SectionsSplitAtMarkerLines) {
    const lumetra::test::ScratchFolder scratch("lumetra-shaderfile-");
    for (const ParseCase& c : parseCases) {
        SCOPED_TRACE(c.what);
        // Each case writes its text to fixture.shader in the scratch folder and parses that path,
        // so no case depends on files in the repository.
        const ShaderSource s = parseShaderFile(scratch.file("fixture.shader", c.file));
        EXPECT_EQ(s.vertex, c.vertex);
        EXPECT_EQ(s.fragment, c.fragment);
    }
}

TEST(ShaderFile, MissingFileGivesTwoEmptyTextsAndNoMessage) {
    testing::internal::CaptureStdout();
    const ShaderSource s = parseShaderFile("res/shaders/does-not-exist.shader");
    // Standard output is captured around the call, so any message printed for the missing file
    // fails the test.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(s.vertex.empty());
    EXPECT_TRUE(s.fragment.empty());
}

TEST(ShaderFile, BuiltInShaderFilesHaveBothSections) {
    // These paths are relative, so the test only finds the files when it runs from the directory
    // that holds res/.
    const char* files[] = {"res/shaders/shader.shader", "res/shaders/text.shader", "res/shaders/colorstexture.shader"};
    for (const char* f : files) {
        const ShaderSource s = parseShaderFile(f);
        EXPECT_NE(s.vertex.find("#version 330 core"), std::string::npos) << f;
        EXPECT_NE(s.fragment.find("#version 330 core"), std::string::npos) << f;
    }
}

}  // namespace
