#include "app/story_screen.h"

#include "app/app_root.h"
#include "kit/ui.h"

namespace zoo {

namespace {
// Handler names on the stage's signals.
constexpr const char* kMouseUpKey = "MouseUp";
constexpr const char* kActivateKey = "onActivate";
constexpr const char* kDeactivateKey = "onDeactivate";
}  // namespace

StoryScreen::StoryScreen(Runtime& rt, AppRoot& root, std::string name, StoryKind kind, std::string nextRootState)
    : Clip(std::move(name), static_cast<int>(storyPanels(kind).size())),
      rt_(rt),
      root_(root),
      next_(std::move(nextRootState)) {
  // One panel per state, built afresh when the screen enters that state.
  for (int s = 1; s <= totalStates(); ++s) place(s, s, [kind, s] { return buildStoryPanel(kind, s); });
}

void StoryScreen::onEnterState(int state) {
  if (state == 1) creation();
  if (state == totalStates()) {
    leave();
    return;
  }
  onPanel(state);
}

void StoryScreen::creation() {
  so = SaveRecord::open(rt_);
  parentObject = &root_;
  rt_.stage.deactivate.attach(*this, kDeactivateKey, [this] { onDeactivate(); });
  rt_.stage.activate.attach(*this, kActivateKey, [this] { onActivate(); });
  stop();
  // Attached while the release that may have brought us here is being delivered, this first
  // hears the next release (the stage calls only the handlers attached before it began).
  unPauseControl();
}

void StoryScreen::leave() {
  stop();
  closingWork();
  rt_.stage.mouseUp.detach(*this, kMouseUpKey);
  rt_.stage.activate.detach(*this, kActivateKey);
  rt_.stage.deactivate.detach(*this, kDeactivateKey);
  parentObject->gotoAndStop(next_);
}

void StoryScreen::MouseUp() {
  ui::playClickSound(rt_);
  if (takesRelease()) return;
  gotoAndStop(currentState() + 1);
}

void StoryScreen::pauseControl() { rt_.stage.mouseUp.detach(*this, kMouseUpKey); }

void StoryScreen::unPauseControl() {
  rt_.stage.mouseUp.attach(*this, kMouseUpKey, [this] { MouseUp(); });
}

void StoryScreen::onDeactivate() { pauseControl(); }

void StoryScreen::onActivate() { unPauseControl(); }

}  // namespace zoo
