// SaveNotice: the board on the game screen that tells the player while the zoo cannot be
// saved (a full disk, a read-only folder, a save folder that is a file), and tells once, for
// a few seconds, when saving works again. The game's other notices about the record, which
// the program shows before any screen opens, stand here too, so every text about saving is
// in one place.
#pragma once

#include <functional>
#include <string>

#include "engine/clip.h"

namespace zoo {

// Its texts are in the language tables (kit/texts.h): SaveFailingTitle, SaveFailingText,
// SaveBackText, and for the program's own notices AlreadyRunning, RecordUnreadable and
// ProblemOk.

class SaveNotice : public Clip {
 public:
  static constexpr int kHidden = 1, kFailing = 2, kBackFirst = 3;
  static constexpr int kBackFrames = 90;  // three seconds at 30 frames a second
  static constexpr int kBackLast = kBackFirst + kBackFrames - 1;
  static constexpr double kX = 20, kY = 240, kWidth = 600, kHeight = 76;  // under the home page's read-outs

  SaveNotice();
  // The outcome of a write-out: a failure shows the notice until one succeeds, which then
  // shows that saving works again.
  void saved(bool ok);
  bool failing() const { return currentState() == kFailing; }

 protected:
  void onEnterState(int state) override;
};

// Why the game cannot start, in the game's look, on a stage of its own (the program shows it
// in a window before it ends): the text and a button that calls onOk.
class StartProblemPanel : public DisplayObject {
 public:
  StartProblemPanel(const std::string& text, std::function<void()> onOk);
  DisplayObject* okButton() const { return ok_; }

 private:
  DisplayObject* ok_ = nullptr;
};

}  // namespace zoo
