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

// While write-outs fail.
inline constexpr const char* kSaveFailingTitle = "保存失败！";
inline constexpr const char* kSaveFailingText = "进度现在不能保存";
// When a write-out works again.
inline constexpr const char* kSaveBackText = "重新保存成功！进度已保存";
// A second game on the same record (shown on a stage of its own; the program then ends).
inline constexpr const char* kAlreadyRunningText =
    "七日动物园已经开始了：\n一个动物园只能开一个游戏。\n请先关闭已经开着的那个。";
// A record the system will not let the game read (shown the same way; the program ends).
inline constexpr const char* kRecordUnreadableText =
    "保存的进度不能读取。\n为了你的动物园，游戏不会开始，\n也不会重新开始新游戏。";
// The button that closes such a message.
inline constexpr const char* kProblemOkText = "确定";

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
