// An extension host without any extension: every context request gives nullptr, and the
// game runs just the same without its outside services.
#pragma once

#include "engine/platform.h"

namespace zoo {

class NullExtensionHost : public ExtensionHost {
 public:
  // Always nullptr.
  std::unique_ptr<ExtensionContext> createContext(std::string_view extensionId) override;
};

}  // namespace zoo
