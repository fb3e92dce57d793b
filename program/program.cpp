// The program: picks a platform (a window or the headless driver), builds the app root on
// its stage and runs the loop. Wiring only; the game lives in its own folders.
#include "program/program.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include "app/app_root.h"
#include "build_settings.h"
#include "game/save_notice.h"
#include "kit/texts.h"
#include "platform/headless/headless_world.h"
#include "platform/sdl/curl_connectivity.h"
#include "platform/sdl/sdl_main.h"
#include "program/command_args.h"
#include "program/headless_driver.h"
#include "program/options.h"
#include "program/save_tool.h"
#include "program/zoo_session.h"
#include "record/file_ops.h"
#include "record/file_store.h"
#include "record/save_lock.h"

namespace fs = std::filesystem;

namespace zoo {

namespace {

fs::path programDir(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = fs::absolute(argv0 ? argv0 : "", ec);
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

// The window's way of telling why the game does not start: the reason in the game's look, in
// the language asked for or the system's (the record, which may keep a choice, is not read),
// until the player closes it.
void showProblemWindow(const WindowLaunch& launch, T text) {
  struct ProblemSession : Session {
    explicit ProblemSession(const PlatformParts& parts, T text) {
      Lang lang = Lang::Zh;
      if (!parseLanguage(parts.app.requestedLanguage(), lang)) parseLanguage(parts.app.systemLanguage(), lang);
      setLanguage(lang);
      AppControl& app = parts.app;
      parts.stage.root().add(std::make_unique<StartProblemPanel>(tx(text), [&app] { app.exitApp(); }));
    }
  };
  runWindow(launch, [text](const PlatformParts& parts) { return std::make_unique<ProblemSession>(parts, text); });
}

// Before a run touches the record: one game to a save directory, and never a new game over
// a record that is there but cannot be read. 0 to go on, else the exit status, said on
// standard error and, for the window, in a window of its own.
int recordIsOurs(const std::string& dir, const SaveLock& lock, const WindowLaunch* window, std::ostream& err) {
  auto refuse = [window, &err](const std::string& why, T toPlayer) {
    err << "sevenday-zoo: " << why << "\n";
    if (window) showProblemWindow(*window, toPlayer);
    return kExitFailed;
  };
  if (lock.state() == SaveLock::State::busy)
    return refuse("the game is already running on " + dir + " (" + lock.path() + " is locked)", T::AlreadyRunning);
  const std::string unreadable = FileStore::unreadableIn(dir, settings::kAppId, posixFileOps());
  if (!unreadable.empty())
    return refuse("cannot read the save record (" + unreadable + "); not starting a game over it", T::RecordUnreadable);
  return kExitOk;
}

// What was written to out must have reached it (a full disk, a closed pipe).
int written(std::ostream& out, std::ostream& err, int rc) {
  out.flush();
  if (out) return rc;
  err << "sevenday-zoo: could not write the output\n";
  return kExitFailed;
}

int saveTool(const Options& o, std::ostream& out, std::ostream& err) {
  const std::string dir = o.saveDir.empty() ? defaultSaveDir() : o.saveDir;
  if (dir.empty()) {
    err << "sevenday-zoo: no save directory (use --save-dir DIR)\n";
    return kExitFailed;
  }
  // Reading verbs only look: they take no lock of their own making and move nothing aside.
  const bool inspect = o.saveSet.empty();
  SaveLock lock(dir, inspect ? SaveLock::Kind::shared : SaveLock::Kind::exclusive);
  if (const int rc = recordIsOurs(dir, lock, nullptr, err)) return rc;
  FileStoreProvider stores(dir, inspect ? FileStore::Access::inspect : FileStore::Access::play);
  KeyValueStore& rec = stores.open(settings::kAppId);
  std::string error;
  if (!o.saveSet.empty() && !setRecordKeys(rec, o.saveSet, error)) {
    err << "sevenday-zoo: " << error << "\n";
    return kExitBadUsage;
  }
  for (const auto& k : o.saveGet) {
    if (!getRecordKey(rec, k, out, error)) {
      err << "sevenday-zoo: " << error << "\n";
      return written(out, err, kExitFailed);
    }
  }
  if (o.saveList) listRecord(rec, out);
  return written(out, err, kExitOk);
}

int runScriptFile(HeadlessDriver& driver, const std::string& file, std::ostream& err) {
  std::error_code ec;
  if (fs::is_directory(file, ec)) {
    err << "sevenday-zoo: the script " << quotedPrefix(file) << " is a folder, not a file\n";
    return kExitBadUsage;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << "sevenday-zoo: cannot read the script " << quotedPrefix(file) << "\n";
    return kExitBadUsage;
  }
  ScriptError e;
  if (!driver.runScript(in, e)) {
    err << "sevenday-zoo: " << file << ":" << e.line << ": " << e.message << "\n";
    return kExitBadUsage;
  }
  return kExitOk;
}

int runHeadless(const Options& o, const std::string& assets, std::ostream& err) {
  const double start = o.clockStart ? *o.clockStart
                                    : static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                              std::chrono::system_clock::now().time_since_epoch())
                                                              .count());
  std::unique_ptr<StoreProvider> stores;
  std::optional<SaveLock> lock;
  if (!o.saveDir.empty()) {
    lock.emplace(o.saveDir, SaveLock::Kind::exclusive);
    if (const int rc = recordIsOurs(o.saveDir, *lock, nullptr, err)) return rc;
    // Written as the game writes it, without waiting for the disk at every checkpoint.
    stores = std::make_unique<FileStoreProvider>(o.saveDir, unsyncedFileOps());
  }
  HeadlessWorld world(settings::kAppId, start, std::move(stores), o.frameRate());
  world.random.reseed(o.seed);
  world.app.requestedLang = o.lang;  // the headless world has no system language: Chinese unless asked
  // The probe answers at once unless a script says otherwise: reachable, or not when offline.
  world.connectivity.autoReport = !o.offline;
  AppRoot& root = world.stage.root().add(std::make_unique<AppRoot>(world.rt));
  HeadlessDriver driver(world, root);
  driver.screenshot = [&](const std::string& path, std::string& error) {
    return saveStageScreenshot(world.stage, assets, path, &error);
  };
  if (!o.script.empty()) {
    if (const int rc = runScriptFile(driver, o.script, err)) return rc;
  }
  if (o.frames) world.frames(static_cast<int>(*o.frames));
  if (o.seconds) world.seconds(*o.seconds);
  int rc = kExitOk;
  if (!o.dump.empty()) {
    std::ofstream out(o.dump);
    if (out) {
      driver.dump(out);
      out.flush();
    }
    if (!out) {
      err << "sevenday-zoo: cannot write " << quotedPrefix(o.dump) << "\n";
      rc = kExitFailed;
    }
  }
  if (!o.screenshot.empty()) {
    std::string error;
    if (!saveStageScreenshot(world.stage, assets, o.screenshot, &error)) {
      err << "sevenday-zoo: screenshot failed: " << error << "\n";
      rc = kExitFailed;
    }
  }
  return rc;
}

}  // namespace

