// zoo_simulate: can seven days bring ten billion visitors? Plays whole games headless and
// reports when (and whether) each strategy gets there.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/simulator/report.h"
#include "tools/simulator/simulation.h"
#include "tools/simulator/svg_plot.h"

namespace {

using namespace zoo::sim;

constexpr const char* kUsage =
    "usage: zoo_simulate [--strategy greedy|cheapest|idle|ratio|all] [--seed N] [--fps F] [--touch-fps F]\n"
    "                    [--days D | --hours H] [--play-on] [--offline] [--sessions N] [--session-seconds S]\n"
    "                    [--plot FILE.svg] [--csv FILE] [--purchases FILE] [--quiet]\n"
    "\n"
    "  --strategy S       greedy (default): the purchase (or short run of purchases in one\n"
    "                     area) that pays for itself soonest, saving-up time included;\n"
    "                     cheapest: the cheapest purchase first; idle: a few openings a day,\n"
    "                     greedy spending for a minute each; ratio: the most visitors per\n"
    "                     second per coin, however long the saving; all: greedy, cheapest and\n"
    "                     idle, on one plot; or a list, as greedy,ratio\n"
    "  --seed N           seed of the game's random source (default 1)\n"
    "  --fps F            frame rate while the player waits (default 2)\n"
    "  --touch-fps F      frame rate while the player touches the screen (default 30; 0: as --fps)\n"
    "  --days D           stop after D game days at the latest (default 7; fractions allowed)\n"
    "  --hours H          the same in game hours\n"
    "  --play-on          after the goal, tap the ending through and play on to the --days limit\n"
    "  --offline          connectivity never reported: no video bonus\n"
    "  --sessions N       idle: app openings a day (default 4)\n"
    "  --session-seconds S  idle: seconds of play at each opening (default 60)\n"
    "  --plot FILE.svg    visitors and rate over the days, log axes\n"
    "  --csv FILE         a sample every 10 game minutes (every minute in the first hour,\n"
    "                     and on either side of every time away)\n"
    "  --purchases FILE   every purchase, with its time and price\n"
    "  --quiet            no progress lines on stderr\n";

[[noreturn]] void bad(const std::string& msg) {
  std::cerr << "zoo_simulate: " << msg << "\n" << kUsage;
  std::exit(2);
}

double number(const std::string& flag, const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (!text[0] || *end) bad(flag + " wants a number, got '" + text + "'");
  return v;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  SimOptions base;
  std::vector<Strategy> strategies{Strategy::Greedy};
  std::string plotPath, csvPath, purchasesPath;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) bad(a + " wants a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--strategy") {
      const std::string list = value();
      strategies.clear();
      size_t from = 0;
      while (from <= list.size()) {
        const size_t comma = std::min(list.find(',', from), list.size());
        const std::string s = list.substr(from, comma - from);
        if (s == "all") {
          strategies.insert(strategies.end(), {Strategy::Greedy, Strategy::Cheapest, Strategy::Idle});
        } else if (auto st = parseStrategy(s)) {
          strategies.push_back(*st);
        } else {
          bad("unknown strategy '" + s + "'");
        }
        from = comma + 1;
      }
    } else if (a == "--seed") {
      const double v = number(a, value());
      if (v < 0 || v != static_cast<double>(static_cast<unsigned long long>(v))) bad("--seed wants a whole number");
      base.seed = static_cast<std::uint64_t>(v);
    } else if (a == "--fps") {
      const double v = number(a, value());
      if (v < 1 || v > 240 || v != static_cast<int>(v)) bad("--fps wants a whole number from 1 to 240");
      base.fps = static_cast<int>(v);
    } else if (a == "--touch-fps") {
      const double v = number(a, value());
      if (v < 0 || v > 240 || v != static_cast<int>(v)) bad("--touch-fps wants a whole number from 0 to 240");
      base.touchFps = static_cast<int>(v);
    } else if (a == "--days") {
      base.days = number(a, value());
      if (!(base.days > 0)) bad("--days wants a positive number");
    } else if (a == "--hours") {
      base.days = number(a, value()) / 24.0;
      if (!(base.days > 0)) bad("--hours wants a positive number");
    } else if (a == "--play-on") {
      base.playOn = true;
    } else if (a == "--offline") {
      base.online = false;
    } else if (a == "--sessions") {
      const double v = number(a, value());
      if (v < 1 || v > 1440 || v != static_cast<int>(v)) bad("--sessions wants a whole number from 1 to 1440");
      base.sessionsPerDay = static_cast<int>(v);
    } else if (a == "--session-seconds") {
      base.sessionSeconds = number(a, value());
      if (!(base.sessionSeconds > 0)) bad("--session-seconds wants a positive number");
    } else if (a == "--plot") {
      plotPath = value();
      if (!endsWith(plotPath, ".svg")) bad("--plot writes SVG: give a file name ending in .svg");
    } else if (a == "--csv") {
      csvPath = value();
    } else if (a == "--purchases") {
      purchasesPath = value();
    } else if (a == "--quiet") {
      quiet = true;
    } else {
      bad("unknown option '" + a + "'");
    }
  }

  std::vector<SimResult> results;
  try {
    for (Strategy s : strategies) {
      SimOptions o = base;
      o.strategy = s;
      const auto t0 = std::chrono::steady_clock::now();
      ProgressFn progress;
      if (!quiet) {
        progress = [t0, s](const SimResult& r, const Sample& now) {
          const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
          std::fprintf(stderr, "[%s] %s  visitors %s  rate %s/s  coins %s  bought %d  (%.1f s)\n", strategyName(s),
                       dayClock(now.t).c_str(), countText(now.visitors).c_str(), rateText(now.rate).c_str(),
                       countText(now.coins).c_str(), r.totalLevels() + r.totalTiers() + r.totalAnimals(), real);
        };
      }
      results.push_back(simulate(o, progress));
      const SimResult& r = results.back();
      printSummary(std::cout, r);
      std::cout << "\n";
      printDailyTable(std::cout, r);
      std::cout << "\n";
      printPurchaseTable(std::cout, r);
      std::cout << "\n";
    }
  } catch (const std::exception& e) {
    std::cerr << "zoo_simulate: " << e.what() << "\n";
    return 1;
  }
  if (results.size() > 1) {
    printComparison(std::cout, results);
    std::cout << "\n";
  }

  int rc = 0;
  if (!csvPath.empty() && !writeSamplesCsv(csvPath, results)) {
    std::cerr << "zoo_simulate: cannot write " << csvPath << "\n";
    rc = 1;
  }
  if (!purchasesPath.empty() && !writePurchasesCsv(purchasesPath, results)) {
    std::cerr << "zoo_simulate: cannot write " << purchasesPath << "\n";
    rc = 1;
  }
  if (!plotPath.empty()) {
    std::string title = "Seven-Day Zoo: visitors and rate by strategy (seed " + std::to_string(base.seed) +
                        (base.online ? ", video bonus on)" : ", no video bonus)");
    if (!writeSvgPlot(plotPath, results, title)) {
      std::cerr << "zoo_simulate: cannot write " << plotPath << "\n";
      rc = 1;
    }
  }
  return rc;
}
