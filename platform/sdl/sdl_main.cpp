#include "platform/sdl/sdl_main.h"

#include <iostream>

namespace zoo {

// Wired to the window once the SDL platform is complete.
int runWindow(const WindowLaunch&) {
  std::cerr << "sevenday-zoo: the window is not available in this build yet; use --headless\n";
  return 1;
}

}  // namespace zoo
