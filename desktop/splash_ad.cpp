/*
 * Paints a still scene back to front, then runs two timers in sequence: one holds the picture, the
 * other lowers the alpha of the whole splash. Construction starts the first timer, so no further
 * call is needed. The splash does not remove itself; the listener of finished does that.
 */
#include "desktop/splash_ad.h"

#include "desktop/desktop_look.h"
#include "engine/stage.h"

namespace zoo {

namespace {
constexpr double kTitleY = 220, kTitleH = 110, kTitleSize = 84;
constexpr double kSunX = 520, kSunY = 120, kSunSize = 150;
// Spans x from -160 to 800, so the middle of the hill is at 320.
constexpr double kHillX = -160, kHillY = 640, kHillW = 960, kHillH = 520;
constexpr double kAnimalY = 640;
constexpr double kCloudSize = 120;
struct Placed {
  const char* picture;
  double x, y, size;
};
constexpr Placed kAnimals[] = {
    {"emoji/giraffe", 150, kAnimalY - 40, 210},
    {"emoji/elephant", 340, kAnimalY, 220},
    {"emoji/panda", 510, kAnimalY + 30, 150},
};
constexpr Placed kClouds[] = {{"emoji/cloud", 110, 120, kCloudSize}, {"emoji/cloud", 300, 470, kCloudSize * 0.7}};
constexpr Placed kMeadow[] = {
    {"emoji/tree", 70, 800, 130},   {"emoji/flower", 210, 860, 64}, {"emoji/blossom", 330, 820, 56},
    {"emoji/flower", 450, 880, 56}, {"emoji/tree", 570, 830, 120},
};
}  // namespace

SplashAd::SplashAd(Stage& stage, const std::string& text)
    : DisplayObject(kName), showTimer_(stage, kShowMs), fadeTimer_(stage, kFadeStepMs) {
  // The sky takes every tap while the splash stands.
  addChild(desk::makeBackdrop(desk::kSky, desk::kSkyLight));
  addChild(desk::makePicture("emoji/sun", kSunX, kSunY, kSunSize, kSunSize));
  for (const auto& c : kClouds) addChild(desk::makePicture(c.picture, c.x, c.y, c.size, c.size));
  // Added after the clouds and before the meadow and animals, so it covers the former and lies
  // under the latter.
  auto hill = std::make_unique<Shape>(kHillW, kHillH, desk::kGrass, kHillW / 2);
  hill->fillBottom = desk::kGrassDark;
  hill->x = kHillX;
  hill->y = kHillY;
  addChild(std::move(hill));
  for (const auto& m : kMeadow) addChild(desk::makePicture(m.picture, m.x, m.y, m.size, m.size));
  for (const auto& a : kAnimals) addChild(desk::makePicture(a.picture, a.x, a.y, a.size, a.size));
  auto t = desk::makeLabel("title", text, 0, kTitleY, Stage::kWidth, kTitleH, kTitleSize, desk::kWhite);
  t->outline = desk::kWood;
  t->outlineWidth = 6;
  title = t.get();
  addChild(std::move(t));

  // A timer repeats until stopped, so this one ends itself before the fade begins.
  showTimer_.tick.attach(*this, "show", [this] {
    showTimer_.stop();
    fadeTimer_.start();
  });
  fadeTimer_.tick.attach(*this, "fade", [this] { fadeStep(); });
  showTimer_.start();
}

// Alpha comes from the step count: step 3 of 10 gives 0.7, and the tenth reaches 0 and ends the
// fade.
void SplashAd::fadeStep() {
  ++fadeDone_;
  alpha = 1.0 - static_cast<double>(fadeDone_) / kFadeSteps;
  if (fadeDone_ < kFadeSteps) return;
  fadeTimer_.stop();
  alpha = 0;
  // Comes last, because the listener takes the splash off the overlay.
  finished.emit();
}

}  // namespace zoo
