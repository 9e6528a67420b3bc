// Tests of the paragraph's line wrapping, with a font whose every glyph advances ten pixels at size ten, so that
// a character is worth exactly font size pixels: cuts at spaces, long words, indents, newlines, missing fonts.
#include <gtest/gtest.h>

#include "lumetra.h"
#include "paragraphquark.h"

namespace {

// Every char code advances 10 px (640 in 1/64 pixel); the font's size is 10, so its height measures 10.
void installTenPixelFont() {
    // Every signed char value from -128 to 127 gets a glyph, so each of the 256 codes measures the
    // same; both tests call this first, and a second call only rewrites the same entries.
    auto& glyphs = fonts["tenpx"];
    for (int c = -128; c < 128; ++c) glyphs[static_cast<char>(c)] = {0, ivec2(0), ivec2(0), ivec2(640, 0)};
    fontSizes["tenpx"] = 10;
}

// One wrapping case: the expected lines also fix the expected box, whose height is one font size
// per line.
struct WrapCase {
    const char* what;
    std::string text;
    float width;
    float fontSize;
    float indent;
    const char* font;
    std::vector<std::string> lines;
};

TEST(ParagraphWrap, LinesTable) {
    installTenPixelFont();
    // With a 30 px indent in a 30 px box no character fits on the first line, so the table expects
    // an empty line before the text.
    const WrapCase cases[] = {
        {"empty text", "", 100, 10, 0, "tenpx", {""}},
        {"newline then text", "a\nb", 100, 10, 0, "tenpx", {"a\n", "b"}},
        {"trailing newline", "ab\n", 100, 10, 0, "tenpx", {"ab\n", ""}},
        {"cut just after a space", "aaa bbb", 50, 10, 0, "tenpx", {"aaa ", "bbb"}},
        {"word wider than the width", "abcdefgh", 30, 10, 0, "tenpx", {"a", "bcd", "e", "fgh"}},
        {"indent at the width", "ab", 30, 10, 30, "tenpx", {"", "ab"}},
        {"indent beyond the width again after a newline", "a\nb", 30, 10, 40, "tenpx", {"", "a\n", "", "b"}},
        {"indent after a newline, none after a cut", "a\nbbbbbb", 50, 10, 20, "tenpx", {"a\n", "b", "bbbbb"}},
        {"font size scales the measure", "aaaa", 50, 20, 0, "tenpx", {"a", "aaa"}},
        {"font never loaded breaks only at newlines", "aaaa bbbb\ncc", 10, 10, 0, "never loaded",
         {"aaaa bbbb\n", "cc"}},
    };
    for (const WrapCase& c : cases) {
        ParagraphQuark p(vec3(0.0f), c.text, c.width, c.fontSize, c.indent, c.font);
        EXPECT_EQ(p.lines, c.lines) << c.what;
        // For example, 'font size scales the measure' wraps into two lines at size 20, so the box
        // must be 50 by 40.
        EXPECT_EQ(p.scale, vec3(c.width, c.lines.size() * c.fontSize, 0.0f)) << c.what;
    }
}

TEST(ParagraphWrap, SettersMarkTheRenderingStale) {
    installTenPixelFont();
    ParagraphQuark p(vec3(0.0f), "text", 100, 10, 0, "tenpx");
    EXPECT_FALSE(p.upToDate);
    // These defaults come from the full constructor; the default-constructed quark below differs,
    // with bool 0 false.
    EXPECT_EQ(p.getInt(7), 1);
    EXPECT_FLOAT_EQ(p.getFloat(0), 0.4f);
    EXPECT_EQ(p.getVec4(0), vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(p.getBool(0));
    EXPECT_FALSE(p.getBool(1));
    struct Setter {
        const char* what;
        void (*apply)(ParagraphQuark&);
    };
    const Setter setters[] = {
        {"int", [](ParagraphQuark& q) { q.setInt(7, 1); }},
        {"float", [](ParagraphQuark& q) { q.setFloat(5, 0.0f); }},
        {"vec4", [](ParagraphQuark& q) { q.setVec4(0, q.getVec4(0)); }},
        {"bool", [](ParagraphQuark& q) { q.setBool(0, true); }},
        {"mat4", [](ParagraphQuark& q) { q.setMat4(0, mat4(1.0f)); }},
        {"string", [](ParagraphQuark& q) { q.setString(0, "text"); }},
        {"vertex array", [](ParagraphQuark& q) { q.setVAO(0, 6); }},
    };
    // The flag is raised again before each setter, so each is checked alone, and a cleared flag
    // comes from the call itself rather than from a changed value.
    for (const Setter& s : setters) {
        p.upToDate = true;
        s.apply(p);
        EXPECT_FALSE(p.upToDate) << s.what << ", even with an unchanged value";
    }

    // A default-constructed quark still names the arial font but holds no lines at all, not even
    // the single empty line the table expects for empty text.
    ParagraphQuark empty;
    EXPECT_EQ(empty.getString(1), "arial");
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_FALSE(empty.getBool(0));
}

}  // namespace
