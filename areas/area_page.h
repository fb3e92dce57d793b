// AreaPage: one of the fifteen animal enclosures (area N is page N+1, level2 ... level16).
// It owns the area's level and tier, turns them into visitors per second, shows the rate,
// the tier gauge, the crowd and the animals of the tier, and opens the area's windows.
#pragma once

#include <array>
#include <memory>

#include "engine/clip.h"
#include "engine/runtime.h"
#include "save/save_record.h"

namespace zoo {

struct AreaInfo;
class GameScreen;
class LevelUpWindow;
class TierWindow;
class TierUpEffect;
class Wanderer;
class Text;
class DisplayObject;
namespace ui {
class PressButton;
}

// How the crowd picture's throng is drawn at a level: rows of visitors, how many a row, and
// balloons waved over a packed house.
struct CrowdShape {
  int rows = 0, perRow = 0, balloons = 0;
  bool operator==(const CrowdShape&) const = default;
};
CrowdShape crowdShape(int level);

class AreaPage : public Clip {
 public:
  AreaPage(Runtime& rt, GameScreen& game, int area);
  ~AreaPage() override;

  const AreaInfo& info;
  int area() const;

  // The area's level (save key aniNLv) and tier (aniNber), rates cN and ccN.
  int aniLv = 0;
  int aniBer = 0;
  double c = 0;
  double cc = 0;
  int aflag = 0;
  std::array<Wanderer*, 3> ani{};  // ani1, ani2, ani3 (area 3: no third)

  SaveRecord so;
  GameScreen& game() const { return game_; }  // the screen that holds the page and the coins

  // Children placed by the page's looks.
  ui::PressButton* levupBtn = nullptr;
  ui::PressButton* berupBtn = nullptr;
  ui::PressButton* tuikaBtn = nullptr;  // areas 6-15 only
  Clip* gauge = nullptr;                // states 1..5
  Clip* kyaku = nullptr;                // one state per level, clamped
  DisplayObject* gg = nullptr;          // backdrop
  Text* seTextField = nullptr;
  LevelUpWindow* winLev = nullptr;
  TierWindow* winBer = nullptr;
  TierUpEffect* winTwitte = nullptr;

  void SetUP();
  void Pause();
  void unPause();
  void levupBtnClick();
  void berupBtnClick();
  void tuikaBtnClick();
  void displayListDepthOrder();
  void playClickSound();

  Runtime& runtime() const { return rt_; }
  // The tier by which the animals and the rate are chosen: areas 1-5 count a tier below 1 as 1.
  int effectiveTier() const;
  // True while a locked area (6-15) has not had its first animal bought.
  bool notOpened() const;
  // Shows the page's buttons again as a closing window leaves them: the add-animal button
  // alone on a locked area not yet opened, otherwise the level-up and tier buttons.
  void showButtonsAfterWindow();

 protected:
  void onEnterState(int state) override;

 private:
  void start();
  void buildLooks();
  // What the page tells at a glance: the level, the next prices or the tier's condition,
  // and a mark on each button whose purchase the coins cover. The marks follow the coins
  // every frame; the texts are made again only when the level, the tier step or the buttons
  // shown have changed.
  void buildHints();
  void refreshHints();
  struct HintInputs {
    int level = -1, step = -2;
    bool levelShown = false, tierShown = false, openShown = false;
    bool operator==(const HintInputs&) const = default;
  };
  struct Hints {
    Text* level = nullptr;
    Text* levelPrice = nullptr;
    Text* tierNote = nullptr;
    Text* openPrice = nullptr;
    DisplayObject* levelMark = nullptr;
    DisplayObject* tierMark = nullptr;
    DisplayObject* openMark = nullptr;
    // What the texts were made from, and the prices they name (-1: nothing to afford).
    HintInputs madeFor;
    double levelCost = -1, tierCost = -1, openCost = -1;
  } hints_;
  void showAnimals();
  void showAnimal(int i);
  void attachPageHandlers();
  // Redraws the throng of kyaku's last state when the level has made it grow.
  void growCrowd();
  Runtime& rt_;
  CrowdShape shownCrowd_;
  GameScreen& game_;
  // Animals created at start and not yet shown: added to the page the first time their tier asks.
  std::array<std::unique_ptr<Wanderer>, 3> waiting_;
};

}  // namespace zoo
