// The pictures the animals and visitors are drawn from: a body standing on its feet at the
// origin, and the soft shadow under it. Looks only; no rule lives here.
#pragma once

#include <memory>

#include "animals/wanderer.h"
#include "engine/display.h"

namespace zoo {

// The animal's body: its picture anchored at the feet and, in the second look, its decor on
// the head. The container is named "body"; nothing in it takes taps.
std::unique_ptr<DisplayObject> makeAnimalBody(const AnimalLook& look, bool secondLook);
// A visitor's body: a people picture anchored at the feet.
std::unique_ptr<DisplayObject> makePersonBody(const char* picture, double size);
// A soft ground shadow centred under the feet, about as wide as the body.
std::unique_ptr<DisplayObject> makeGroundShadow(double bodySize);

}  // namespace zoo
