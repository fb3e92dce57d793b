// TierWindow (winBer): the panel that sells the area's next multiplier tier, and on the
// locked areas its first animal. A purchase closes it and starts the page's tier-up effect.
#pragma once

#include "areas/purchase_window.h"
#include "areas/window_looks.h"

namespace zoo {

class TierWindow : public PurchaseWindow {
 public:
  TierWindow(Runtime& rt, AreaPage& page);

  Text* greTextField = nullptr;  // the title in the header (nullptr while closed)

  void setup() override;
  // The step for sale: the page's tier (areas 1-5 count a tier below 1 as 1); -1 when none is left.
  int currentStep() const;
  // The step's price, and whether the page's level still keeps it locked.
  double stepPrice(int step) const;
  bool lockedByLevel(int step) const;

  // Looks of the open state (nullptr while closed): the lock with the level's progress, and
  // the badge at the last tier.
  window_looks::LockProgress* lockLook = nullptr;
  DisplayObject* topBadge = nullptr;

 protected:
  void closing() override;
  void buy() override;
};

}  // namespace zoo
