// Fonts and camera: FreeType glyphs kept per font name, text measuring and drawing, and the one global camera
// with the clip distances of the perspective projection.
#pragma once

#include <map>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "glheaders.h"

namespace lumetra::world {
// One glyph of a loaded font.
struct Character {
    unsigned texture;   // GL name of the padded glyph image (coverage in red, one transparent texel around)
    ivec2 size;         // padded image size: bitmap width + 2, rows + 2
    ivec2 bearing;      // bitmap left - 1, bitmap top - 1, in pixels
    ivec2 advance;      // pen advance x, y in 1/64 pixel
};
}  // namespace lumetra::world

// Fonts
extern std::map<std::string, std::map<char, lumetra::world::Character>> fonts;   // glyphs by font name and char
extern std::map<std::string, int> fontSizes;                                     // pixel size by font name
extern FT_Library ftLibrary;                                                     // set by initFreeType

void initFreeType();
// Glyphs of codes 0 to count - 1 at pixelSize pixels; a name already loaded keeps its first glyphs and size.
void loadFont(const char* path, std::string name, unsigned pixelSize, unsigned char count);
vec2 measureText(const std::string& text, const char* font, float spacingX, float spacingY);
// Draws a string, one quad per character, fitted into the current model matrix; arguments as for draw.
void drawText(const std::string& text, const char* font, GLuint texture, vec4 colour, float layer, int count,
              float spacingX, float spacingY);
void drawTextGlyphs(const std::string& text, const char* font, GLuint texture, vec4 colour, float layer, int count,
                    float spacingX, float spacingY);
std::string newlinesToSpaces(std::string text);
void resetFontState();   // the font module's reset hook; nothing to reset

// Widest field of view the wheel gives in first person, degrees: a perspective of 180 degrees is degenerate and
// draws nothing, while at 179 the bodies still show (Earth from the start view as a dot of a few pixels).
constexpr float widestFov = 179.0f;

// Camera: first person (mode != 0) looking along front, or orbit (mode 0) around position at distance.
class Camera {
public:
    int mode = 1;                  // 0 orbit, anything else first person
    bool flat = true;              // keyboard movement stays in the plane normal to worldUp
    vec3 position;                 // first person: the eye; orbit: the point looked at
    vec3 front{0.0f, 0.0f, -1.0f}; // unit view direction
    vec3 up{0.0f};                 // unit up vector of the basis
    vec3 right{0.0f};              // unit right vector of the basis
    vec3 left{0.0f};               // -right
    vec3 down{0.0f};               // -up
    vec3 back{0.0f};               // -front
    vec3 worldUp;                  // the world's up direction
    float yaw;                     // degrees
    float pitch;                   // degrees
    float speed = 2.5f;            // keyboard movement, units per second
    float sensitivity = 0.1f;      // degrees per unit of mouse movement
    float fov = 116.0f;            // vertical field of view, degrees
    float distance = 1.0f;         // orbit distance

    Camera(vec3 position, vec3 worldUp, float yaw, float pitch);
    void updateVectors();
    vec3 eye() const;            // first person: position; orbit: distance behind position along front
    mat4 viewRotation() const;   // the view's turn alone: the view from an eye at the origin
    // The view's turn after the move of the eye to the origin. The turn comes from front itself: a look-at towards
    // a point one step ahead would take its direction from the difference of two nearly equal coordinates, which
    // far from the origin rounds away.
    mat4 viewMatrix() const;
    void mouseLook(float dx, float dy, bool constrainPitch);
    // Zooms: first person changes fov, kept within 1 and widestFov; orbit changes distance, kept above 0.1.
    void scroll(float dy);
    void moveTowards(vec3 target, float k);
    void keyboardMove(int direction);   // 0 forward, 1 backward, 2 left, 3 right, 4 up, 5 down
};

extern Camera camera;     // the one camera: at (0, 0, 1), world up (0, 1, 0), yaw -90, pitch 0
extern float nearPlane;   // near clip distance of the perspective projection (0.05)
extern float farPlane;    // far clip distance (100)
