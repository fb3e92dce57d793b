// LumoUnionSDK: the bridge to the store's game service (start-up, exit confirmation).
#pragma once

#include "engine/runtime.h"
#include "services/native_bridge.h"

namespace zoo {

class LumoUnionSDK : public NativeBridge {
 public:
  // The one instance of this run, created on first use (a new runtime gets a new one).
  static LumoUnionSDK& getInstance(Runtime& rt);
  static void resetInstance();

  BridgeCallback callback;  // on "calljavatest": the player confirmed leaving

  std::string InitSDK(const std::string& appid);
  std::string SDKExit();

 protected:
  void handleStatus(const std::string& code) override;

 private:
  explicit LumoUnionSDK(Runtime& rt);
};

}  // namespace zoo
