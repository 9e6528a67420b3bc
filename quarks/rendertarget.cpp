// Render targets of the elements: the side check before any conversion to int, the shared target with its holder
// count, re-specified in place while one element holds it, and the deferred deletion of targets nobody holds.
#include "rendertarget.h"

#include <cmath>
#include <vector>

namespace {
struct Released {
    GLuint framebuffer;
    GLuint texture;
};
// Targets no element holds any more, deleted at the next bind. Never destroyed itself, since elements with static
// storage give theirs back while the program's statics are being destroyed.
std::vector<Released>& released() {
    static auto* list = new std::vector<Released>;
    return *list;
}

void deleteReleased() {
    for (const Released& r : released()) {
        glDeleteFramebuffers(1, &r.framebuffer);
        glDeleteTextures(1, &r.texture);
    }
    released().clear();
}

int largestSide() {
    static GLint largest = 0;   // GL_MAX_TEXTURE_SIZE, asked once
    if (largest == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return largest;
}
}  // namespace

struct RenderTarget::Names {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    ivec2 size{0};
    GLint filter = 0;
    GLint format = 0;
    Names(GLuint framebuffer, GLuint texture, ivec2 size, GLint filter, GLint format)
        : framebuffer(framebuffer), texture(texture), size(size), filter(filter), format(format) {}
    Names(const Names&) = delete;
    Names& operator=(const Names&) = delete;
    ~Names() { released().push_back({framebuffer, texture}); }
};

int targetSide(double pixels) {
    if (!std::isfinite(pixels) || pixels <= -1.0 || pixels >= static_cast<double>(largestSide()) + 1.0) return -1;
    return static_cast<int>(pixels);
}

GLuint RenderTarget::bindCleared(int width, int height, GLint filter, GLint format) {
    deleteReleased();
    const ivec2 size(width, height);
    if (!held || held.use_count() > 1) {
        // A target of the element's own: the copies keep the one they share, with their picture.
        GLuint texture = 0;
        makeFramebufferTexture(texture, width, height, filter, format);   // left bound, cleared, viewport on it
        GLint framebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        held = std::make_shared<Names>(static_cast<GLuint>(framebuffer), texture, size, filter, format);
        return texture;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, held->framebuffer);
    if (held->size != size || held->filter != filter || held->format != format) {
        // The same names with a new image: the old image's memory goes back to the GL.
        glBindTexture(GL_TEXTURE_2D, held->texture);
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, static_cast<GLenum>(format), GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        held->size = size;
        held->filter = filter;
        held->format = format;
    }
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return held->texture;
}
