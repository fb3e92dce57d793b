// The whole program behind main(): reads the command line and runs the save tool, the headless
// driver or the window. Its output goes to the streams given, so tests can run it in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zoo {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // an output could not be written, a key is absent
inline constexpr int kExitBadUsage = 2;  // a bad command line or script line

// args without the program's name; argv0 helps to find the assets beside the program.
int runProgram(const std::vector<std::string>& args, const char* argv0, std::ostream& out, std::ostream& err);

}  // namespace zoo
