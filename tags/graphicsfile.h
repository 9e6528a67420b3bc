// GraphicsFile: a colour image stored in a tag file, read into one RGBA colour per pixel.
// The pixels are the IntArray "Image" inside the compound "Graphics" of the root; each packs alpha, blue, green, red.
#pragma once

#include <glm/vec4.hpp>

#include <vector>

namespace lumetra::tags {

class GraphicsFile {
public:
    GraphicsFile() = default;
    // Reads the tag file at path and decodes its pixels; a file without the image gives no colours.
    // Throws TagFileError when the file cannot be read or is refused.
    explicit GraphicsFile(const char* path);

    // The colours in pixel order, components from 0 to 1.
    const std::vector<glm::vec4>& getColors() const { return colors; }

private:
    std::vector<glm::vec4> colors;  // one (red, green, blue, alpha) per pixel of the image
};

}  // namespace lumetra::tags
