// Button program: a rounded, bevelled box of half extent "bounds" with corner radius "rounding" (both in the same
// units, pixels for buttons), so what is drawn matches the hit region; the bevel band is "bevel" times bounds.x wide.
#shader vertex
#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aTexCoord;

uniform mat4 model;
uniform mat4 view;
uniform mat4 ortho;
uniform mat4 uvTransform;
uniform bool ui;

out vec2 local;      // position on the quad, -1 to 1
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
uniform float bevel;
uniform bool useCol;
uniform vec4 inCol;
uniform vec4 colMult;
uniform vec4 colAdd;
uniform sampler2D diffuse;
uniform sampler2D multTex;
uniform sampler2D addTex;
uniform bool useMultTexture;
uniform bool useAddTexture;
uniform bool alphaTest;

// Signed distance to a box of half extent b whose corners are circles of radius r; negative inside.
float boxDistance(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Outward direction of the box edge nearest to p.
vec2 edgeNormal(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    vec2 n = (q.x > 0.0 && q.y > 0.0) ? normalize(q) : (q.x > q.y ? vec2(1.0, 0.0) : vec2(0.0, 1.0));
    return n * sign(p + 1e-6);
}

void main() {
    vec2 halfSize = max(abs(bounds.xy), vec2(1e-4));
    float r = clamp(rounding, 0.0, min(halfSize.x, halfSize.y));
    vec2 p = local * halfSize;
    float d = boxDistance(p, halfSize, r);
    float coverage = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);

    vec4 colour = useCol ? inCol : texture(diffuse, texCoord) * inCol;
    if (useMultTexture) colour *= texture(multTex, texCoord);
    if (useAddTexture) colour += texture(addTex, texCoord);

    // Bevel: lit from the top left of the window (local -x, -y in window pixels), fading toward the inside.
    float band = max(bevel * halfSize.x, 1e-4);
    float depth = clamp(-d / band, 0.0, 1.0);
    float light = dot(edgeNormal(p, halfSize, r), normalize(vec2(-1.0, -1.0)));
    colour.rgb += light * (1.0 - depth) * 0.25;

    colour = colour * colMult + colAdd;
    colour.a *= coverage;
    if (coverage <= 0.0 || (alphaTest && colour.a < 0.01)) discard;
    fragColor = colour;
}
