// StoryScreen: the tap-through behaviour the four story screens share. Each state shows one
// full-screen panel; every release of a press anywhere on the stage plays the click sound and
// shows the next one. While the app is in the background the screen does not listen. Entering
// the last state does the screen's closing work, lets go of every handler and sends the app
// root on to its next state.
#pragma once

#include <string>

#include "app/story_panels.h"
#include "engine/clip.h"
#include "engine/runtime.h"
#include "save/save_record.h"

namespace zoo {

class AppRoot;

class StoryScreen : public Clip {
 public:
  SaveRecord so;                    // opened when the screen is created
  AppRoot* parentObject = nullptr;  // the app root, taken when the screen is created

  // A release anywhere: the click sound, then the next state.
  void MouseUp();
  // Stops listening for releases.
  void pauseControl();
  // Listens for releases again; already listening: nothing changes.
  void unPauseControl();

  // The app root state this screen sends the root to when it has been tapped through.
  const std::string& nextRootState() const { return next_; }

 protected:
  // name: the app root state that shows the screen; one state per panel of kind.
  StoryScreen(Runtime& rt, AppRoot& root, std::string name, StoryKind kind, std::string nextRootState);

  void onEnterState(int state) final;
  // A screen's own work on entering a state before the last (state 1: after it started listening).
  virtual void onPanel(int /*state*/) {}
  // A screen's own closing work on the last state, before its handlers are let go.
  virtual void closingWork() {}
  // A release the screen takes for itself (a button of its own): true keeps the page.
  virtual bool takesRelease() { return false; }

  Runtime& rt_;

 private:
  void creation();
  void leave();
  void onDeactivate();
  void onActivate();

  AppRoot& root_;
  std::string next_;
};

}  // namespace zoo
