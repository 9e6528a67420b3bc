// Image: a picture held as a list of colours in memory and as a GL texture drawn from that list.
// Regions can be cut out of it (crop in place, subImage as a copy); a region is clipped to the picture.
#pragma once

#include <vector>

#include "glheaders.h"

class Image {
public:
    int width = 0;              // pixels per row
    int height = 0;             // number of rows
    int channels = 0;           // colour channels of the source (a file's own count as the decoder reports it)
    std::vector<vec4> pixels;   // colours 0..1, row by row: entry y*width + x is column x of row y
    GLuint texture = 0;         // GL_TEXTURE_2D drawn from pixels with GL_NEAREST; 0 for an empty image; never deleted

    // Decodes an image file. A path containing ".png" decodes to RGBA, any other to RGB (alpha 1).
    // flip sets the decoder's process-wide vertical flip, which stays so for later decodes.
    // A file that fails to decode prints "Failed to load image <path>" and gives an empty image (0 by 0, texture 0).
    Image(const char* path, bool flip);
    // Takes a list of width*height colours, row by row. A shorter list is filled up with transparent black;
    // a negative size counts as 0.
    Image(std::vector<vec4> pixels, int width, int height, int channels);

    // Keeps only the w columns from column x and the h rows from row y, clipped to the image; draws a new texture.
    void crop(int x, int y, int w, int h);
    // A new image of that region (clipped the same way); this image is unchanged.
    Image subImage(int x, int y, int w, int h) const;

private:
    std::vector<vec4> region(int& x, int& y, int& w, int& h) const;
};
