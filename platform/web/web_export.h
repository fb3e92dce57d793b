// ZOO_EXPORT marks a C function the page's JavaScript calls: kept and exported by emscripten,
// plain in a native build (where the web files are only compiled, for their tests).
#pragma once

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define ZOO_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define ZOO_EXPORT
#endif
