/*
 * Adds the jingle on the first page and the finished flag at the close; StoryScreen does the rest.
 */
#include "app/ending_screen.h"

#include "kit/ui.h"

namespace zoo {

EndingScreen::EndingScreen(Runtime& rt, AppRoot& root) : StoryScreen(rt, root, "ending", StoryKind::Ending, "game") {}

void EndingScreen::onPanel(int state) {
  if (state == 1) rt_.sound.playEffect(ui::kEndingSound);
}

void EndingScreen::closingWork() {
  so.writeBool("cflag", true);
  so.flush();
}

}  // namespace zoo
