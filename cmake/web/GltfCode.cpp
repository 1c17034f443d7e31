// The browser build's glTF loader (Debian's libtinygltf on the desktop); it uses the stb_image
// compiled beside it.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
