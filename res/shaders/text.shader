// Text program: one glyph quad per draw, its coverage in the red channel of the "distance" texture, cut at
// "glyphClip" with a "softEdge" wide ramp; "textAnaglyph" splits red and cyan a pixel apart.
#shader vertex
#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aTexCoord;

uniform mat4 model;
uniform mat4 view;
uniform mat4 ortho;
uniform bool ui;

out vec2 texCoord;

void main() {
    texCoord = aTexCoord;
    gl_Position = ui ? ortho * model * aPosition : ortho * view * model * aPosition;
}

#shader fragment
#version 330 core
in vec2 texCoord;
out vec4 fragColor;

uniform vec4 inCol;
uniform vec4 colMult;
uniform vec4 colAdd;
uniform float glyphClip;
uniform float softEdge;
uniform bool alphaTest;
uniform bool textAnaglyph;
uniform sampler2D distance;

float coverage(vec2 uv) {
    float d = texture(distance, uv).r;
    float edge = max(max(softEdge, fwidth(d)), 1e-4);
    return smoothstep(glyphClip - edge * 0.5, glyphClip + edge * 0.5, d);
}

void main() {
    vec4 colour = inCol;
    if (textAnaglyph) {
        vec2 step = vec2(1.0 / float(textureSize(distance, 0).x), 0.0);
        float left = coverage(texCoord - step), right = coverage(texCoord + step);
        colour = vec4(colour.r * left, colour.g * right, colour.b * right, colour.a * max(left, right));
    } else {
        colour.a *= coverage(texCoord);
    }
    colour = colour * colMult + colAdd;
    if (alphaTest && colour.a < 0.01) discard;
    fragColor = colour;
}
