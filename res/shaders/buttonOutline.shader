// Outline program: the edge of the rounded box of button.shader ("bounds" half extent, "rounding" corner radius),
// a line two units wide just inside it, in the draw colour.
#shader vertex
#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aTexCoord;

uniform mat4 model;
uniform mat4 view;
uniform mat4 ortho;
uniform mat4 uvTransform;
uniform bool ui;

out vec2 local;
out vec2 texCoord;

void main() {
    local = aPosition.xy;
    texCoord = (uvTransform * vec4(aTexCoord, 0.0, 1.0)).xy;
    gl_Position = ui ? ortho * model * aPosition : ortho * view * model * aPosition;
}

#shader fragment
#version 330 core
in vec2 local;
in vec2 texCoord;
out vec4 fragColor;

uniform vec4 bounds;
uniform float rounding;
uniform bool useCol;
uniform vec4 inCol;
uniform vec4 colMult;
uniform vec4 colAdd;
uniform sampler2D diffuse;
uniform bool alphaTest;

float boxDistance(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    const float thickness = 2.0;
    vec2 halfSize = max(abs(bounds.xy), vec2(1e-4));
    float r = clamp(rounding, 0.0, min(halfSize.x, halfSize.y));
    vec2 p = local * halfSize;
    float d = boxDistance(p, halfSize, r);
    float ring = abs(d + thickness * 0.5) - thickness * 0.5;
    float coverage = clamp(0.5 - ring / max(fwidth(d), 1e-4), 0.0, 1.0);

    vec4 colour = useCol ? inCol : texture(diffuse, texCoord) * inCol;
    colour = colour * colMult + colAdd;
    colour.a *= coverage;
    if (coverage <= 0.0 || (alphaTest && colour.a < 0.01)) discard;
    fragColor = colour;
}
