/*
 * Asks SDL for the save folder and returns its path without trailing slashes, or an empty string
 * on failure.
 */
#include "platform/sdl/save_location.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace zoo {

std::string defaultSaveDir() {
  // Must precede SDL_GetPrefPath, which reads this variable on Linux.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/') unsetenv("XDG_DATA_HOME");
  char* path = SDL_GetPrefPath(kSaveOrganisation, kSaveApplication);
  if (!path) {
    std::fprintf(stderr, "zoo: no data folder for the save: %s\n", SDL_GetError());
    return {};
  }
  std::string dir(path);
  SDL_free(path);
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

}  // namespace zoo
