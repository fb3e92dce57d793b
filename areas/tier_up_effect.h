// TierUpEffect (winTwitte): the celebration after a tier purchase. State 1 rests; states
// 2..55 play; state 2 plays the Hen sound, state 26 applies the new tier (the page's SetUP).
#pragma once

#include <memory>
#include <vector>

#include "engine/clip.h"
#include "engine/runtime.h"

namespace zoo {

class AreaPage;

class TierUpEffect : public Clip {
 public:
  static constexpr int kStates = 55;
  static constexpr int kApplyState = 26;
  TierUpEffect(Runtime& rt, AreaPage& page);

  AreaPage* parentObject = nullptr;
  void playHenSound();

 protected:
  void onEnterState(int state) override;

 private:
  std::unique_ptr<DisplayObject> buildLooks();
  void animate(int state);
  Runtime& rt_;
  AreaPage& page_;
  // The celebration's pieces while it plays (nullptr at rest).
  DisplayObject* banner_ = nullptr;
  Text* bannerText_ = nullptr;
  std::vector<DisplayObject*> confetti_;
  std::vector<DisplayObject*> burst_;
};

// TierBadge: the badge of area 1..5; plain look on state 1, upgraded on state 2 once the
// saved tier is 2 or more. Decided once, when it is created.
class TierBadge : public Clip {
 public:
  TierBadge(Runtime& rt, int area);
  int area() const { return area_; }

 protected:
  void onEnterState(int state) override;

 private:
  void buildLooks();
  Runtime& rt_;
  int area_;
};

}  // namespace zoo
