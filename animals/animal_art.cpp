#include "animals/animal_art.h"

namespace zoo {

namespace {
constexpr double kDecorSize = 0.42;    // decor size, in body sizes
constexpr double kDecorOverlap = 0.3;  // the lower part of the decor that covers the head
constexpr double kShadowWidth = 0.72;  // shadow size, in body sizes
constexpr double kShadowHeight = 0.14;
constexpr double kShadowSink = 0.02;   // the shadow reaches a little below the feet
constexpr double kPersonFeet = 0.953;  // our visitors stand at 122 of their 128-unit box
constexpr const char* kStrideSuffix = "-b";
constexpr Color kShadowColor = 0x2a40183a;  // a green-brown shade that sits well on grass and sand

std::unique_ptr<Bitmap> feetPicture(const char* picture, double size, double feet) {
  auto pic = std::make_unique<Bitmap>(picture, size, size, 0.5, feet, "picture");
  pic->mouseEnabled = false;
  return pic;
}
}  // namespace

std::unique_ptr<DisplayObject> makeAnimalBody(const AnimalLook& look, bool secondLook, double shiftX) {
  auto body = std::make_unique<DisplayObject>("body");
  body->mouseEnabled = false;
  auto spot = std::make_unique<DisplayObject>("spot");
  spot->mouseEnabled = false;
  spot->x = shiftX;
  spot->y = look.drawY;
  spot->addChild(feetPicture(look.picture, look.size, look.feet));
  if (secondLook && look.decor) {
    const double d = look.size * kDecorSize;
    auto decor = std::make_unique<Bitmap>(look.decor, d, d, 0.5, 1.0, "decor");
    decor->x = look.headX * look.size;
    decor->y = look.headY * look.size + d * kDecorOverlap;
    decor->mouseEnabled = false;
    spot->addChild(std::move(decor));
  }
  body->addChild(std::move(spot));
  return body;
}

std::string strideFrame(const std::string& picture) {
  // Our own drawn animals and visitors come with a second stride; the emoji have one frame.
  for (const char* folder : {"animals/", "people/"})
    if (picture.rfind(folder, 0) == 0) return picture + kStrideSuffix;
  return {};
}

Bitmap* bodyPicture(DisplayObject& body) {
  DisplayObject* holder = body.child("spot") ? body.child("spot") : &body;
  DisplayObject* pic = holder->child("picture");
  return pic && pic->kind() == DisplayObject::Kind::Bitmap ? static_cast<Bitmap*>(pic) : nullptr;
}

std::unique_ptr<DisplayObject> makePersonBody(const char* picture, double size) {
  auto body = std::make_unique<DisplayObject>("body");
  body->mouseEnabled = false;
  body->addChild(feetPicture(picture, size, kPersonFeet));
  return body;
}

std::unique_ptr<DisplayObject> makeGroundShadow(double bodySize) {
  const double w = bodySize * kShadowWidth, h = bodySize * kShadowHeight;
  auto shadow = std::make_unique<Shape>(w, h, kShadowColor, w / 2, "shadow");  // half of both sides: an ellipse
  shadow->x = -w / 2;
  shadow->y = -h / 2 + bodySize * kShadowSink;
  shadow->mouseEnabled = false;
  return shadow;
}

}  // namespace zoo
