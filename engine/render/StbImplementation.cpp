// The one place stb's implementations are compiled. Phone builds have no system libstb, so the engine
// carries its own copy of the functions it uses.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

// The rectangle packer must be defined before the font rasteriser, which otherwise brings its own
// stand-in packer and clashes with it.
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>
