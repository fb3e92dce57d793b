#include "animals/scream_picker.h"

#include <string_view>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "animals/animal_art.h"
#include "kit/ui.h"

namespace zoo {

namespace {
constexpr double kActorSize = 92;
constexpr double kScreamSize = 120;
constexpr double kVisitorX = -55;
constexpr double kSurpriseFromX = 170;  // where the surprise starts, off to the right
constexpr double kSurpriseToX = 45;     // where it stops, right behind the visitor
constexpr double kGhostDrop = 120;      // the ghost floats down from this high
constexpr double kArrive = 0.8;         // share of the scene the surprise takes to arrive
constexpr double kStrollBob = 3;        // units the unsuspecting visitor bobs
constexpr double kStrollSteps = 3;      // bobs of the visitor over the scene
constexpr double kGhostWobble = 6;      // units the ghost wobbles while it floats down
constexpr double kZombieStart = 0.15;   // the zombie climbs out of the ground from this share of its height
constexpr double kScreamJump = 18;      // the visitor jumps this high when it screams
constexpr double kShadowWidth = 2.4;    // the scene's shadow spans both actors, in actor sizes
constexpr double kEmojiFeet = 0.98;     // the emoji reach down to their box's edge
constexpr double kPeopleFeet = 0.953;   // our visitors stand at 122 of their 128-unit box
constexpr double kFaceShare = 0.42;     // the scared face over the screaming visitor, in scream sizes

std::unique_ptr<Bitmap> feetPicture(const char* picture, double size, std::string name) {
  const bool ours = std::string_view(picture).starts_with("people/");
  auto pic = std::make_unique<Bitmap>(picture, size, size, 0.5, ours ? kPeopleFeet : kEmojiFeet, std::move(name));
  pic->mouseEnabled = false;
  return pic;
}
}  // namespace

ScreamPicker::ScreamPicker(Runtime& rt, std::string n) : Clip(std::move(n), kStates), rt_(rt) {
  mouseEnabled = false;
  for (int i = 0; i < kScenes; ++i) {
    const Scene& s = kSceneTable[static_cast<size_t>(i)];
    setLabel(s.first, s.label);
    auto group = std::make_unique<DisplayObject>(s.label);
    group->mouseEnabled = false;
    group->visible = false;
    group->addChild(makeGroundShadow(kActorSize * kShadowWidth));
    Actors& a = actors_[static_cast<size_t>(i)];
    a.surprise = &group->addChild(feetPicture(s.surprise, kActorSize, "surprise"));
    a.visitor = &group->addChild(feetPicture(s.visitor, kActorSize, "visitor"));
    auto scream = std::make_unique<DisplayObject>("scared");
    scream->mouseEnabled = false;
    // The visitor jumps, whole, with a scared face popping up over its head.
    scream->addChild(feetPicture(s.visitor, kScreamSize, "body"));
    auto face = feetPicture("emoji/scared", kScreamSize * kFaceShare, "face");
    face->x = -kScreamSize * 0.2;
    face->y = -kScreamSize * 0.72;
    scream->addChild(std::move(face));
    auto mark = feetPicture("emoji/exclaim", kScreamSize * 0.45, "mark");
    mark->x = kScreamSize * 0.45;
    mark->y = -kScreamSize * 0.75;
    scream->addChild(std::move(mark));
    scream->x = kVisitorX;
    scream->y = -kScreamJump;
    scream->visible = false;
    a.scream = &group->addChild(std::move(scream));
    a.group = &addChild(std::move(group));
  }
}

void ScreamPicker::onEnterState(int state) {
  if (state == 1 && num < 0) {
    num = static_cast<int>(rt_.random.next() * kScenes);
    if (num >= kScenes) num = kScenes - 1;
    gotoAndPlay(kSceneTable[static_cast<size_t>(num)].label);
    if (currentState() != state) return;  // the scene's own first state has posed it
  }
  for (int i = 0; i < kScenes; ++i) {
    const Scene& s = kSceneTable[static_cast<size_t>(i)];
    if (state < s.first || state > s.last) continue;
    pose(i, state);
    if (state == s.last) {
      stop();
      rt_.sound.playEffect(ui::kScreamSound);
    }
  }
}

void ScreamPicker::pose(int scene, int state) {
  const Scene& s = kSceneTable[static_cast<size_t>(scene)];
  for (int i = 0; i < kScenes; ++i) actors_[static_cast<size_t>(i)].group->visible = i == scene;
  const Actors& a = actors_[static_cast<size_t>(scene)];
  const double t = static_cast<double>(state - s.first) / (s.last - s.first);  // 0 .. 1
  const bool end = state == s.last;
  a.visitor->visible = !end;
  a.scream->visible = end;
  a.visitor->x = kVisitorX;
  // The visitor strolls on the spot, not noticing anything.
  a.visitor->y = -kStrollBob * std::fabs(std::sin(t * kStrollSteps * std::numbers::pi));
  a.surprise->x = kSurpriseFromX + (kSurpriseToX - kSurpriseFromX) * std::min(1.0, t / kArrive);
  a.surprise->y = 0;
  if (scene == 1) {
    // The ghost floats down with a wobble.
    a.surprise->y = -kGhostDrop * (1 - t) - kGhostWobble * std::sin(t * 4 * std::numbers::pi);
  } else if (scene == 2) {
    // The zombie climbs out of the flower bed just behind the visitor.
    a.surprise->x = kSurpriseToX;
    a.surprise->scaleY = kZombieStart + (1 - kZombieStart) * std::min(1.0, t / kArrive);
  }
}

}  // namespace zoo
