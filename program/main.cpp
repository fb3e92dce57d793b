// The program: picks a platform (a window or the headless driver), builds the app root on
// its stage and runs the loop. Wiring only; the game lives in its own folders.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "build_settings.h"
#include "game/save_notice.h"
#include "program/headless_driver.h"
#include "program/options.h"
#include "program/save_tool.h"
#include "program/zoo_session.h"
#include "platform/headless/headless_world.h"
#include "record/file_store.h"
#include "record/memory_store.h"
#include "record/save_lock.h"
#include "platform/sdl/sdl_main.h"

namespace fs = std::filesystem;
using namespace zoo;

namespace {

constexpr int kBadUsage = 2;

fs::path programDir(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = fs::absolute(argv0, ec);
  return self.parent_path();
}

// The assets stand beside the program in the build tree and under share/ once installed.
std::string findAssets(const fs::path& dir) {
  const fs::path candidates[] = {dir / "assets", dir / ".." / "share" / "sevenday-zoo" / "assets"};
  for (const auto& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec).string();
  }
  return (dir / "assets").string();
}

// The window's way of telling why the game does not start: the reason in the game's look,
// until the player closes it.
void showProblemWindow(const WindowLaunch& launch, const char* text) {
  struct ProblemSession : Session {
    explicit ProblemSession(const PlatformParts& parts, const char* text) {
      AppControl& app = parts.app;
      parts.stage.root().add(std::make_unique<StartProblemPanel>(text, [&app] { app.exitApp(); }));
    }
  };
  runWindow(launch, [text](const PlatformParts& parts) { return std::make_unique<ProblemSession>(parts, text); });
}

// Before a run touches the record: one game to a save directory, and never a new game over
// a record that is there but cannot be read. 0 to go on, else the exit status, said on
// standard error and, for the window, in a window of its own.
int recordIsOurs(const std::string& dir, const SaveLock& lock, const WindowLaunch* window) {
  auto refuse = [window](const std::string& why, const char* toPlayer) {
    std::cerr << "sevenday-zoo: " << why << "\n";
    if (window) showProblemWindow(*window, toPlayer);
    return 1;
  };
  if (lock.state() == SaveLock::State::busy)
    return refuse("the game is already running on " + dir + " (" + lock.path() + " is locked)", kAlreadyRunningText);
  const std::string unreadable = FileStore::unreadableIn(dir, settings::kAppId, posixFileOps());
  if (!unreadable.empty())
    return refuse("cannot read the save record (" + unreadable + "); not starting a game over it", kRecordUnreadableText);
  return 0;
}

int saveTool(const Options& o) {
  const std::string dir = o.saveDir.empty() ? defaultSaveDir() : o.saveDir;
  if (dir.empty()) {
    std::cerr << "sevenday-zoo: no save directory (use --save-dir DIR)\n";
    return 1;
  }
  // Reading verbs only look: they take no lock of their own making and move nothing aside.
  const bool inspect = o.saveSet.empty();
  SaveLock lock(dir, inspect ? SaveLock::Kind::shared : SaveLock::Kind::exclusive);
  if (int rc = recordIsOurs(dir, lock, nullptr)) return rc;
  FileStoreProvider stores(dir, inspect ? FileStore::Access::inspect : FileStore::Access::play);
  KeyValueStore& rec = stores.open(settings::kAppId);
  std::string error;
  if (!o.saveSet.empty() && !setRecordKeys(rec, o.saveSet, error)) {
    std::cerr << "sevenday-zoo: " << error << "\n";
    return kBadUsage;
  }
  for (const auto& k : o.saveGet) {
    if (!getRecordKey(rec, k, std::cout, error)) {
      std::cerr << "sevenday-zoo: " << error << "\n";
      return 1;
    }
  }
  if (o.saveList) listRecord(rec, std::cout);
  return 0;
}

int runHeadless(const Options& o, const std::string& assets) {
  const double start = o.clockStart ? *o.clockStart
                                    : static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                              std::chrono::system_clock::now().time_since_epoch())
                                                              .count());
  std::unique_ptr<StoreProvider> stores;
  std::optional<SaveLock> lock;
  if (!o.saveDir.empty()) {
    lock.emplace(o.saveDir, SaveLock::Kind::exclusive);
    if (int rc = recordIsOurs(o.saveDir, *lock, nullptr)) return rc;
    stores = std::make_unique<FileStoreProvider>(o.saveDir);
  }
  HeadlessWorld world(settings::kAppId, start, std::move(stores), settings::kFrameRate);
  world.random.reseed(o.seed);
  world.connectivity.autoReport = true;  // the probe answers at once unless a script says otherwise
  AppRoot& root = world.stage.root().add(std::make_unique<AppRoot>(world.rt));
  HeadlessDriver driver(world, root);
  driver.screenshot = [&](const std::string& path, std::string& error) {
    return saveStageScreenshot(world.stage, assets, path, &error);
  };
  if (!o.script.empty()) {
    std::ifstream in(o.script);
    if (!in) {
      std::cerr << "sevenday-zoo: cannot read the script '" << o.script << "'\n";
      return kBadUsage;
    }
    ScriptError err;
    if (!driver.runScript(in, err)) {
      std::cerr << "sevenday-zoo: " << o.script << ":" << err.line << ": " << err.message << "\n";
      return kBadUsage;
    }
  }
  if (o.frames) world.frames(static_cast<int>(*o.frames));
  if (o.seconds) world.seconds(*o.seconds);
  int rc = 0;
  if (!o.dump.empty()) {
    std::ofstream out(o.dump);
    if (!out) {
      std::cerr << "sevenday-zoo: cannot write '" << o.dump << "'\n";
      rc = 1;
    } else {
      driver.dump(out);
    }
  }
  if (!o.screenshot.empty()) {
    std::string error;
    if (!saveStageScreenshot(world.stage, assets, o.screenshot, &error)) {
      std::cerr << "sevenday-zoo: screenshot failed: " << error << "\n";
      rc = 1;
    }
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "sevenday-zoo: " << parsed.error << "\n";
    return kBadUsage;
  }
  const Options& o = parsed.options;
  if (o.help) {
    std::cout << usageText();
    return 0;
  }
  if (o.version) {
    std::cout << "sevenday-zoo " << settings::kVersion << "\n";
    return 0;
  }
  const fs::path dir = programDir(argv[0]);
  const std::string assets = o.assetsDir.empty() ? findAssets(dir) : o.assetsDir;
  if (o.saveList || !o.saveGet.empty() || !o.saveSet.empty()) return saveTool(o);
  if (o.headless) return runHeadless(o, assets);
  WindowLaunch launch;
  launch.fullscreen = o.fullscreen;
  launch.scale = o.scale;
  launch.assetsDir = assets;
  launch.saveDir = o.saveDir.empty() ? defaultSaveDir() : o.saveDir;
  if (launch.saveDir.empty()) return runWindow(launch, ZooSession::make);  // says there is no save directory
  const SaveLock lock(launch.saveDir, SaveLock::Kind::exclusive);  // held until the window has closed
  if (int rc = recordIsOurs(launch.saveDir, lock, &launch)) return rc;
  return runWindow(launch, ZooSession::make);
}
