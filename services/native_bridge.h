// The shape both service bridges share: one native-extension context, status events turned
// into calls of callbacks the app root sets. A missing extension makes every call a no-op.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace zoo {

using BridgeCallback = std::function<void(const std::string&)>;

class NativeBridge : public HandlerOwner {
 public:
  NativeBridge(ExtensionHost& host, std::string extensionId);
  ~NativeBridge() override;

  // Status events of the context, passed on unchanged before the bridge handles them.
  Signal<const StatusEvent&> statusListeners;
  bool connected() const { return context != nullptr; }

 protected:
  // One call of the extension; its result as text ("" without an extension).
  std::string invoke(const std::string& function, const std::vector<std::string>& args);
  virtual void handleStatus(const std::string& code) = 0;
  // Calls cb with "ok" if it is set.
  static void fire(const BridgeCallback& cb);

  std::unique_ptr<ExtensionContext> context;

 private:
  void onStatus(const StatusEvent& ev);
};

}  // namespace zoo
