// The game as the program builds it on a window's (or a page's) parts: the desktop's simulated
// outside services and the app root on the stage.
#pragma once

#include <memory>

#include "app/app_root.h"
#include "desktop/desktop_services.h"
#include "engine/runtime.h"
#include "engine/session.h"

namespace zoo {

class ZooSession : public Session {
 public:
  explicit ZooSession(const PlatformParts& parts);
  // The game ends first, while the services it uses still stand.
  ~ZooSession() override;
  ZooSession(const ZooSession&) = delete;
  ZooSession& operator=(const ZooSession&) = delete;

  AppRoot& root() { return *root_; }
  DesktopServices& services() { return services_; }

  // A factory for the platforms' run functions.
  static std::unique_ptr<Session> make(const PlatformParts& parts) { return std::make_unique<ZooSession>(parts); }

 private:
  Stage& stage_;
  DesktopServices services_;
  Runtime rt_;
  AppRoot* root_;
};

}  // namespace zoo
