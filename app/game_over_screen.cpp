#include "app/game_over_screen.h"

#include <cmath>

#include "kit/number_text.h"
#include "kit/texts.h"
#include "save/save_keys.h"

namespace zoo {

namespace {
constexpr T kPeopleCount = T::FinalCount;

double wholeVisitors(double savedGest) {
  if (!std::isfinite(savedGest)) return 0;
  return std::trunc(savedGest);
}
}  // namespace

std::string finalCountText(double savedGest) { return txf(kPeopleCount, numberText(wholeVisitors(savedGest))); }

GameOverScreen::GameOverScreen(Runtime& rt, AppRoot& root)
    : StoryScreen(rt, root, "gameover", StoryKind::GameOver, "init") {
  auto t = makeFinalCountText();
  t->visible = false;
  gestText = &add(std::move(t));
}

void GameOverScreen::onPanel(int state) {
  if (state == kCountState) {
    showFinalCount();
  } else {
    gestText->visible = false;
  }
}

void GameOverScreen::showFinalCount() {
  gest = wholeVisitors(so.readReal("gest"));
  gestText->text = finalCountText(gest);
  gestText->visible = true;
  bringToFront(*gestText);  // above the panel just placed
}

void GameOverScreen::closingWork() { newGameReset(); }

void GameOverScreen::newGameReset() {
  // Progress goes back to a fresh game; the sound setting, the video cool-down, the finished
  // flag and the level-up prices stay as they are.
  so.writeInt("oldtime", 0);
  so.writeReal("gest", 0);
  so.writeReal("coin", 0);
  for (int n = 1; n <= kAreaCount; ++n) {
    so.writeInt(areaLevelKey(n), 0);
    so.writeInt(areaTierKey(n), 0);
  }
  so.writeInt("tim4", 0);
  ft = false;
  so.writeBool("ft", ft);
  so.flush();
}

}  // namespace zoo
