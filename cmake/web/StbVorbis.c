/* The browser build's Ogg Vorbis decoder (Debian's libstb on the desktop). */
#include <stb_vorbis.h>
