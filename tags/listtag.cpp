// ListTag: measuring the elements of every kind by the published layout, encoding, and decoding them into text.
// Arrays, lists and compounds as elements are measured field by field, so the stored bytes are exactly the buffer's.
#include "listtag.h"
#include "tagbytes.h"

#include <algorithm>
#include <cstring>

namespace lumetra::tags {

namespace {

// Bytes per element for the kinds whose elements have one fixed size (End elements occupy none).
int64_t fixedSize(int32_t type) {
    switch (type) {
        case TagType::End: return 0;
        case TagType::Byte: return 1;
        case TagType::Short: return 2;
        case TagType::Int: case TagType::Float: return 4;
        case TagType::Long: case TagType::Double: return 8;
        default: return -1;
    }
}

int64_t payloadLength(const TagBuffer& buffer, int32_t type, int64_t pos, int level);

// Length of c elements of the given type starting at pos; level is the elements' own nesting level.
int64_t elementsLength(const TagBuffer& buffer, int32_t type, int64_t c, int64_t pos, int level) {
    if (c <= 0) return 0;
    int64_t size = fixedSize(type);
    if (size >= 0) {
        if (!buffer.has(pos, c * size)) buffer.pastEnd("list of " + std::to_string(c) + " elements of type " + std::to_string(type), pos);
        return c * size;
    }
    if (type > TagType::LongArray) {
        // pos is the first element; the type byte stands 5 bytes before it, ahead of the count.
        throw TagFormatError("list element type " + std::to_string(type) + " is unknown at offset " + std::to_string(pos - 5));
    }
    // Every element of these kinds occupies at least one byte, so the loop ends with the buffer.
    int64_t at = pos;
    for (int64_t i = 0; i < c; ++i) at += payloadLength(buffer, type, at, level);
    return at - pos;
}

// Length of the payload of one unnamed tag of the given type at pos, every field checked against the buffer.
int64_t payloadLength(const TagBuffer& buffer, int32_t type, int64_t pos, int level) {
    int64_t size = fixedSize(type);
    if (size >= 0) {
        if (!buffer.has(pos, size)) buffer.pastEnd("element of type " + std::to_string(type), pos);
        return size;
    }
    switch (type) {
        case TagType::ByteArray: case TagType::IntArray: case TagType::LongArray: {
            int32_t n = static_cast<int32_t>(buffer.u32(pos, "array count"));
            int64_t width = type == TagType::ByteArray ? 1 : type == TagType::IntArray ? 4 : 8;
            int64_t bytes = n < 0 ? 0 : n * width;
            if (!buffer.has(pos + 4, bytes)) buffer.pastEnd("array of " + std::to_string(n) + " elements", pos + 4);
            return 4 + bytes;
        }
        case TagType::String: {
            uint16_t m = buffer.u16(pos, "string length");
            if (!buffer.has(pos + 2, m)) buffer.pastEnd("string of " + std::to_string(m) + " bytes", pos + 2);
            return 2 + int64_t{m};
        }
        case TagType::List: {
            detail::checkLevel(level, pos);
            int32_t inner = buffer.u8(pos, "list element type");
            int32_t c = static_cast<int32_t>(buffer.u32(pos + 1, "list count"));
            return 5 + elementsLength(buffer, inner, c, pos + 5, level + 1);
        }
        case TagType::Compound: {
            // Entries as the compound reader walks them: named tags up to the End byte, unknown ids one byte each.
            detail::checkLevel(level, pos);
            int64_t at = pos;
            for (;;) {
                if (!buffer.has(at, 1)) buffer.pastEnd("compound element without its End byte", at);
                int32_t id = buffer.bytes()[at];
                if (id == TagType::End) return at + 1 - pos;
                if (id > TagType::LongArray) {
                    at += 1;
                    continue;
                }
                uint16_t length = buffer.u16(at + 1, "name length");
                if (!buffer.has(at + 3, length)) buffer.pastEnd("name of " + std::to_string(length) + " bytes", at + 3);
                at += 3 + length;
                at += payloadLength(buffer, id, at, level + 1);
            }
        }
        default:
            throw TagFormatError("list element type " + std::to_string(type) + " is unknown at offset " + std::to_string(pos));
    }
}

}  // namespace

void ListTag::load(const TagBuffer& buffer, int32_t pos) {
    load(buffer, pos, 1);
}

void ListTag::load(const TagBuffer& buffer, int32_t pos, int level) {
    detail::checkLevel(level, pos);
    std::string newName = detail::readName(buffer, pos);
    int64_t b = int64_t{pos} + 3 + newName.size();
    int32_t type = buffer.u8(b, "list element type");
    int32_t c = static_cast<int32_t>(buffer.u32(b + 1, "list count"));
    b += 5;
    int64_t length = elementsLength(buffer, type, c, b, level + 1);

    elementType = type;
    count = c;
    int64_t size = fixedSize(type);
    elementSize = size >= 2 ? static_cast<int32_t>(size) : 1;
    name = std::move(newName);
    // A second load replaces the elements, so that count, data and nextIndex keep describing one list.
    data.assign(buffer.bytes() + b, buffer.bytes() + b + length);
}

int32_t ListTag::nextIndex(const TagBuffer& buffer, int32_t pos) const {
    return detail::toPosition(int64_t{pos} + 8 + detail::nameLength(buffer, pos) + static_cast<int64_t>(data.size()));
}

std::vector<uint8_t> ListTag::encode() const {
    std::vector<uint8_t> out;
    out.reserve(8 + name.size() + data.size());
    detail::appendHeader(out, TagType::List, name);
    out.push_back(static_cast<uint8_t>(elementType));
    detail::appendBigEndian(out, static_cast<uint32_t>(count), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

ListValues ListTag::decodeValues() const {
    ListValues values;
    std::string& text = values.text;
    const size_t size = data.size();
    // A fixed-size element that does not fit in what is left of data ends the walk.
    auto fits = [&](size_t i, size_t width) { return width <= size - i; };
    for (size_t i = 0; i < size;) {
        switch (elementType) {
            case TagType::Byte:
                values.bytes.push_back(data[i]);
                text.push_back(static_cast<char>(data[i]));
                break;
            case TagType::Short: {
                if (!fits(i, 2)) return values;
                int16_t v = static_cast<int16_t>(detail::readBigEndian(&data[i], 2));
                values.shorts.push_back(v);
                detail::appendDecimal(text, v);
                break;
            }
            case TagType::Int: {
                if (!fits(i, 4)) return values;
                int32_t v = static_cast<int32_t>(detail::readBigEndian(&data[i], 4));
                values.ints.push_back(v);
                detail::appendDecimal(text, v);
                break;
            }
            case TagType::Long: {
                if (!fits(i, 8)) return values;
                int64_t v = static_cast<int64_t>(detail::readBigEndian(&data[i], 8));
                values.longs.push_back(v);
                detail::appendDecimal(text, v);
                break;
            }
            case TagType::Float: {
                if (!fits(i, 4)) return values;
                uint32_t bits = static_cast<uint32_t>(detail::readBigEndian(&data[i], 4));
                float v;
                std::memcpy(&v, &bits, 4);
                values.floats.push_back(v);
                detail::appendGeneral(text, v);
                break;
            }
            case TagType::Double: {
                if (!fits(i, 8)) return values;
                uint64_t bits = detail::readBigEndian(&data[i], 8);
                double v;
                std::memcpy(&v, &bits, 8);
                values.doubles.push_back(v);
                detail::appendGeneral(text, v);
                break;
            }
            case TagType::String: {
                // Length field, then the bytes; a string cut short by the end of data keeps what is there.
                size_t m = fits(i, 2) ? (size_t{data[i]} << 8 | data[i + 1]) : 0;
                size_t start = std::min(i + 2, size);
                size_t taken = std::min(m, size - start);
                std::string element(reinterpret_cast<const char*>(data.data()) + start, taken);
                text += element;
                values.strings.push_back(std::move(element));
                i += m + 1;
                break;
            }
            default:
                break;
        }
        text += ", ";
        i += static_cast<size_t>(elementSize);
    }
    return values;
}

}  // namespace lumetra::tags
