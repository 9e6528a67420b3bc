// GraphicsFile: finding the pixels of the image in a tag file and unpacking them into colours.
// Only the first child of each name counts; a child of another kind ends the reading quietly.
#include "graphicsfile.h"
#include "arraytags.h"
#include "tagfile.h"

namespace lumetra::tags {

GraphicsFile::GraphicsFile(const char* path) {
    CompoundTag root = readTagFile(path);
    auto* graphics = dynamic_cast<CompoundTag*>(root.get("Graphics"));
    if (graphics == nullptr) return;
    auto* image = dynamic_cast<IntArrayTag*>(graphics->get("Image"));
    if (image == nullptr) return;
    colors.reserve(image->getValue().size());
    for (int32_t v : image->getValue()) {
        uint32_t bits = static_cast<uint32_t>(v);
        double red = bits & 0xFF, green = (bits >> 8) & 0xFF, blue = (bits >> 16) & 0xFF, alpha = bits >> 24;
        colors.emplace_back(static_cast<float>(red / 255.0), static_cast<float>(green / 255.0),
                            static_cast<float>(blue / 255.0), static_cast<float>(alpha / 255.0));
    }
}

}  // namespace lumetra::tags
