// The one place stb's image reader and writer are compiled (the font rasteriser is compiled with
// GlyphDistanceField, which uses its private parts). Phone builds have no system libstb, so the engine
// carries its own copy of the functions it uses.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
