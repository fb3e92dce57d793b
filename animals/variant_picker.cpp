/*
 * Draws one visitor at random on entering state 1 and stays on its state, which holds a bare body
 * or a LookClip around it.
 */
#include "animals/variant_picker.h"

#include "animals/animal_art.h"
#include "animals/look_clip.h"

namespace zoo {

VariantPicker::VariantPicker(Runtime& rt, bool withLookClip, Pictures pictures, double size, std::string n)
    : Clip(std::move(n), kVariants), rt_(rt) {
  mouseEnabled = false;
  for (int s = 1; s <= kVariants; ++s) {
    const char* picture = pictures[static_cast<size_t>(s - 1)];
    if (withLookClip) {
      place(s, s, [picture, size] {
        return std::make_unique<LookClip>([picture, size] { return makePersonBody(picture, size); });
      });
    } else {
      place(s, s, [picture, size] { return makePersonBody(picture, size); });
    }
  }
}

Clip* VariantPicker::k1() const {
  DisplayObject* k = child("k1");
  return k && k->kind() == Kind::Clip ? static_cast<Clip*>(k) : nullptr;
}

void VariantPicker::onEnterState(int state) {
  // num is set before the jump below, so a draw of 0, which leads to state 1 again, cannot draw
  // twice.
  if (state != 1 || num >= 0) return;
  num = static_cast<int>(rt_.random.next() * kVariants);
  if (num >= kVariants) num = kVariants - 1;  // a source that returns 1.0 still shows a look
  // States count from 1: num 2 shows state 3, built from pictures[2].
  gotoAndStop(num + 1);
}

}  // namespace zoo
