#include "animals/wanderer.h"

#include "animals/animal_art.h"
#include "animals/look_clip.h"
#include "animals/tap_reaction.h"

namespace zoo {

namespace {
constexpr const char* kTapKey = "zmBtnClick";

// Vertical step of a walk: r = int(random * 3 + 1): 1 down, 2 up, 3 level.
constexpr int kVerticalChoices = 3;
constexpr int kDown = 1, kUp = 2;
constexpr int kFirstLook = 1, kSecondLook = 2;
}  // namespace

Wanderer::Wanderer(Runtime& rt, const AnimalLook& l)
    : Stroller(rt, l.className, Walk{kLeft, kRight, kWalkPhase, kStandPhase}), look(l), currentLook_(kStandLook) {
  // The shadow is outside the mirrored zm, so it simply stands under the drawing.
  auto shadow = makeGroundShadow(look.size);
  shadow->x += look.drawX;
  shadow->y += look.drawY;
  addChild(std::move(shadow));
  auto body = std::make_unique<Clip>("zm", kLooks);
  body->place(kFirstLook, kFirstLook, [this] { return makeLookClip(false); });
  body->place(kSecondLook, kSecondLook, [this] { return makeLookClip(true); });
  zm_ = &add(std::move(body));
  placeDrawing();
}

void Wanderer::placeDrawing() {
  const double shift = drawShift();
  // The tap target is the picture's box; it stays put while the look bobs or hops.
  zm_->setHitArea(Rect{shift - look.size / 2, look.drawY - look.feet * look.size, look.size, look.size});
  Clip* k = k1();
  if (!k) return;
  for (const char* holder : {"motion", "reaction"}) {
    DisplayObject* h = k->child(holder);
    DisplayObject* body = h ? h->child("body") : nullptr;
    if (DisplayObject* spot = body ? body->child("spot") : nullptr) spot->x = shift;
    if (DisplayObject* mark = h ? h->child("mark") : nullptr) mark->x = look.headX * look.size + shift;
  }
}

std::unique_ptr<DisplayObject> Wanderer::makeLookClip(bool secondLook) {
  auto k = std::make_unique<LookClip>([this, secondLook] { return makeAnimalBody(look, secondLook, drawShift()); },
                                      [this, secondLook]() -> std::unique_ptr<DisplayObject> {
                                        return std::make_unique<TapReaction>(
                                            *this, makeAnimalBody(look, secondLook, drawShift()), drawShift());
                                      });
  // A new look of zm keeps showing what the animal is doing.
  k->gotoAndStop(currentLook_);
  return k;
}

Clip* Wanderer::k1() const {
  DisplayObject* k = zm_->child("k1");
  return k && k->kind() == Kind::Clip ? static_cast<Clip*>(k) : nullptr;
}

void Wanderer::showLook(const char* label) {
  currentLook_ = label;
  if (Clip* k = k1()) k->gotoAndStop(label);
}

void Wanderer::onEnterState(int state) {
  if (state != 1) return;
  startWalking();
  moveY = 1;
  zm_->click.attach(*this, kTapKey, [this] { zmBtnClick(); });
}

void Wanderer::face(double scaleX) {
  zm_->scaleX = scaleX;
  placeDrawing();
}

void Wanderer::walkDrawn() {
  const int r = static_cast<int>(rt_.random.next() * kVerticalChoices + 1);
  moveY = r == kDown ? 1 : (r == kUp ? -1 : 0);
}

void Wanderer::standDrawn() { moveY = 0; }

void Wanderer::moved() {
  y += moveY;
  if (y > kBottom && moveY > 0) {
    moveY = -1;
  } else if (y < kTop && moveY < 0) {
    moveY = 1;
  }
}

void Wanderer::zmBtnClick() {
  if (look.tapAlwaysStops || walking()) {
    Pause();
    Clip* k = k1();
    auto* reaction = k ? dynamic_cast<TapReaction*>(k->child("reaction")) : nullptr;
    if (reaction && reaction->finished()) {
      // Tapped in the frame between the end of a reaction and the next step: k1 is still in
      // "la", so going there would change nothing and leave the animal stopped for good.
      reaction->gotoAndPlay(1);
    } else {
      showLook(kReactLook);
    }
  } else {
    unPause();
  }
}

std::unique_ptr<Wanderer> makeAnimal(Runtime& rt, std::string_view className) {
  const AnimalLook* look = findAnimalLook(className);
  if (!look) return nullptr;
  return std::make_unique<Wanderer>(rt, *look);
}

}  // namespace zoo
