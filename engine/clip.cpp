/*
 * Keeps a timeline's state and the children placed on it in step. The gotos, start() and the
 * per-frame advance all end in enterState(), which swaps placed children in and out and then runs
 * onEnterState(). Playing takes both the playing_ flag and a place on the stage's list; a clip
 * told to play before it has a stage gets that place later, in joinedStage().
 */
#include "engine/clip.h"

#include <algorithm>

#include "engine/stage.h"

namespace zoo {

Clip::Clip(std::string n, int totalStates) : DisplayObject(std::move(n)), total_(std::max(1, totalStates)) {}

Clip::~Clip() { leavingStage(); }

void Clip::play() {
  playing_ = true;
  joinPlaying();
}

void Clip::joinPlaying() {
  // stop() clears only playing_, so a stopped clip can still be on the list; playing it again must
  // not add it twice.
  if (onPlayList_ || !stage() || removed()) return;
  onPlayList_ = true;
  stage()->joinPlaying(*this);
}

void Clip::leavingStage() {
  if (!onPlayList_) return;
  onPlayList_ = false;
  if (stage()) stage()->leavePlaying(*this);
}

std::string Clip::currentLabel() const {
  auto it = labels_.find(state_);
  return it == labels_.end() ? std::string() : it->second;
}

void Clip::setLabel(int state, std::string label) { labels_[state] = std::move(label); }

// Labels are walked in state order, so when two states share a label the lower one wins.
int Clip::stateOf(std::string_view label) const {
  for (const auto& [s, l] : labels_)
    if (l == label) return s;
  return 0;
}

int Clip::clampState(int s) const { return std::clamp(s, 1, total_); }

void Clip::gotoAndStop(int s) {
  playing_ = false;
  enterState(clampState(s));
}

void Clip::gotoAndStop(std::string_view label) {
  int s = stateOf(label);
  if (s == 0) return;
  gotoAndStop(s);
}

void Clip::gotoAndPlay(int s) {
  // Set before the state is entered, so that a stop() in the state's own actions has the last
  // word.
  playing_ = true;
  joinPlaying();
  enterState(clampState(s));
}

void Clip::gotoAndPlay(std::string_view label) {
  int s = stateOf(label);
  if (s == 0) return;
  gotoAndPlay(s);
}

void Clip::start() {
  if (state_ != 0 || removed()) return;
  enterState(1);
}

void Clip::place(int from, int to, Factory make) {
  placements_.push_back(Placement{from, to, std::move(make), nullptr, {}});
  // A placement made while its range is shown appears at once.
  Placement& p = placements_.back();
  if (state_ >= from && state_ <= to) {
    auto obj = p.make();
    p.live = obj.get();
    p.liveToken = obj->lifeToken();
    addChild(std::move(obj));
  }
}

void Clip::enterState(int s) {
  if (removed()) return;
  if (s == state_) return;
  state_ = s;
  enteredFrame_ = stage() ? stage()->currentFrame() : kOffStage;
  // Bring the placed children in line with the new state. Indexing by position keeps this
  // safe if a created child places more children on this clip.
  for (size_t i = 0; i < placements_.size(); ++i) {
    bool inRange = s >= placements_[i].from && s <= placements_[i].to;
    // The token is tested before live is followed, because the child may have been removed and
    // destroyed by other code.
    bool present = placements_[i].live && !placements_[i].liveToken.expired() && contains(*placements_[i].live);
    if (!inRange && present) {
      DisplayObject* gone = placements_[i].live;
      placements_[i].live = nullptr;
      removeChild(*gone);
    } else if (inRange && !present) {
      auto obj = placements_[i].make();
      // Recorded before addChild(), which may start the child: a goto it makes on this clip then
      // finds it present and does not create a second one.
      placements_[i].live = obj.get();
      placements_[i].liveToken = obj->lifeToken();
      addChild(std::move(obj));
      if (removed() || state_ != s) return;  // the new child moved us on
    }
  }
  onEnterState(s);
}

void Clip::joinedStage() {
  if (enteredFrame_ == kOffStage) enteredFrame_ = stage()->currentFrame();
  if (playing_) joinPlaying();
}

void Clip::advanceFrame(unsigned long long frame) {
  if (!playing_ || removed()) return;
  if (enteredFrame_ == frame) return;  // a goto this frame: show that state for the frame
  // With 3 states, 3 wraps to 1. In a one-state clip already showing state 1, next equals state_,
  // so enterState() returns early and the actions do not run again.
  int next = state_ >= total_ ? 1 : state_ + 1;
  enterState(next);
  enteredFrame_ = frame;
}

}  // namespace zoo
