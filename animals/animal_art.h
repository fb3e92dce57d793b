// The pictures the animals and visitors are drawn from: a body standing on its feet at the
// origin, and the soft shadow under it. Looks only; no rule lives here.
#pragma once

#include <memory>
#include <string>

#include "animals/wanderer.h"
#include "engine/display.h"

namespace zoo {

// The animal's body: its picture anchored at the feet and, in the second look, its decor on
// the head, both in a "spot" container shiftX units sideways and the look's drawY down from
// the origin. The container is named "body"; nothing in it takes taps.
std::unique_ptr<DisplayObject> makeAnimalBody(const AnimalLook& look, bool secondLook, double shiftX = 0);
// A visitor's body: a people picture anchored at the feet.
std::unique_ptr<DisplayObject> makePersonBody(const char* picture, double size);
// The second walking frame of a picture drawn with one ("animals/lion" -> "animals/lion-b"),
// or an empty text for a picture with a single frame (the emoji).
std::string strideFrame(const std::string& picture);
// The picture of a body made above (for the walking look to step through its frames).
Bitmap* bodyPicture(DisplayObject& body);
// A soft ground shadow centred under the feet, about as wide as the body.
std::unique_ptr<DisplayObject> makeGroundShadow(double bodySize);

}  // namespace zoo
