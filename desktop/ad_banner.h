// The ad network's banner: a slim strip along the bottom edge of the stage with a made-up
// ad. It takes no input, so taps on the game's navigation bar beneath still get through. It
// stays for the run, so its words follow the game's language when the player switches it.
#pragma once

#include "engine/display.h"
#include "kit/texts.h"

namespace zoo {

class AdBanner : public DisplayObject {
 public:
  static constexpr const char* kName = "adBanner";
  static constexpr T kAdText = T::BannerAd;
  static constexpr double kHeight = 40;

  AdBanner();
  // Its words again, in the game's current language.
  void speak();

 private:
  Text* text_ = nullptr;
};

}  // namespace zoo
