// The program: picks a platform (a window or the headless driver), builds the app root on
// its stage and runs the loop. Wiring only; the game lives in its own folders.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_root.h"
#include "build_settings.h"
#include "program/headless_driver.h"
#include "program/options.h"
#include "program/save_tool.h"
#include "program/zoo_session.h"
#include "platform/headless/headless_world.h"
#include "record/file_store.h"
#include "record/memory_store.h"
#include "platform/sdl/sdl_main.h"

namespace fs = std::filesystem;
using namespace zoo;

namespace {

constexpr int kBadUsage = 2;

// --lang en|zh (or --lang=en): the language of this run. Taken out of the arguments before the
// rest are read; false with an error for a missing or unknown language.
bool takeLanguage(std::vector<std::string>& args, std::string& lang, std::string& error) {
  for (size_t i = 0; i < args.size();) {
    std::string value;
    if (args[i] == "--lang") {
      if (i + 1 >= args.size()) {
        error = "--lang needs a language: en or zh";
        return false;
      }
      value = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    } else if (args[i].rfind("--lang=", 0) == 0) {
      value = args[i].substr(7);
      args.erase(args.begin() + static_cast<long>(i));
    } else {
      ++i;
      continue;
    }
    if (value != "en" && value != "zh") {
      error = "--lang: unknown language '" + value + "' (en or zh)";
      return false;
    }
    lang = value;
  }
  return true;
}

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

int saveTool(const Options& o) {
  const std::string dir = o.saveDir.empty() ? defaultSaveDir() : o.saveDir;
  if (dir.empty()) {
    std::cerr << "sevenday-zoo: no save directory (use --save-dir DIR)\n";
    return 1;
  }
  FileStoreProvider stores(dir);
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

int runHeadless(const Options& o, const std::string& assets, const std::string& lang) {
  const double start = o.clockStart ? *o.clockStart
                                    : static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                              std::chrono::system_clock::now().time_since_epoch())
                                                              .count());
  std::unique_ptr<StoreProvider> stores;
  if (!o.saveDir.empty()) stores = std::make_unique<FileStoreProvider>(o.saveDir);
  HeadlessWorld world(settings::kAppId, start, std::move(stores), settings::kFrameRate);
  world.random.reseed(o.seed);
  world.app.requestedLang = lang;  // the headless world has no system language: Chinese unless asked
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
  std::string lang, langError;
  if (!takeLanguage(args, lang, langError)) {
    std::cerr << "sevenday-zoo: " << langError << "\n";
    return kBadUsage;
  }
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
  if (o.headless) return runHeadless(o, assets, lang);
  WindowLaunch launch;
  launch.fullscreen = o.fullscreen;
  launch.scale = o.scale;
  launch.assetsDir = assets;
  launch.saveDir = o.saveDir;
  launch.language = lang;
  return runWindow(launch, ZooSession::make);
}
