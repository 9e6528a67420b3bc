// Bloom blur of the post-processing chain: one pass of a 9-tap binomial blur along one axis, its light raised by
// "bloomAmount" (each pass multiplies it by 1 + bloomAmount, so the bloom grows brighter and wider with the passes).
#shader vertex
#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 texCoord;
out vec2 uv;

void main() {
    uv = texCoord;
    gl_Position = vec4(position.xy, 0.0, 1.0);
}

#shader fragment
#version 330 core
in vec2 uv;
out vec4 fragColor;

uniform sampler2D image;     // the previous pass (the clipped scene for the first one)
uniform float bloomAmount;   // gain of one pass
uniform bool horizontal;     // blur along x, else along y

// binomial weights 70, 56, 28, 8, 1 out of 256: the centre, then each side
const float weights[5] = float[5](0.2734375, 0.21875, 0.109375, 0.03125, 0.00390625);

void main() {
    vec2 texel = (horizontal ? vec2(1.0, 0.0) : vec2(0.0, 1.0)) / vec2(textureSize(image, 0));
    vec3 sum = texture(image, uv).rgb * weights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(image, uv + texel * float(i)).rgb * weights[i];
        sum += texture(image, uv - texel * float(i)).rgb * weights[i];
    }
    fragColor = vec4(sum * (1.0 + bloomAmount), 1.0);
}
