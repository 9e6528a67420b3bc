// Bloom clip of the post-processing chain: keeps the bright parts of the scene for the blur and turns the rest black.
// A pixel is kept whole when its brightest component reaches "clipAt" (within half an 8-bit step).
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

uniform sampler2D image;   // the scene
uniform float clipAt;      // brightness from which a pixel blooms

void main() {
    vec3 colour = texture(image, uv).rgb;
    float brightness = max(colour.r, max(colour.g, colour.b));
    fragColor = vec4(brightness >= clipAt - 0.5 / 255.0 ? colour : vec3(0.0), 1.0);
}
