// Pixel-drawing program: draws one cell of a texture being built texel by texel. A quad of half size "scale"
// (target pixels) is placed so that "offset" (i - W/2 + 1, j - H/2 + 1) covers exactly texel (i, j) of the W x H target.
#shader vertex
#version 330 core
layout(location = 0) in vec4 aVertex;   // x, y, u, v

uniform mat4 ortho;    // target pixels to clip space: left 0, right W, bottom 0, top H
uniform vec4 scale;    // half size of the quad in target pixels (x, y)
uniform vec4 offset;   // cell position (x, y) as the drawing functions count it

out vec2 texCoord;

void main() {
    vec2 targetSize = vec2(2.0 / ortho[0][0], 2.0 / ortho[1][1]);
    vec2 centre = offset.xy + targetSize * 0.5 - 0.5;
    texCoord = aVertex.zw;
    gl_Position = ortho * vec4(centre + aVertex.xy * scale.xy, 0.0, 1.0);
}

#shader fragment
#version 330 core
in vec2 texCoord;
out vec4 fragColor;

uniform bool useTex;
uniform vec4 inCol;
uniform sampler2D image;   // unit 0

void main() {
    fragColor = useTex ? inCol * texture(image, texCoord) : inCol;
}
