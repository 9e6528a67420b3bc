// Colour correction pass of the post-processing chain: up to 32 corrections applied in turn to every pixel of the
// scene, in HSV ("hsv" true) or in RGB. Each correction is a mat4x3, four columns of three components:
//   column 0: lower bound and column 1: upper bound of the range of pixels the correction applies to, per component
//             (hue, saturation, value or red, green, blue). A pixel is corrected only when all three of its components
//             lie in their ranges, bounds included. A lower bound above the upper bound wraps around: the range is then
//             [lower, 1] together with [0, upper], which selects hues across red. (0, 0, 0) to (1, 1, 1) selects all.
//   column 2: multiplier of the three components.
//   column 3: addend of the three components, added after the multiplier.
// The selection tests the pixel as the previous corrections left it. In HSV the hue wraps into 0..1 and saturation and
// value are kept in 0..1; in RGB the components are kept in 0..1.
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

uniform sampler2D image;           // the scene to correct
uniform bool hsv;                  // true: the corrections work on hue, saturation and value; false: on red, green, blue
uniform int length;                // how many entries of corrections apply (at most 32)
uniform mat4x3 corrections[32];

vec3 rgbToHsv(vec3 c) {
    float top = max(c.r, max(c.g, c.b));
    float spread = top - min(c.r, min(c.g, c.b));
    float hue = 0.0;
    if (spread > 0.0) {
        if (top == c.r) hue = mod((c.g - c.b) / spread, 6.0);
        else if (top == c.g) hue = (c.b - c.r) / spread + 2.0;
        else hue = (c.r - c.g) / spread + 4.0;
        hue /= 6.0;
    }
    return vec3(hue, top > 0.0 ? spread / top : 0.0, top);
}

vec3 hsvToRgb(vec3 c) {
    vec3 k = clamp(abs(mod(fract(c.x) * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return c.z * mix(vec3(1.0), k, c.y);
}

bool inRange(float v, float lower, float upper) {
    return lower <= upper ? (v >= lower && v <= upper) : (v >= lower || v <= upper);
}

void main() {
    vec3 colour = texture(image, uv).rgb;
    vec3 v = hsv ? rgbToHsv(colour) : colour;
    for (int i = 0; i < length && i < 32; ++i) {
        mat4x3 k = corrections[i];
        if (inRange(v.x, k[0].x, k[1].x) && inRange(v.y, k[0].y, k[1].y) && inRange(v.z, k[0].z, k[1].z)) {
            v = v * k[2] + k[3];
            if (hsv) v = vec3(fract(v.x), clamp(v.yz, 0.0, 1.0));
            else v = clamp(v, 0.0, 1.0);
        }
    }
    fragColor = vec4(hsv ? hsvToRgb(v) : v, 1.0);
}
