/*
 * Lays a shaded strip, a thin top edge and a text label between two pictures along the bottom of
 * the stage. The constructor keeps a pointer to the label, and speak() later rewrites the words
 * through it.
 */
#include "desktop/ad_banner.h"

#include "desktop/desktop_look.h"
#include "engine/stage.h"

namespace zoo {

namespace {
constexpr double kEdgeH = 2;
constexpr double kPictureSize = 30;
constexpr double kTextX = 64, kTextSize = 20;
constexpr double kSparkleSize = 24;
constexpr Color kStripTop = 0xfff6dcff;
constexpr Color kStripBottom = 0xf3d9a4ff;
constexpr Color kEdge = 0xd9b27aff;
constexpr Color kTextColor = 0x8a4b14ff;
}  // namespace

AdBanner::AdBanner() : DisplayObject(kName) {
  y = Stage::kHeight - kHeight;
  auto strip = std::make_unique<Shape>(Stage::kWidth, kHeight, kStripTop, 0);
  strip->fillBottom = kStripBottom;
  addChild(std::move(strip));
  addChild(std::make_unique<Shape>(Stage::kWidth, kEdgeH, kEdge, 0));
  addChild(desk::makePicture("emoji/bear", kHeight / 2 + 12, kHeight / 2, kPictureSize, kPictureSize));
  text_ = &add(desk::makeLabel("adText", tx(kAdText), kTextX, 0, Stage::kWidth - 2 * kTextX, kHeight, kTextSize,
                               kTextColor, Align::Left));
  addChild(
      desk::makePicture("emoji/sparkles", Stage::kWidth - kHeight / 2 - 12, kHeight / 2, kSparkleSize, kSparkleSize));
  // Runs after the last addChild, since it reaches only children that are already attached.
  desk::disableInput(*this);
}

// Called on every frame, so the text is written only when the wording has changed.
void AdBanner::speak() {
  if (text_->text != tx(kAdText)) text_->text = tx(kAdText);
}

}  // namespace zoo
