/*
 * Turns queued input into clicks, swipes and key events and drives the work of each frame. Input
 * waits as closures until step() runs them, ahead of timers, frame handlers and playing clips. A
 * press records its target and time, and the release decides between tap and swipe. Handlers may
 * destroy objects along the way, so raw pointers are paired with life tokens.
 */
#include "engine/stage.h"

#include <algorithm>
#include <cmath>

#include "engine/timer.h"

namespace zoo {

Stage::Stage(const Clock& clock) : clock_(clock), root_("root"), overlay_("overlay") {
  root_.stage_ = this;
  overlay_.stage_ = this;
}

// Members die in reverse order, timers_ and playList_ before root_ and overlay_, so the trees must
// be emptied here in the body.
Stage::~Stage() {
  // Children go first so that their timers unregister while the stage still stands.
  while (root_.numChildren() > 0) root_.removeChild(*root_.childAt(0));
  while (overlay_.numChildren() > 0) overlay_.removeChild(*overlay_.childAt(0));
  destroyBuried();
}

void Stage::bury(std::unique_ptr<DisplayObject> object) { buried_.push_back(std::move(object)); }

void Stage::joinPlaying(Clip& clip) { playList_.push_back(&clip); }

void Stage::leavePlaying(Clip& clip) {
  auto it = std::find(playList_.begin(), playList_.end(), &clip);
  // The entry is nulled, not erased, because step() may be walking the list by index; step() drops
  // the nulls after its loop.
  if (it != playList_.end()) *it = nullptr;
}

void Stage::destroyBuried() {
  // Destroying one object may bury more (its own children are owned, not buried), so swap first.
  while (!buried_.empty()) {
    std::vector<std::unique_ptr<DisplayObject>> dead;
    dead.swap(buried_);
    dead.clear();
  }
}

void Stage::post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.push_back(std::move(fn));
}

void Stage::pointerDown(double x, double y) {
  post([=, this] { doPointerDown(x, y); });
}
void Stage::pointerMove(double x, double y) {
  post([=, this] { doPointerMove(x, y); });
}
void Stage::pointerUp(double x, double y) {
  post([=, this] { doPointerUp(x, y); });
}
void Stage::key(Key k) {
  post([=, this] {
    if (!doKey(k) && onUnhandledKey) onUnhandledKey(k);
  });
}
void Stage::appDeactivate() {
  post([this] { deactivate.emit(); });
}
void Stage::appActivate() {
  post([this] { activate.emit(); });
}

namespace {
// Children are tried from last to first, then the node itself. A hit area settles the whole
// subtree without asking the children, and mouseEnabled off rules out only the node, not its
// children.
DisplayObject* hitIn(DisplayObject& node, double px, double py) {
  if (!node.visible) return nullptr;
  double lx, ly;
  node.parentToLocal(px, py, lx, ly);
  if (node.hasHitArea()) return node.hitArea().contains(lx, ly) ? &node : nullptr;
  for (int i = node.numChildren() - 1; i >= 0; --i) {
    if (DisplayObject* hit = hitIn(*node.childAt(i), lx, ly)) return hit;
  }
  if (node.mouseEnabled && node.hitSelf(lx, ly)) return &node;
  return nullptr;
}

}  // namespace

DisplayObject* Stage::hitTest(double x, double y) {
  for (int i = overlay_.numChildren() - 1; i >= 0; --i)
    if (DisplayObject* hit = hitIn(*overlay_.childAt(i), x, y)) return hit;
  if (modal) return nullptr;
  for (int i = root_.numChildren() - 1; i >= 0; --i)
    if (DisplayObject* hit = hitIn(*root_.childAt(i), x, y)) return hit;
  return nullptr;
}

void Stage::doPointerDown(double x, double y) {
  press_ = Press{};
  press_.down = true;
  press_.x0 = press_.x = x;
  press_.y0 = press_.y = y;
  // The time is read when the queued press is applied, so a press and release handled in one step
  // last about 0 ms.
  press_.t0 = clock_.steadyMs();
  press_.target = hitTest(x, y);
  if (press_.target) press_.targetLife = press_.target->lifeToken();
}

void Stage::doPointerMove(double x, double y) {
  if (!press_.down) return;
  press_.x = x;
  press_.y = y;
}

