// LumoADSDK: the bridge to the ad network (splash, banner, rewarded video).
#pragma once

#include "engine/runtime.h"
#include "services/native_bridge.h"

namespace zoo {

class LumoADSDK : public NativeBridge {
 public:
  static LumoADSDK& getInstance(Runtime& rt);
  static void resetInstance();

  BridgeCallback callback;   // "calljavatest": set up and show the banner
  BridgeCallback callback1;  // "bannerIsAlready"
  BridgeCallback videoover;  // "VideoOver" (left unset by the game)

  std::string InitADSDK(const std::string& adAppId);
  std::string InitBannerListener(const std::string& bannerId);
  std::string ShowBanner();
  std::string ShowSplashAD(const std::string& splashId, const std::string& appName);
  std::string LoadVideoAD(const std::string& videoId);
  std::string ShowVideoAD();

 protected:
  void handleStatus(const std::string& code) override;

 private:
  explicit LumoADSDK(Runtime& rt);
};

// The usage-analytics activation: counted locally, sends nothing anywhere.
class UsageAnalytics {
 public:
  static void activate(Runtime& rt);
  static int activations();
};

}  // namespace zoo
