// Composite of the post-processing chain, drawn on the screen quad into the window: the resolved scene plus its
// bloom, then the HSV and the RGB colour factors, the vignette and the gamma.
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

uniform sampler2D screen;     // the resolved (and corrected) scene
uniform sampler2D bloom;      // the blurred bright parts, added to the scene
uniform float vignette;       // darkening at the corners, growing with the squared distance from the centre; 0 is off
uniform vec4 vignetteColor;   // rgb: the factor the corners are multiplied towards; a: how much of it applies
uniform float gamma;          // the colour is raised to 1 / gamma; 1 is off
uniform vec4 hsvMult;         // xyz: factors of hue, saturation and value (w unused)
uniform vec4 hsvAdd;          // xyz: added to hue, saturation and value after the factors (w unused)
uniform vec4 rgbMult;         // rgb: factors of red, green and blue (a unused)
uniform vec4 rgbAdd;          // rgb: added to red, green and blue after the factors (a unused)

// Hue 0..1 (0 red, 1/3 green, 2/3 blue), saturation 0..1, value = the largest component.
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

void main() {
    vec3 colour = texture(screen, uv).rgb + texture(bloom, uv).rgb;

    vec3 hsv = rgbToHsv(colour) * hsvMult.xyz + hsvAdd.xyz;
    hsv.y = clamp(hsv.y, 0.0, 1.0);
    hsv.z = max(hsv.z, 0.0);
    colour = hsvToRgb(hsv);

    colour = colour * rgbMult.rgb + rgbAdd.rgb;

    // 0 at the centre, 1 at the corners
    vec2 fromCentre = (uv - 0.5) * 2.0;
    float edge = dot(fromCentre, fromCentre) * 0.5;
    float darken = clamp(vignette * edge, 0.0, 1.0) * vignetteColor.a;
    colour *= mix(vec3(1.0), vignetteColor.rgb, darken);

    colour = pow(clamp(colour, 0.0, 1.0), vec3(1.0 / gamma));
    fragColor = vec4(colour, 1.0);
}
