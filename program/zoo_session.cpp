/*
 * Hangs an AppRoot on the stage and takes it off again before the members it was built from go.
 */
#include "program/zoo_session.h"

#include "build_settings.h"

namespace zoo {

// Member order matters: rt_ takes services_, and AppRoot takes rt_.
ZooSession::ZooSession(const PlatformParts& parts)
    : stage_(parts.stage),
      services_(parts.stage, settings::kUnionExtensionId, settings::kAdExtensionId, settings::kAppTitle),
      rt_{parts.stage, parts.clock, parts.random, parts.sound, parts.stores, services_, parts.connectivity, parts.app},
      root_(&parts.stage.root().add(std::make_unique<AppRoot>(rt_))) {}

ZooSession::~ZooSession() {
  stage_.root().removeChild(*root_);
  stage_.destroyBuried();
}

}  // namespace zoo
