// Body glow program: a soft round halo of "inCol" cut from the "distance" disc, so that a body too small to see
// still shows as a coloured dot. The halo never shrinks below a few pixels; its alpha is kept within 0 and 1.
// Depth testing is off while bodies draw and they lie far beyond the far plane, so depth comes from "layer".
#shader vertex
#version 330 core
layout(location = 0) in vec4 aPosition;

uniform mat4 model;
uniform mat4 view;
uniform mat4 ortho;
uniform vec2 screen;
uniform float layer;

out vec2 quadCoord;   // -1..1 across the halo

const float minRadiusPixels = 6.0;

void main() {
    // The sprite faces the camera; its height is the halo's size (its width is stretched, the halo is round).
    vec4 centre = view * model * vec4(0.0, 0.0, 0.0, 1.0);
    float radius = length(model[1].xyz);
    float depth = max(-centre.z, 0.0);
    float smallest = minRadiusPixels * 2.0 / max(screen.y, 1.0) * depth / ortho[1][1];
    quadCoord = aPosition.xy;
    vec4 clip = ortho * (centre + vec4(aPosition.xy * max(radius, smallest), 0.0, 0.0));
    clip.z = clamp(-0.01 * layer, -0.9, 0.9) * clip.w;
    gl_Position = clip;
}

#shader fragment
#version 330 core
in vec2 quadCoord;
out vec4 fragColor;

uniform vec4 inCol;
uniform vec4 colMult;
uniform vec4 colAdd;
uniform float glyphClip;
uniform float softEdge;
uniform sampler2D distance;

void main() {
    float d = texture(distance, quadCoord * 0.5 + 0.5).r;
    float edge = max(softEdge, 1e-4);
    float glow = smoothstep(glyphClip - edge * 0.5, glyphClip + edge * 0.5, d);
    vec4 colour = vec4(inCol.rgb, clamp(inCol.a, 0.0, 1.0) * glow * glow);
    colour = colour * colMult + colAdd;
    if (colour.a < 0.004) discard;
    fragColor = colour;
}
