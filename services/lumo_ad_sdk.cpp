/*
 * Sends ad requests to a native extension by operation name and turns the status codes it reports
 * into callbacks. One shared bridge is kept for the current runtime, and a separate counter
 * records analytics activations.
 */
#include "services/lumo_ad_sdk.h"

#include "build_settings.h"

namespace zoo {

namespace {
std::unique_ptr<LumoADSDK>& slot() {
  static std::unique_ptr<LumoADSDK> instance;
  return instance;
}
const Runtime*& slotRuntime() {
  static const Runtime* rt = nullptr;
  return rt;
}
int g_activations = 0;
}  // namespace

LumoADSDK::LumoADSDK(Runtime& rt) : NativeBridge(rt.extensions, settings::kAdExtensionId) {}

LumoADSDK& LumoADSDK::getInstance(Runtime& rt) {
  // The bridge's context comes from its runtime's extension host, so another runtime needs a new
  // bridge. Replacing it invalidates references returned earlier and drops the callbacks set on
  // the old one.
  if (!slot() || slotRuntime() != &rt) {
    slot().reset(new LumoADSDK(rt));
    slotRuntime() = &rt;
  }
  return *slot();
}

// The next getInstance builds a bridge with no callbacks set, so they must be assigned again.
void LumoADSDK::resetInstance() {
  slot().reset();
  slotRuntime() = nullptr;
}

std::string LumoADSDK::InitADSDK(const std::string& id) { return invoke("initADSDK", {id}); }
std::string LumoADSDK::InitBannerListener(const std::string& id) { return invoke("initBannerListener", {id}); }
std::string LumoADSDK::ShowBanner() { return invoke("showBanner", {}); }
std::string LumoADSDK::ShowSplashAD(const std::string& id, const std::string& name) {
  return invoke("showSplashAD", {id, name});
}
std::string LumoADSDK::LoadVideoAD(const std::string& id) { return invoke("loadVideoAD", {id}); }
std::string LumoADSDK::ShowVideoAD() { return invoke("showVideoAD", {}); }

// Other codes are ignored here, though statusListeners has already received them.
void LumoADSDK::handleStatus(const std::string& code) {
  if (code == "calljavatest") {
    fire(callback);
  } else if (code == "bannerIsAlready") {
    fire(callback1);
  } else if (code == "VideoOver") {
    fire(videoover);
  }
}

void UsageAnalytics::activate(Runtime& /*rt*/) { ++g_activations; }
int UsageAnalytics::activations() { return g_activations; }

}  // namespace zoo
