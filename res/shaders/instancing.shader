// Instancing program: one quad per instance, the instance's model matrix in attributes 3 to 6 (its columns) under
// "parent"; in glyph mode the "distance" texture's red channel is cut at "glyphClip" with a "softEdge" wide ramp.
#shader vertex
#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 3) in mat4 aInstance;

uniform mat4 parent;
uniform mat4 view;
uniform mat4 ortho;
uniform mat4 uvTransform;
uniform bool ui;

out vec2 texCoord;

void main() {
    texCoord = (uvTransform * vec4(aTexCoord, 0.0, 1.0)).xy;
    vec4 placed = parent * aInstance * aPosition;
    gl_Position = ui ? ortho * placed : ortho * view * placed;
}

#shader fragment
#version 330 core
in vec2 texCoord;
out vec4 fragColor;

uniform bool useCol;
uniform vec4 inCol;
uniform vec4 colMult;
uniform vec4 colAdd;
uniform bool isGlyph;
uniform float glyphClip;
uniform float softEdge;
uniform bool alphaTest;
uniform sampler2D diffuse;
uniform sampler2D distance;

void main() {
    vec4 colour = useCol ? inCol : texture(diffuse, texCoord) * inCol;
    if (isGlyph) {
        float field = texture(distance, texCoord).r;
        colour.a *= smoothstep(glyphClip - softEdge, glyphClip + softEdge, field);
    }
    colour = colour * colMult + colAdd;
    if (alphaTest && colour.a < 0.01) discard;
    fragColor = colour;
}
