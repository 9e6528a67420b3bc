// Tests of the explorer scene, driven frame by frame through the input globals, with pixels read back.
#include "explorertestsupport.h"

#include <cmath>

namespace {

float brightness(vec4 c) { return c.r + c.g + c.b; }

// Points the free camera from `eye` towards `target`.
void look(vec3 eye, vec3 target) {
    const vec3 f = glm::normalize(target - eye);
    camera.position = eye;
    camera.yaw = glm::degrees(std::atan2(f.z, f.x));
    camera.pitch = glm::degrees(std::asin(f.y));
    camera.updateVectors();
}

TEST_F(ExplorerTest, StartShowsEarthAsRoundDiscOfOneDiameter) {
    frames(70);   // the information slide, open at start, has closed
    screenshot("start");
    const std::vector<unsigned char> image = readWindow();
    // Earth's disc seen from 13,000 km: its radius in pixels through the perspective of a 116 degree view.
    const float radius = 0.06378f / 0.13f * (400 / std::tan(glm::radians(58.0f)));
    for (int a = 0; a < 8; ++a) {
        const float angle = a * 0.785398f;
        const vec2 dir(std::cos(angle), std::sin(angle));
        const vec2 inside = vec2(400) + dir * radius * 0.92f;
        const vec2 outside = vec2(400) + dir * radius * 1.08f;
        EXPECT_GT(brightness(pixelAt(image, int(inside.x), int(inside.y))), 1.0f) << "surface at angle " << a;
        const vec4 rim = pixelAt(image, int(outside.x), int(outside.y));
        EXPECT_LT(brightness(rim), 0.8f) << "atmosphere at angle " << a;
        EXPECT_GT(rim.b, 0.1f) << "atmosphere at angle " << a;
    }
    EXPECT_LT(brightness(pixelAt(image, 400, int(400 + radius * 1.45f))), 0.05f) << "space beyond the shells";
}

TEST_F(ExplorerTest, InnerBodiesShowAtTheirRealDistance) {
    frames(70);
    look(vec3(1000, 0, 1500), vec3(1000, 0, 0));
    frames(2);
    screenshot("inner");
    // Each a few pixels wide or less, far beyond the far plane: its glow colour.
    expectBodyColours({{"sun", {1, 0.9f, 0.4f}}, {"mercury", {0.5f, 0.5f, 0.5f}}, {"venus", {0.5f, 0.3f, 0}},
                       {"mars", {1, 0.4f, 0}}});
}

TEST_F(ExplorerTest, OuterBodiesShowAtTheirRealDistance) {
    frames(70);
    look(vec3(30000, 0, 40000), vec3(30000, 0, 0));
    frames(2);
    screenshot("outer");
    expectBodyColours({{"jupiter", {0.9f, 0.6f, 0.4f}}, {"saturn", {0.6f, 0.6f, 0.4f}}, {"uranus", {0.9f, 0.9f, 1}},
                       {"neptune", {0, 0, 1}}, {"pluto", {0.5f, 0.5f, 0.5f}}});
}

TEST_F(ExplorerTest, Views) {
    frames(70);
    easyViewButton.pressed = true;
    look(vec3(1000, 0, 1500), vec3(1000, 0, 0));
    frames(3);
    screenshot("easy-inner");
    easyViewButton.pressed = false;
    camera = Camera(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), -90.0f, 0.0f);
    camera.position = vec3(1496.0f, 0.0f, 0.13f);
    frame();
    click(400, 400);
    frames(120);
    screenshot("orbit-earth");
    click(30, 700);
    frames(70);
    screenshot("info");
    keys[292] = true;
    frames(3);
    screenshot("f3");
}

}  // namespace
