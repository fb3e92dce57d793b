// A clip: a timeline of states 1..N, some with labels.
//
// Entering a state first brings the placed children in line with it (children placed on a
// range of states are created afresh when the clip enters a state of their range where they
// were absent, and removed when it leaves the range), then runs the state's actions
// (onEnterState). Going to the state the clip is already in runs nothing; a number below 1
// shows the first state, one past the last the last. A playing clip advances one state per
// frame, wrapping from the last state to the first; a state entered by a goto is shown for
// the rest of that frame before the clip advances.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.h"

namespace zoo {

class Clip : public DisplayObject {
 public:
  using Factory = std::function<std::unique_ptr<DisplayObject>()>;

  explicit Clip(std::string name = {}, int totalStates = 1);
  ~Clip() override;
  Kind kind() const override { return Kind::Clip; }

  int currentState() const { return state_; }
  int totalStates() const { return total_; }
  // Label of the current state, or "" when it has none.
  std::string currentLabel() const;
  bool started() const { return state_ > 0; }
  bool isPlaying() const { return playing_; }

  void setLabel(int state, std::string label);
  int stateOf(std::string_view label) const;  // 0 when unknown

  void gotoAndStop(int state);
  void gotoAndStop(std::string_view label);
  void gotoAndPlay(int state);
  void gotoAndPlay(std::string_view label);
  void stop() { playing_ = false; }
  void play();

  // Enters state 1 if the clip has not started yet. Adding a clip to a parent does this.
  void start();

  // Places a child on states from..to (inclusive). Placed children stand in placement order.
  void place(int from, int to, Factory make);

  // Called once per frame by the stage for every playing clip.
  void advanceFrame(unsigned long long frame);

 protected:
  // The actions of a state. Runs after the placed children of that state exist.
  virtual void onEnterState(int /*state*/) {}
  void onAddedToParent() override { start(); }

 private:
  friend class DisplayObject;
  void enterState(int state);
  int clampState(int state) const;
  friend class Stage;
  // A state entered before the clip was on a stage counts as entered in the stage's coming
  // frame; a playing clip joins the stage's list of playing clips.
  void joinedStage();
  // The clip leaves its stage (released from the tree): off the stage's list of playing clips.
  void leavingStage();
  // Puts a playing clip on its stage's list of clips to advance.
  void joinPlaying();

  struct Placement {
    int from, to;
    Factory make;
    DisplayObject* live = nullptr;
    std::weak_ptr<char> liveToken;
  };

  int total_;
  int state_ = 0;  // 0: not started
  bool playing_ = false;
  bool onPlayList_ = false;  // on the stage's list of clips to advance
  // The stage frame in which the current state was entered (kNoFrame: never; kOffStage: while
  // the clip was on no stage).
  static constexpr unsigned long long kNoFrame = ~0ULL;
  static constexpr unsigned long long kOffStage = ~0ULL - 1;
  unsigned long long enteredFrame_ = kNoFrame;
  std::map<int, std::string> labels_;
  std::vector<Placement> placements_;
};

}  // namespace zoo
