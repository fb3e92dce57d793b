// Wanderer: the behaviour every animal clip shares. It walks at random inside a fixed
// rectangle of its page, one unit per frame, faces the way it walks, stands still now and
// then, and stops for a reaction when tapped. The 44 animal classes differ only in looks
// (a table), and Ani5 also in its tap handling.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "animals/stroller.h"

namespace zoo {

// How one animal class looks and reacts.
struct AnimalLook {
  const char* className;  // "Ani1", "Kaba2", ...
  const char* picture;    // emoji picture, facing left ("emoji/hippo")
  double size;            // drawn size in stage units
  int reactionLength;     // 30 or 40 states of TapReaction
  bool tapAlwaysStops;    // Ani5: a tap during the reaction does not resume the walk
  const char* decor;      // picture worn in the second look ("emoji/crown"), or nullptr
  const char* mark;       // picture that pops up over the head in the tap reaction ("emoji/heart")
  double headX, headY;    // top of the head, in sizes from the feet (x to the right, y down: negative)
  double feet;            // height of the feet in the picture, as a share of its box from the top
  // Where the drawing stands from the animal's own position, in stage units (x to the right
  // on screen whatever the facing, y down). The animals of an area all start at one point
  // and share one rectangle, so each is drawn a little apart from the others.
  double drawX = 0, drawY = 0;
};

// The look of a class by name, or nullptr.
const AnimalLook* findAnimalLook(std::string_view className);
// Every class, in area order (Ani1, Kaba2, Kaba3, Ani2, ...).
std::span<const AnimalLook> allAnimalLooks();

class Wanderer : public Stroller {
 public:
  static constexpr double kLeft = 200, kRight = 450, kTop = 300, kBottom = 500;
  static constexpr int kWalkPhase = 100, kStandPhase = 60;
  static constexpr int kLooks = 2;  // states of zm: first look, second look

  Wanderer(Runtime& rt, const AnimalLook& look);

  const AnimalLook& look;
  double moveY = 1;

  // The body and tap target (state 1 first look, 2 second look) and its current look clip
  // (named states "lm" walking, "ls" standing, "la" reaction).
  Clip& zm() const { return *zm_; }
  Clip* k1() const;

  // Tap on zm: stops a walking animal for its reaction; a stopped one walks on (Ani5: always stops).
  void zmBtnClick();

 protected:
  void onEnterState(int state) override;
  void face(double scaleX) override;
  void showLook(const char* label) override;
  // A walk also goes down, up or level; a stand stops that too; turns at the top and bottom.
  void walkDrawn() override;
  void standDrawn() override;
  void moved() override;

 private:
  std::unique_ptr<DisplayObject> makeLookClip(bool secondLook);
  // Puts the drawing, its tap area and the reaction's mark at the look's offset for the
  // current facing (inside zm a mirror would flip the offset too).
  void placeDrawing();
  // (zm enters its first look while it is being added, before zm_ is set: facing left.)
  double drawShift() const { return look.drawX * (zm_ ? zm_->scaleX : 1); }

  Clip* zm_ = nullptr;
  const char* currentLook_;  // the label k1 shows; a fresh k1 (new look of zm) starts there
};

// Creates the animal of a class ("Ani1" ... "Kuma3"); nullptr for an unknown name.
std::unique_ptr<Wanderer> makeAnimal(Runtime& rt, std::string_view className);

}  // namespace zoo
