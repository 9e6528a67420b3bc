// Pie program: a disc on the quad divided into "slices" slices; slice i covers the turn from "values[i-1]" to
// "values[i]" (cumulative shares), starting at the top and turning clockwise in window pixels, in "colors[i]".
#shader vertex
#version 330 core
layout(location = 0) in vec4 aPosition;

uniform mat4 model;
uniform mat4 view;
uniform mat4 ortho;
uniform bool ui;

out vec2 local;

void main() {
    local = aPosition.xy;
    gl_Position = ui ? ortho * model * aPosition : ortho * view * model * aPosition;
}

#shader fragment
#version 330 core
in vec2 local;
out vec4 fragColor;

const int maxSlices = 32;
uniform int slices;
uniform float values[maxSlices];
uniform vec3 colors[maxSlices];
uniform vec4 inCol;
uniform vec4 colMult;
uniform vec4 colAdd;

void main() {
    int n = min(slices, maxSlices);
    float radius = length(local);
    float coverage = clamp((1.0 - radius) / max(fwidth(radius), 1e-4) + 0.5, 0.0, 1.0);
    if (n <= 0 || coverage <= 0.0) discard;

    // Window pixels grow downward, so the top of the disc is local -y; the angle grows clockwise on screen.
    float turn = atan(local.x, -local.y) / 6.28318531;
    if (turn < 0.0) turn += 1.0;
    vec3 colour = colors[n - 1];
    for (int i = 0; i < n; ++i) {
        if (turn < values[i]) {
            colour = colors[i];
            break;
        }
    }
    vec4 result = vec4(colour, 1.0) * inCol * colMult + colAdd;
    result.a *= coverage;
    fragColor = result;
}
