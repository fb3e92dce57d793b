// LevelUpWindow (winLev): the panel that sells one level of an area at a time. The window
// stays open after a purchase.
#pragma once

#include "areas/purchase_window.h"
#include "save/save_record.h"

namespace zoo {

class LevelUpWindow : public PurchaseWindow {
 public:
  LevelUpWindow(Runtime& rt, AreaPage& page);

  SaveRecord so;
  double price = 0;  // aniNcoin: the price of the next level

  void setup() override;
  // The price the window would ask if it opened now (the stored one, or the first at level 1).
  double nextPrice(const SaveRecord& record) const;

 protected:
  void opening() override;
  void buy() override;
};

}  // namespace zoo
