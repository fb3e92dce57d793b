// Where the player's record lives on this machine.
#pragma once

#include <string>

namespace zoo {

inline constexpr const char* kSaveOrganisation = "sevenday";
inline constexpr const char* kSaveApplication = "zoo";

// The user's data folder for the game (created if needed), without a trailing separator:
// on Linux $XDG_DATA_HOME/sevenday/zoo or ~/.local/share/sevenday/zoo; "" (said on stderr)
// when the system gives none. An XDG_DATA_HOME that is empty or not an absolute path counts
// as unset, as the XDG rules say (else the record would land in /sevenday/zoo or wherever
// the program was started). Pass it to FileStoreProvider.
std::string defaultSaveDir();

}  // namespace zoo
