// Tests of ParticleQuark: the instance list and the shared instance buffer, the far-to-near sort, and the one
// instanced draw of soft discs at their instance positions.
#include <gtest/gtest.h>

#include <algorithm>

#include "particlequark.h"
#include "quarktestsupport.h"

namespace {

std::vector<mat4> bufferContents() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    std::vector<mat4> list(static_cast<size_t>(bytes) / sizeof(mat4));
    if (!list.empty()) glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return list;
}

mat4 at(vec3 p) { return transform(p, vec3(1.0f), vec3(0.0f), mat4(1.0f)); }

TEST(ParticleQuark, BuiltAfterStartUpItDrawsSoftDiscs) {
    ParticleQuark p;
    EXPECT_NE(particleShader, 0u);
    EXPECT_EQ(p.getInt(5), static_cast<int>(particleShader));
    EXPECT_EQ(p.getInt(6), 1);
    EXPECT_EQ(p.getInt(3), static_cast<int>(loadTexture("res/textures/circleDist.png", GL_LINEAR, GL_REPEAT)));
    EXPECT_FALSE(p.getBool(0));
    EXPECT_EQ(p.getInt(4), static_cast<int>(quadVao));
    EXPECT_TRUE(p.instances.empty());
}

TEST(ParticleQuark, EveryAddUploadsTheWholeListIntoTheSharedBuffer) {
    ParticleQuark first;
    first.addParticle(vec3(1.0f, 2.0f, 3.0f), vec3(2.0f), vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(first.instances[0], transform(vec3(1.0f, 2.0f, 3.0f), vec3(2.0f), vec3(0.0f, 0.0f, 1.0f), mat4(1.0f)));
    EXPECT_EQ(vec3(first.instances[0][3]), vec3(1.0f, 2.0f, 3.0f));
    std::vector<mat4> held = bufferContents();
    ASSERT_EQ(held.size(), 1u);   // exactly 64 bytes
    EXPECT_EQ(held[0], first.instances[0]);

    ParticleQuark second;
    second.addInstance(at(vec3(7.0f)));
    second.addInstance(at(vec3(8.0f)));
    held = bufferContents();
    ASSERT_EQ(held.size(), 2u);   // the second quark's list
    EXPECT_EQ(held[1], at(vec3(8.0f)));
}

TEST(ParticleQuark, WorldSpaceDrawSortsFarToNear) {
    resetDrawState();
    Capture target;
    const Camera saved = camera;
    camera = Camera(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), -90.0f, 0.0f);
    ParticleQuark p;
    p.addInstance(at(vec3(0.0f, 0.0f, 0.0f)));    // distance 1
    p.addInstance(at(vec3(0.0f, 0.0f, -2.0f)));   // distance 3
    p.addInstance(at(vec3(0.0f, 0.0f, -1.0f)));   // distance 2
    EXPECT_TRUE(instanceFartherFromCamera(p.instances[1], p.instances[0]));
    EXPECT_FALSE(instanceFartherFromCamera(p.instances[0], p.instances[0]));
    p.draw();
    const float expected[] = {-2.0f, -1.0f, 0.0f};
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(p.instances[i][3].z, expected[i]) << i;
    std::vector<mat4> held = bufferContents();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0], p.instances[0]);
    camera = saved;
}

TEST(ParticleQuark, EmptyQuarkLeavesTheDrawStateAlone) {
    resetDrawState();
    ParticleQuark p;
    currentShader = 12345;
    p.draw();
    EXPECT_EQ(currentShader, 12345u);
    resetDrawState();
}

