// The program: picks a platform (a window or the headless driver), builds the app root on
// its stage and runs the loop. Wiring only; the game lives in its own folders.
#include "program/program.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/app_root.h"
#include "build_settings.h"
#include "platform/headless/headless_world.h"
#include "platform/sdl/sdl_main.h"
#include "program/command_args.h"
#include "program/headless_driver.h"
#include "program/options.h"
#include "program/save_tool.h"
#include "program/zoo_session.h"
#include "record/file_store.h"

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
  FileStoreProvider stores(dir);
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
  if (!o.saveDir.empty()) stores = std::make_unique<FileStoreProvider>(o.saveDir);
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
  const std::string assets = o.assetsDir.empty() ? findAssets(programDir(argv0)) : o.assetsDir;
  if (o.saveTool()) return saveTool(o, out, err);
  if (o.headless) return runHeadless(o, assets, err);
  WindowLaunch launch;
  launch.fullscreen = o.fullscreen;
  launch.scale = o.scale;
  launch.assetsDir = assets;
  launch.saveDir = o.saveDir;
  launch.offline = o.offline;
  launch.language = o.lang;
  return runWindow(launch, ZooSession::make);
}

}  // namespace zoo
