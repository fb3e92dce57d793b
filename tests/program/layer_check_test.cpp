// tools/check_layers.sh: it passes on this tree and catches every kind of wrong include planted
// in a copy of it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace zoo {
namespace {

const fs::path kSource = ZOO_SOURCE_DIR;

// Exit code of the script, or -1 if it did not end by exiting, and what it wrote to both output
// streams.
struct Check {
  int rc;
  std::string output;
};

// Runs the script of the source tree on the given root, which may be a copy. The process id in the
// file name keeps test processes that run side by side from writing over each other's output.
Check runCheck(const fs::path& root) {
  const fs::path out = fs::temp_directory_path() / ("zoo-layers-" + std::to_string(::getpid()) + ".txt");
  const std::string command = "bash '" + (kSource / "tools/check_layers.sh").string() + "' '" + root.string() + "' >'" +
                              out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  fs::remove(out);
  // The status from system() is a wait status, not the exit code; WEXITSTATUS has a meaning only
  // when WIFEXITED holds.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

TEST(LayerCheck, ThisTreeKeepsItsLayers) {
  const Check c = runCheck(kSource);
  EXPECT_EQ(c.rc, 0) << c.output;
}

TEST(LayerCheck, APlantedWrongIncludeFailsTheCheck) {
  // A copy of the layered folders' sources.
  const fs::path copy = fs::temp_directory_path() / ("zoo-layers-tree-" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left, since copy_file below fails
  // on a file that already exists.
  fs::remove_all(copy);
  for (const char* folder : {"engine", "record", "kit", "save", "app", "services", "game", "areas", "animals",
                             "desktop", "platform", "program", "web"}) {
    for (const auto& e : fs::recursive_directory_iterator(kSource / folder)) {
      const auto ext = e.path().extension();
      if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      // The path relative to the source root keeps each file in its folder, and it is the folder
      // that the rules are about.
      const fs::path to = copy / fs::relative(e.path(), kSource);
      fs::create_directories(to.parent_path());
      fs::copy_file(e.path(), to);
    }
  }
  // The copy must pass before anything is planted, or the failures below would prove nothing. The
  // second run, for the message, happens only if this one fails.
  ASSERT_EQ(runCheck(copy).rc, 0) << runCheck(copy).output;

  const struct {
    const char* file;     // planted into, relative to the copy
    const char* include;  // the line planted
    const char* message;  // a piece of what the check says
  } cases[] = {
      {"engine/planted.h", "#include \"game/game_screen.h\"",
       "engine/planted.h:1: \"game/game_screen.h\": engine/ may not include game/"},
      {"record/planted.cpp", "#include \"kit/ui.h\"", "record/ may not include kit/"},
      {"kit/planted.h", "#include \"record/file_store.h\"", "kit/ may not include record/"},
      {"areas/planted.cpp", "#include \"platform/sdl/sdl_main.h\"", "areas/ may not include platform/sdl/"},
      {"game/planted.cpp", "#include \"desktop/desktop_services.h\"", "game/ may not include desktop/"},
      {"app/planted.cpp", "#include \"program/options.h\"", "app/ may not include program/"},
      {"animals/planted.cpp", "#include <SDL.h>", "<SDL.h>: SDL belongs to platform/sdl"},
      {"desktop/planted.cpp", "#include \"save/save_keys.h\"", "desktop/ may not include save/"},
      {"platform/headless/planted.cpp", "#include \"kit/palette.h\"", "platform/headless/ may not include kit/"},
      {"platform/sdl/planted.cpp", "#include \"game/game_screen.h\"", "platform/sdl/ may not include game/"},
      {"engine/planted.cpp", "#include \"stage.h\"", "\"stage.h\" names no folder of ours"},
      {"engine/planted.cpp", "#include \"build_settings.h\"", "engine/ may not include the build settings"},
      // Allowed by the table, yet a loop: save/ is below areas/, which includes it.
      {"save/planted.cpp", "#include \"areas/area_page.h\"", "save/ -> areas/   (save/planted.cpp:1)"},
  };
  for (const auto& c : cases) {
    const fs::path file = copy / c.file;
    // The temporary stream is closed at the end of this statement, so the script sees the whole
    // line. Opening a file creates no folder; the target folder has to come from the copy.
    std::ofstream(file) << c.include << "\n";
    const Check check = runCheck(copy);
    EXPECT_EQ(check.rc, 1) << c.file << ": " << c.include << "\n" << check.output;
    EXPECT_NE(check.output.find(c.message), std::string::npos) << c.include << "\n" << check.output;
    // Each case is judged alone. Left in place, this file would make the next case fail for the
    // wrong reason.
    fs::remove(file);
  }
  // The upward pointers of the design are allowed, and only those.
  std::ofstream(copy / "game/planted.cpp") << "#include \"app/app_root.h\"\n";
  // An include from game/ to app/ passes, and the planted file stays in place for the next check.
  EXPECT_EQ(runCheck(copy).rc, 0);
  std::ofstream(copy / "app/planted.cpp") << "#include \"areas/area_page.h\"\n";
  std::ofstream(copy / "areas/planted.cpp") << "#include \"app/app_root.h\"\n";
  // The two files just planted include each other's folder, app/ to areas/ and back, and the
  // report has to call that a cycle.
  const Check loop = runCheck(copy);
  EXPECT_EQ(loop.rc, 1);
  EXPECT_NE(loop.output.find("folder cycle"), std::string::npos) << loop.output;
  fs::remove_all(copy);
}

}  // namespace
}  // namespace zoo