TEST(ParticleQuark, InterfaceParticlesAreDrawnAtTheirInstancePositions) {
    resetDrawState();
    Capture target;
    ParticleQuark p;
    p.setBool(0, true);
    p.setVec4(0, vec4(1.0f, 1.0f, 0.0f, 1.0f));
    const vec3 places[] = {{100, 100, 0}, {400, 300, 0}, {700, 650, 0}};
    for (const vec3& place : places) p.addParticle(place, vec3(40.0f, 40.0f, 1.0f), vec3(0.0f));

    // Another quark with a shorter list uploads last; the ui draw must still show all three of ours.
    ParticleQuark other;
    other.addInstance(at(vec3(-1000.0f)));

    p.draw();
    for (const vec3& place : places) {
        EXPECT_TRUE(colourNear(target.at(int(place.x), int(place.y)), vec4(1.0f, 1.0f, 0.0f, 1.0f))) << place.x;
        // The disc is soft and round: the quad's corner stays clear.
        EXPECT_TRUE(colourNear(target.at(int(place.x) + 38, int(place.y) + 38), vec4(0.0f, 0.0f, 0.0f, 1.0f)))
            << place.x;
    }
    EXPECT_TRUE(colourNear(target.at(250, 200), vec4(0.0f, 0.0f, 0.0f, 1.0f)));
    // The list keeps its insertion order in ui mode.
    EXPECT_EQ(vec3(p.instances[0][3]), places[0]);
    EXPECT_EQ(vec3(p.instances[2][3]), places[2]);
    resetDrawState();
}

// The shared buffer held this quark's list at its last draw; then the quark takes over another list of the same
// length, as an owner may do: by copy assignment, by a swap of the lists (as the explorer's bodies hand their trails
// over when they are sorted), or by a sort of the quarks themselves. Its next ui draw must show the new places.
TEST(ParticleQuark, InterfaceDrawShowsTheListTheQuarkHoldsNow) {
    resetDrawState();
    const vec3 oldPlaces[] = {{100, 100, 0}, {100, 300, 0}};
    const vec3 newPlaces[] = {{600, 100, 0}, {600, 300, 0}};
    auto fill = [](ParticleQuark& p, const vec3 (&places)[2]) {
        p.setBool(0, true);
        p.setVec4(0, vec4(1.0f, 1.0f, 0.0f, 1.0f));
        for (const vec3& place : places) p.addParticle(place, vec3(30.0f, 30.0f, 1.0f), vec3(0.0f));
    };
    enum Handover { copyAssignment, swapOfLists, sortOfQuarks };
    const struct {
        const char* what;
        Handover handover;
    } cases[] = {
        {"copy assignment", copyAssignment},
        {"swap of the lists", swapOfLists},
        {"sort of the quarks", sortOfQuarks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ParticleQuark> quarks(2);
        fill(quarks[0], oldPlaces);
        fill(quarks[1], newPlaces);
        ParticleQuark& drawn = quarks[0];
        {
            Capture first;
            drawn.draw();   // the buffer now holds the old places, uploaded for this quark
            ASSERT_TRUE(colourNear(first.at(100, 100), vec4(1.0f, 1.0f, 0.0f, 1.0f)));
        }
        switch (c.handover) {
        case copyAssignment: drawn = quarks[1]; break;
        case swapOfLists: drawn.instances.swap(quarks[1].instances); break;
        case sortOfQuarks:
            std::sort(quarks.begin(), quarks.end(), [](const ParticleQuark& a, const ParticleQuark& b) {
                return a.instances[0][3].x > b.instances[0][3].x;
            });
            break;
        }
        ASSERT_EQ(vec3(drawn.instances[0][3]), newPlaces[0]);
        Capture target;
        drawn.draw();
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(colourNear(target.at(int(newPlaces[i].x), int(newPlaces[i].y)), vec4(1.0f, 1.0f, 0.0f, 1.0f)))
                << "new place " << i;
            EXPECT_TRUE(colourNear(target.at(int(oldPlaces[i].x), int(oldPlaces[i].y)), vec4(0.0f, 0.0f, 0.0f, 1.0f)))
                << "old place " << i;
        }
    }
    resetDrawState();
}

}  // namespace
