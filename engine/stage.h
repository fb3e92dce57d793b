// The stage: the top of the display list, the application-wide events and the frame step.
//
// One frame step, in order: queued input and notifications, due timers, per-frame handlers,
// playing clips advance, removed objects are destroyed. Input may be queued from any thread
// (post); everything else runs on the thread that calls step().
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/clip.h"
#include "engine/display.h"
#include "engine/handler.h"
#include "engine/platform.h"

namespace zoo {

class Timer;

// The keys the game knows: the phone's back key (Escape on the desktop), then the desktop's
// keyboard. Letters are named by the key, not by what the game does with them.
enum class Key { Back, Left, Right, Other, Up, Down, Enter, Space, Backspace, F1, U, T, X, V, H, M, L };

struct KeyEvent {
  Key key = Key::Other;
  bool defaultPrevented = false;  // set by a handler: the platform does not handle the key
  bool propagationStopped = false;
};

class Stage : public HandlerOwner {
 public:
  static constexpr double kWidth = 640;
  static constexpr double kHeight = 960;

  explicit Stage(const Clock& clock);
  ~Stage() override;

  DisplayObject& root() { return root_; }
  // Drawn above the game and hit first; the platform's own panels live here.
  DisplayObject& overlay() { return overlay_; }
  // While true, input reaches only the overlay.
  bool modal = false;

  Signal<> enterFrame;
  Signal<> mouseUp;   // release of a press anywhere on the stage
  Signal<int> swipe;  // horizontal direction: +1 finger moved right, -1 left, 0 neither
  Signal<KeyEvent&> keyDown;
  Signal<> activate;
  Signal<> deactivate;
  // The app's window lost the input focus: the player turned to another window. The app goes
  // on as it is (no deactivate), but may be closed from there without notice.
  Signal<> focusLost;
  // Swipes are recognised only while this is on.
  bool gestureRecognition = false;

  // Input, applied at the next step (thread-safe).
  void post(std::function<void()> fn);
  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  void key(Key k);
  void appDeactivate();
  void appActivate();

  // Immediate forms, used by the queue and by tests and scripts.
  void doPointerDown(double x, double y);
  void doPointerMove(double x, double y);
  void doPointerUp(double x, double y);
  // Returns true when a handler kept the platform from handling the key.
  bool doKey(Key k);
  // A tap on this object (release, then click on it and its parents); false if not on screen.
  bool tapObject(DisplayObject& target);
  // A whole swipe gesture: a release, then the swipe when recognition is on.
  void doSwipe(int direction);

  // While mouseUp is being delivered: the object a tap is on, pressed and released there
  // (nullptr: none, a swipe, or no tap going on).
  DisplayObject* releaseTarget() const { return releaseTarget_; }

  // Topmost visible object under a stage point, overlay first.
  DisplayObject* hitTest(double x, double y);

  // One frame.
  void step();
  // Frames completed so far.
  unsigned long long frame() const { return frame_; }
  // The frame being stepped, or between steps the coming one: anything done between two steps
  // (a test's tap, a script line) belongs to the coming frame.
  unsigned long long currentFrame() const { return frame_ + 1; }

  // Keeps a removed object until the end of the frame (it may be running one of its own
  // handlers); destroyBuried() ends it.
  void bury(std::unique_ptr<DisplayObject> object);
  // The clips that play join this list and leave it when they stop, are removed or destroyed,
  // so a frame advances them without walking the whole tree.
  void joinPlaying(Clip& clip);
  void leavePlaying(Clip& clip);
  // Destroys every removed object now. The step does this at the end of each frame.
  void destroyBuried();

  // Called back after a key that no handler kept from the platform.
  std::function<void(Key)> onUnhandledKey;

 private:
  friend class Timer;
  void addTimer(Timer* t);
  void removeTimer(Timer* t);
  void click(DisplayObject* target);

  const Clock& clock_;
  DisplayObject root_;
  DisplayObject overlay_;
  std::mutex queueMutex_;
  std::deque<std::function<void()>> queue_;
  std::vector<Timer*> timers_;
  std::vector<std::unique_ptr<DisplayObject>> buried_;
  std::vector<Clip*> playList_;  // in joining order; a leaver's entry is cleared, then dropped
  unsigned long long frame_ = 0;
  DisplayObject* releaseTarget_ = nullptr;

  struct Press {
    bool down = false;
    double x0 = 0, y0 = 0, x = 0, y = 0, t0 = 0;
    DisplayObject* target = nullptr;
    std::weak_ptr<char> targetLife;
  } press_;
};

// Gesture thresholds, in stage units and milliseconds.
inline constexpr double kSwipeMinDistance = 70;
inline constexpr double kSwipeMaxDuration = 900;
inline constexpr double kTapMaxTravel = 24;

}  // namespace zoo
