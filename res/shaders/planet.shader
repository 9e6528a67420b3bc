// Body layer program: a disc cut from the "distance" texture in glyph mode, coloured by the texture or the colour,
// then the multiply and add textures, "colMult"/"colAdd" and the alpha test; the standard set of uniforms.
#shader vertex
#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec3 aNormal;

uniform mat4 model;
uniform mat4 view;
uniform mat4 ortho;
uniform mat4 uvTransform;
uniform bool ui;

out vec2 texCoord;   // transformed texture coordinate
out vec2 quadCoord;  // untransformed texture coordinate, for the glyph and mask images
out vec3 normal;

void main() {
    quadCoord = aTexCoord;
    texCoord = (uvTransform * vec4(aTexCoord, 0.0, 1.0)).xy;
    normal = mat3(model) * aNormal;
    // Interface elements are placed in window pixels; everything else is seen through the camera.
    gl_Position = ui ? ortho * model * aPosition : ortho * view * model * aPosition;
}

#shader fragment
#version 330 core
in vec2 texCoord;
in vec2 quadCoord;
in vec3 normal;
out vec4 fragColor;

uniform bool useCol;
uniform vec4 inCol;
uniform vec4 colMult;
uniform vec4 colAdd;
uniform bool useMask;
uniform bool isGlyph;
uniform bool useAddTexture;
uniform bool useMultTexture;
uniform float glyphClip;
uniform float softEdge;
uniform bool alphaTest;
uniform bool antiAlias;
uniform sampler2D diffuse;
uniform sampler2D mask;
uniform sampler2D distance;
uniform sampler2D addTex;
uniform sampler2D multTex;

void main() {
    vec4 colour = useCol ? inCol : texture(diffuse, texCoord) * inCol;
    if (isGlyph) {
        // Coverage (or distance) in red: opaque above glyphClip, a ramp softEdge wide around it, at least a pixel.
        float d = texture(distance, quadCoord).r;
        float edge = max(softEdge, 1e-4);
        if (antiAlias) edge = max(edge, fwidth(d));
        colour.a *= smoothstep(glyphClip - edge * 0.5, glyphClip + edge * 0.5, d);
    }
    if (useMask) colour.a *= texture(mask, quadCoord).a;
    if (useMultTexture) colour *= texture(multTex, texCoord);
    if (useAddTexture) colour += texture(addTex, texCoord);
    colour = colour * colMult + colAdd;
    if (alphaTest && colour.a < 0.01) discard;
    fragColor = colour;
}
