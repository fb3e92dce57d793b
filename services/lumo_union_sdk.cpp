/*
 * Forwards start-up and exit requests to a native extension and reports its answer through a
 * single callback, using one shared bridge that is rebuilt when the runtime changes.
 */
#include "services/lumo_union_sdk.h"

#include "build_settings.h"

namespace zoo {

namespace {
std::unique_ptr<LumoUnionSDK>& slot() {
  static std::unique_ptr<LumoUnionSDK> instance;
  return instance;
}
const Runtime*& slotRuntime() {
  static const Runtime* rt = nullptr;
  return rt;
}
}  // namespace

LumoUnionSDK::LumoUnionSDK(Runtime& rt) : NativeBridge(rt.extensions, settings::kUnionExtensionId) {}

LumoUnionSDK& LumoUnionSDK::getInstance(Runtime& rt) {
  // Runtimes are told apart by address. A reference from an earlier call dies when the bridge is
  // replaced.
  if (!slot() || slotRuntime() != &rt) {
    slot().reset(new LumoUnionSDK(rt));
    slotRuntime() = &rt;
  }
  return *slot();
}

void LumoUnionSDK::resetInstance() {
  // Destroys the bridge together with its callback.
  slot().reset();
  slotRuntime() = nullptr;
}

std::string LumoUnionSDK::InitSDK(const std::string& appid) { return invoke("initSDK", {appid}); }
std::string LumoUnionSDK::SDKExit() { return invoke("sdkExit", {}); }

void LumoUnionSDK::handleStatus(const std::string& code) {
  if (code == "calljavatest") fire(callback);
}

}  // namespace zoo