void Stage::doPointerUp(double x, double y) {
  if (!press_.down) return;
  Press p = press_;
  press_ = Press{};
  const double dx = x - p.x0, dy = y - p.y0;
  const double travel = std::hypot(dx, dy);
  const double duration = clock_.steadyMs() - p.t0;
  DisplayObject* target = hitTest(x, y);
  bool inOverlay = false;
  for (DisplayObject* o = target; o; o = o->parent()) inOverlay = inOverlay || o == &overlay_;
  const bool gameInput = !modal && !inOverlay;
  // Equal addresses are not enough, as a new object may sit where the pressed one died. The token
  // is checked again after mouseUp, whose handlers may destroy the target.
  const bool tap = travel <= kTapMaxTravel && target && target == p.target && !p.targetLife.expired();
  if (gameInput) {
    DisplayObject* const outer = releaseTarget_;
    releaseTarget_ = tap ? target : nullptr;
    mouseUp.emit();
    releaseTarget_ = outer;
  }
  if (travel <= kTapMaxTravel) {
    if (target && target == p.target && !p.targetLife.expired()) click(target);
    return;
  }
  // The move must be mostly horizontal: dx 90 with dy 50 passes (90 > 75), with dy 60 it does not
  // (90 > 90 is false). Travel over 24 with dx under 70 gives neither click nor swipe.
  if (gameInput && gestureRecognition && std::fabs(dx) >= kSwipeMinDistance && std::fabs(dx) > 1.5 * std::fabs(dy) &&
      duration <= kSwipeMaxDuration) {
    swipe.emit(dx > 0 ? 1 : -1);
  }
}

bool Stage::doKey(Key k) {
  KeyEvent ev;
  ev.key = k;
  keyDown.emit(ev);
  return ev.defaultPrevented;
}

void Stage::click(DisplayObject* target) {
  // The hit object first, then each parent, as long as each is still in the tree.
  std::vector<std::pair<DisplayObject*, std::weak_ptr<char>>> chain;
  // The chain is taken before the first click, so a handler that detaches an object does not cut
  // off its parents.
  for (DisplayObject* o = target; o; o = o->parent()) chain.emplace_back(o, o->lifeToken());
  for (auto& [o, life] : chain)
    if (!life.expired()) o->click.emit();
}

bool Stage::tapObject(DisplayObject& target) {
  if (!target.onScreen() || target.removed()) return false;
  bool inTree = false;
  for (DisplayObject* o = &target; o; o = o->parent()) inTree = inTree || o == &root_ || o == &overlay_;
  if (!inTree) return false;
  DisplayObject* const outer = releaseTarget_;
  releaseTarget_ = &target;
  mouseUp.emit();
  releaseTarget_ = outer;
  if (target.removed()) return true;
  click(&target);
  return true;
}

void Stage::doSwipe(int direction) {
  if (modal) return;
  mouseUp.emit();
  if (gestureRecognition) swipe.emit(direction > 0 ? 1 : (direction < 0 ? -1 : 0));
}

void Stage::addTimer(Timer* t) { timers_.push_back(t); }
void Stage::removeTimer(Timer* t) { std::erase(timers_, t); }

void Stage::step() {
  const unsigned long long thisFrame = currentFrame();

  std::deque<std::function<void()>> input;
  {
    // The queue is swapped out under the lock and run without it, so a handler may post; what it
    // posts waits for the next step.
    std::lock_guard<std::mutex> lock(queueMutex_);
    input.swap(queue_);
  }
  for (auto& fn : input) fn();

  const double now = clock_.steadyMs();
  std::vector<std::pair<Timer*, std::weak_ptr<char>>> due;
  // Ticks may add or destroy timers, hence the copy: a new one waits for the next step, and a dead
  // one is skipped before its pointer is used.
  for (Timer* t : timers_) due.emplace_back(t, t->lifeToken());
  for (auto& [t, life] : due) {
    if (life.expired()) continue;
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
    t->fireDue(now);
  }

  enterFrame.emit();

  // The clips playing when the pass begins advance; one that starts playing during the pass
  // waits for the next frame. A clip that stopped leaves the list here.
  const size_t playingNow = playList_.size();
  for (size_t i = 0; i < playingNow; ++i) {
    Clip* c = playList_[i];
    if (!c) continue;
    if (!c->isPlaying()) {
      c->onPlayList_ = false;
      playList_[i] = nullptr;
      continue;
    }
    c->advanceFrame(thisFrame);
  }
  std::erase(playList_, nullptr);

  destroyBuried();
  // currentFrame() is frame_ + 1, so raising frame_ last keeps it constant for the whole step.
  frame_ = thisFrame;
}

}  // namespace zoo
