// Quark: the engine's drawable element and the base of every interface element. Holds a transform, a layer and six
// typed property lists addressed by small fixed indices, which it copies into the global draw state before drawing.
#pragma once

#include <string>
#include <vector>

#include "glheaders.h"

// Property indices with a meaning shared by every quark (widgets give some of the others their own meaning).
//   int 0 texture, 1 multTexture, 2 addTexture, 3 distanceTexture, 4 vertex array (setVAO only), 5 shader,
//       6 draw mode, 7 paragraph alignment
//   float 0 glyphClip, 1 softEdge, 2 rounding / paragraph width, 3 bevel / font size, 4 indent, 5 line spacing
//   bool 0 ui, 1 alphaTest, 2 billboard
//   vec4 0 colour, 1 colMult, 2 colAdd, 3-7 widget state colours, 8-12 button label colours
//   mat4 0 uvTransform
//   string 0 text, 1 font name
class Quark {
public:
    vec3 position{0.0f};          // model translation; interface quarks: centre in window pixels
    vec3 scale{1.0f};             // model scale; interface quarks: half extent in pixels
    vec3 rotation{0.0f};          // model rotation angles (radians, as transform takes them)
    float layer = 0.0f;           // layer argument of the quark's draws
    std::vector<int> ints;        // int properties
    std::vector<float> floats;    // float properties
    std::vector<bool> bools;      // bool properties
    std::vector<vec4> vec4s;      // vec4 properties
    std::vector<mat4> mat4s;      // mat4 properties
    std::vector<std::string> strings;   // string properties
    int indexCount = 6;           // element count of the mesh draw (6: the built-in quad)

    Quark(vec3 position, float layer, vec3 scale, vec3 rotation);
    Quark(const Quark&) = default;
    Quark& operator=(const Quark&) = default;
    ~Quark();

    virtual void saveDrawState();
    virtual void setVAO(unsigned vao, int count);
    // Meshes from files: a Wavefront OBJ file, or the engine's binary ".qrk" mesh file written by convertObj.
    virtual void loadObj(std::string path);
    virtual void convertObj(std::string path);
    virtual void loadQrk(std::string path);
    // Setters grow the list to index + 1 with zero values, then store. setInt refuses index 4 (use setVAO).
    virtual void setInt(unsigned index, int value);
    virtual void setFloat(unsigned index, float value);
    virtual void setVec4(unsigned index, vec4 value);
    virtual void setBool(unsigned index, bool value);
    virtual void setMat4(unsigned index, mat4 value);
    virtual void setString(unsigned index, const std::string& value);
    // Getters give the list's zero value beyond its end (the all-zero matrix for mat4).
    virtual float getFloat(unsigned index);
    virtual vec4 getVec4(unsigned index);
    virtual bool getBool(unsigned index);
    virtual int getInt(unsigned index);
    virtual mat4 getMat4(unsigned index);
    virtual std::string getString(unsigned index);
    virtual int getIndexCount();
    virtual void update();           // per-frame input hook; nothing in a plain quark
    virtual void applyDrawState();   // the quark's properties into the global draw state
    virtual void draw();             // the mesh, then the text
};

// Value of the exception that setInt throws for index 4, after printing "SET VAO THROUGH SETVAO".
constexpr unsigned long setVaoRefused = 0xC0000008UL;