int runProgram(const std::vector<std::string>& args, const char* argv0, std::ostream& out, std::ostream& err) {
  const ParseResult parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    err << "sevenday-zoo: " << parsed.error << "\n";
    return kExitBadUsage;
  }
  const Options& o = parsed.options;
  if (o.help) {
    out << usageText();
    return written(out, err, kExitOk);
  }
  if (o.version) {
    out << versionText();
    return written(out, err, kExitOk);
  }
  // The window's connectivity probe, in a process of its own (platform/sdl/curl_connectivity.h).
  if (!o.probeConnectivity.empty()) return CurlConnectivity::probe(o.probeConnectivity) ? kExitOk : kExitFailed;
  const std::string assets = o.assetsDir.empty() ? findAssets(programDir(argv0)) : o.assetsDir;
  if (o.saveTool()) return saveTool(o, out, err);
  if (o.headless) return runHeadless(o, assets, err);
  WindowLaunch launch;
  launch.fullscreen = o.fullscreen;
  launch.scale = o.scale;
  launch.assetsDir = assets;
  launch.saveDir = o.saveDir.empty() ? defaultSaveDir() : o.saveDir;
  launch.offline = o.offline;
  launch.language = o.lang;
  if (launch.saveDir.empty()) return runWindow(launch, ZooSession::make);  // says there is no save directory
  const SaveLock lock(launch.saveDir, SaveLock::Kind::exclusive);          // held until the window has closed
  if (const int rc = recordIsOurs(launch.saveDir, lock, &launch, err)) return rc;
  return runWindow(launch, ZooSession::make);
}

}  // namespace zoo
