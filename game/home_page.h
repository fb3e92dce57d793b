// HomePage (level1): the zoo's entrance, page 1 of the carousel. Every frame it rebuilds the
// visitor total, the visitors still missing, the days left and the rate from the game
// screen's figures; the crowd (mk) follows the total, the road and the gate are staged by the
// game screen once at its start.
#pragma once

#include <array>

#include "engine/clip.h"
#include "engine/runtime.h"

namespace zoo {

class GameScreen;
class MuteToggle;
class TierBadge;
class Text;
namespace ui {
class PressButton;
}

class HomePage : public Clip {
 public:
  HomePage(Runtime& rt, GameScreen& game);

  GameScreen* parentObject = nullptr;
  double count = 0;  // the rate last shown, rounded to hundredths

  Text* gestTextField = nullptr;
  Text* gestMTextField = nullptr;
  Text* kiTextField = nullptr;
  Text* secTextField = nullptr;
  Clip* mk = nullptr;    // crowd: 1..3 growing, 4 the quietest
  Clip* road = nullptr;  // 1 dirt path, 2 paved road, 3 avenue
  Clip* mon = nullptr;   // 1 wooden gate, 2 stone gate, 3 grand gate
  MuteToggle* myuBtn = nullptr;
  ui::PressButton* help_btn = nullptr;

  void Pause();
  void unPause();
  // The per-frame read-out.
  void readOut();
  // A tap on an area's badge: the carousel goes to that area's page.
  void badgeClick(int area);

 protected:
  void onEnterState(int state) override;

 private:
  void buildLooks();
  void monClick();
  Runtime& rt_;
  GameScreen& game_;
  std::array<TierBadge*, 5> badges_{};
};

// The crowd stage for a visitor total (strict thresholds on the whole number of visitors).
int crowdStage(double gest);

}  // namespace zoo
