#include "app/opening_screen.h"

namespace zoo {

OpeningScreen::OpeningScreen(Runtime& rt, AppRoot& root)
    : StoryScreen(rt, root, "opening", StoryKind::Opening, "game") {}

void OpeningScreen::closingWork() {
  // Seen once: the next start goes straight to the game.
  ft = true;
  so.writeBool("ft", ft);
  so.flush();
}

}  // namespace zoo
