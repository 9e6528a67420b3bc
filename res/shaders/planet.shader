// Body layer program: a round disc, one body diameter across, cut from the "planet" disc texture, with the layer's
// "distance" mask wrapped over it as over a sphere (scrolled by the body's rotation through "uvTransform").
// Depth testing is off while bodies draw and they lie far beyond the far plane, so depth comes from "layer".
#shader vertex
#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aTexCoord;

uniform mat4 model;
uniform mat4 view;
uniform mat4 ortho;
uniform bool ui;
uniform float layer;

out vec2 discCoord;      // position on the disc, the rim at length 1
flat out float vHalf;    // half the disc's height in texture coordinates of the layer's quad

void main() {
    // The quad is twice the disc's width across and, for most layers, 0.476 times as high as it is wide, a little
    // less than the disc: it is grown to hold the whole disc.
    float halfWidth = length(model[0].xyz);
    float halfHeight = max(length(model[1].xyz), 1e-20);
    float grow = max(1.0, 0.5 * halfWidth / halfHeight);
    vec4 corner = vec4(aPosition.x, aPosition.y * grow, aPosition.zw);
    discCoord = vec2(corner.x * 2.0, corner.y * 2.0 * halfHeight / halfWidth);
    vHalf = 0.25 * halfWidth / halfHeight;

    vec4 clip = ui ? ortho * model * corner : ortho * view * model * corner;
    clip.z = clamp(-0.01 * layer, -0.9, 0.9) * clip.w;
    gl_Position = clip;
}

#shader fragment
#version 330 core
in vec2 discCoord;
flat in float vHalf;
out vec4 fragColor;

uniform bool useCol;
uniform vec4 inCol;
uniform vec4 colMult;
uniform vec4 colAdd;
uniform bool isGlyph;
uniform bool useMultTexture;
uniform bool useAddTexture;
uniform float glyphClip;
uniform float softEdge;
uniform bool alphaTest;
uniform bool antiAlias;
uniform mat4 uvTransform;
uniform sampler2D diffuse;
uniform sampler2D distance;
uniform sampler2D multTex;
uniform sampler2D addTex;
uniform sampler2D planet;   // the disc: 1 at the centre, 0.2 on the rim; round on a quad 0.476 as high as wide

float cut(float value, float clipAt, float softness) {
    float edge = max(softness, 1e-4);
    if (antiAlias) edge = max(edge, fwidth(value));
    return smoothstep(clipAt - edge * 0.5, clipAt + edge * 0.5, value);
}

void main() {
    // The disc's outline: the "planet" texture is cut at 0.2, its rim.
    vec2 p = discCoord;
    // Beyond the disc texture's falloff, where it would repeat: outside the disc.
    if (dot(p, p) > 1.6 || abs(p.y) >= 1.0) discard;
    float shape = cut(texture(planet, vec2(0.5 + p.x * 0.238, 0.5 + p.y * 0.5)).r, 0.2, 0.0);
    if (shape <= 0.0) discard;

    // The visible hemisphere of the body: longitude and latitude of the point under p.
    vec2 q = clamp(p, -1.0, 1.0);
    float across = sqrt(max(1.0 - q.y * q.y, 1e-6));
    vec2 sphere = vec2(asin(clamp(q.x / across, -1.0, 1.0)), asin(q.y)) / 1.5707963;
    vec2 uv = (uvTransform * vec4(0.5 + sphere.x * 0.25, 0.5 + sphere.y * vHalf, 0.0, 1.0)).xy;

    vec4 colour = useCol ? inCol : texture(diffuse, uv) * inCol;
    if (isGlyph) colour.a *= cut(texture(distance, uv).r, glyphClip, softEdge);
    if (useMultTexture) colour *= texture(multTex, uv);
    if (useAddTexture) colour += texture(addTex, uv);
    // A little darker towards the rim, as a lit ball.
    float facing = sqrt(max(1.0 - dot(q, q), 0.0));
    colour.rgb *= 0.7 + 0.3 * facing;
    colour.a *= shape;
    colour = colour * colMult + colAdd;
    if (alphaTest && colour.a < 0.01) discard;
    fragColor = colour;
}
