/* The one translation unit that holds the TrueType rasteriser: no other file defines this macro. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
