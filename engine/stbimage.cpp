// The one definition of the stb_image decoder, from Debian's libstb-dev headers.
// Built without the project's warnings: the decoder is not our code.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
