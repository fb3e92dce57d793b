// TierWindow (winBer): the panel that sells the area's next multiplier tier, and on the
// locked areas its first animal. A purchase closes it and starts the page's tier-up effect.
#pragma once

#include "areas/purchase_window.h"

namespace zoo {

class TierWindow : public PurchaseWindow {
 public:
  TierWindow(Runtime& rt, AreaPage& page);

  Text* greTextField = nullptr;  // the title in the header (nullptr while closed)

  void setup() override;

 protected:
  void closing() override;
  void buy() override;

 private:
  // The step for sale: the page's tier (areas 1-5 count a tier below 1 as 1); -1 when none is left.
  int currentStep() const;
};

}  // namespace zoo
