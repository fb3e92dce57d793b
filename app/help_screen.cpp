#include "app/help_screen.h"

namespace zoo {

HelpScreen::HelpScreen(Runtime& rt, AppRoot& root) : StoryScreen(rt, root, "help", StoryKind::Help, "game") {}

}  // namespace zoo
