/*
 * Ignores the identifier it is given, so no extension ever matches.
 */
#include "desktop/null_extension_host.h"

namespace zoo {

std::unique_ptr<ExtensionContext> NullExtensionHost::createContext(std::string_view /*extensionId*/) { return nullptr; }

}  // namespace zoo
