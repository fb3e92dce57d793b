/*
 * Opens an extension context, forwards calls to it and passes each status event first to the
 * listeners, then to the derived class's handler.
 */
#include "services/native_bridge.h"

namespace zoo {

NativeBridge::NativeBridge(ExtensionHost& host, std::string extensionId) {
  context = host.createContext(extensionId);
  if (context) context->status.attach(*this, "onStatus", [this](const StatusEvent& ev) { onStatus(ev); });
}

NativeBridge::~NativeBridge() = default;

std::string NativeBridge::invoke(const std::string& function, const std::vector<std::string>& args) {
  // Callers get an empty string when no context could be created.
  if (!context) return {};
  // An operation without arguments passes one empty argument.
  if (args.empty()) return context->call(function, {std::string()});
  return context->call(function, args);
}

void NativeBridge::onStatus(const StatusEvent& ev) {
  statusListeners.emit(ev);
  handleStatus(ev.code);
}

void NativeBridge::fire(const BridgeCallback& cb) {
  // Calling an empty std::function would throw, so unset callbacks are skipped.
  if (cb) cb("ok");
}

}  // namespace zoo
