// The implementation of stb_image_write (the renderer's PNG pictures); on
// the desktop it comes compiled in Debian's libstb.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
