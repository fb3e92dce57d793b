// zoo_simulate: can seven days bring ten billion visitors? Plays whole games headless and
// reports when (and whether) each strategy gets there; tries balances from a file or the
// command line, sweeps them in parallel, and checks them against expectations.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tools/simulator/balance_file.h"
#include "tools/simulator/lab.h"
#include "tools/simulator/report.h"
#include "tools/simulator/simulation.h"
#include "tools/simulator/svg_plot.h"

namespace {

using namespace zoo;
using namespace zoo::sim;

// Printed in two places: --help sends it to stdout and ends with 0, while bad() sends it to stderr
// behind the error message. A new option needs a branch in main's argument loop and its lines
// here; nothing ties the two together.
constexpr const char* kUsage =
    "usage: zoo_simulate [--strategy greedy|cheapest|idle|ratio|all] [--seed N] [--fps F] [--touch-fps F]\n"
    "                    [--days D | --hours H] [--play-on] [--offline] [--sessions N] [--session-seconds S]\n"
    "                    [--balance FILE] [--set KEY=VALUE]... [--dump-balance FILE|-]\n"
    "                    [--sweep KEY=FROM:TO:STEP | --sweep KEY=V1,V2,...]... [--jobs N]\n"
    "                    [--search] [--beam N] [--check FILE] [--json FILE|-]\n"
    "                    [--plot FILE.svg|FILE.png] [--linear-days] [--no-markers] [--no-coins]\n"
    "                    [--csv FILE] [--purchases FILE] [--quiet]\n"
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
    "  --balance FILE     the area table's numbers from a balance file (see --dump-balance)\n"
    "  --set KEY=VALUE    one number of the balance (levelGrowth=1.15, area15.levelPrice=9000,\n"
    "                     area6.tierPrice0=60000, tierMultiplier5=50, ...) or a player setting\n"
    "                     (online=on|off, sessions=N, sessionSeconds=S, seed=N); after --balance\n"
    "  --dump-balance F   write the balance in force (built-in, --balance, --set) to F (-: stdout)\n"
    "                     and stop\n"
    "  --sweep KEY=VALUES run a variant per value, FROM:TO:STEP or a comma list; several\n"
    "                     --sweep run every combination; KEY as for --set\n"
    "  --jobs N           games played at once, each in its own process (default: the cores)\n"
    "  --search           also a beam search over purchase orders on paper: the fastest time\n"
    "                     it finds, and how far greedy is from it\n"
    "  --beam N           states the search keeps in each half minute of game time (default 4)\n"
    "  --check FILE       expectations (\"greedy goal between day 1 and day 3\", \"idle percent\n"
    "                     below 5\"): exit 1 when a variant breaks one; runs their strategies\n"
    "  --json FILE        a JSON summary of every variant and check (-: stdout)\n"
    "  --plot FILE        visitors, rate and coins over the game time; .svg, or .png through\n"
    "                     rsvg-convert (Debian: librsvg2-bin)\n"
    "  --linear-days      the plot's time on a linear axis of days (default: log from 1 min)\n"
    "  --no-markers       no rings where the locked areas open\n"
    "  --no-coins         no coins panel\n"
    "  --csv FILE         a sample every 10 game minutes (every minute in the first hour,\n"
    "                     and on either side of every time away)\n"
    "  --purchases FILE   every purchase, with its time and price\n"
    "  --quiet            no progress on stderr\n";

// Ends the process with status 2, which sets a wrong command line apart from the status 1 that
// main returns for a failed run, an unwritable output or a broken expectation. Callers rely on it
// not returning: value() would otherwise read past the last argument.
[[noreturn]] void bad(const std::string& msg) {
  std::cerr << "zoo_simulate: " << msg << "\n" << kUsage;
  std::exit(2);
}

// Takes the whole text or nothing. strtod leaves `end` on the first character it could not use, so
// "12x" stops at 'x' and is refused. For an empty text `end` already points at the terminator,
// hence the separate test of text[0]. Ranges and whole numbers are for the caller to check.
double number(const std::string& flag, const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (!text[0] || *end) bad(flag + " wants a number, got '" + text + "'");
  return v;
}

// The length test must come first: with a shorter `s` the unsigned subtraction would wrap round.
// The comparison is case sensitive, so "run.SVG" does not end in ".svg".
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "" when `path` can be written (an existing file that is writable, or a new file in a
// writable folder); else why not.
std::string whyNotWritable(const std::string& path) {
  struct stat st {};
  // Only asks about the path and opens nothing, so the check neither creates a file nor empties an
  // existing one. When stat fails, whatever the reason, the path is treated as a new file and its
  // folder is tested instead.
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return path + " is a folder";
    if (::access(path.c_str(), W_OK) != 0) return "cannot write " + path + ": " + std::strerror(errno);
    return "";
  }
  const size_t slash = path.rfind('/');
  // The folder part of the path: "out/run.csv" gives "out", a bare "run.csv" gives ".", and
  // "/run.csv" gives "/", because cutting at position 0 would leave an empty name.
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "cannot write " + path + ": no folder " + dir;
  if (::access(dir.c_str(), W_OK) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  return "";
}

bool writeText(const std::string& path, const std::string& text) {
  // "-" stands for stdout here, so callers can pass the option's value straight through. Otherwise
  // an existing file is replaced, and binary mode writes the text's line ends as they are.
  if (path == "-") {
    std::cout << text;
    return static_cast<bool>(std::cout);
  }
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

std::string fixed(double v, int decimals) {
  char buf[64];
  // snprintf cuts the result to the buffer, 63 characters and the terminator. fixed(60.0, 0) gives
  // "60".
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A progress bar on one line of stderr, redrawn at most five times a second.
class ProgressBar {
 public:
  // Descriptor 2 is stderr, where the bar is drawn; whether stdout is a terminal or a file makes
  // no difference. The clock for the elapsed seconds starts here, not at the first update.
  explicit ProgressBar(bool on) : on_(on), tty_(::isatty(2) != 0), t0_(std::chrono::steady_clock::now()) {}
  void update(const LabProgress& p) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    // On a terminal the bar is redrawn in place; in a log, a line each time a game ends.
    if (tty_ ? (p.done < p.total && now - last_ < std::chrono::milliseconds(200)) : p.done == lastDone_) return;
    // Both marks are set only when something is drawn. If skipped calls moved last_ too, updates
    // arriving faster than every 200 ms would keep putting off the next redraw.
    last_ = now;
    lastDone_ = p.done;
    const int width = 30;
    // Rounds to the nearest of 30 cells: a fraction of 0.25 gives 7.5 + 0.5, so 8 filled and 22
    // empty. The fraction has to stay within 0 and 1, since `width - filled` is cast to an
    // unsigned size below and must not be negative.
    const int filled = static_cast<int>(p.fraction * width + 0.5);
    const double seconds = std::chrono::duration<double>(now - t0_).count();
    std::fprintf(stderr, "%s[%s%s] %d/%d games %3.0f %%  %.1f s%s", tty_ ? "\r" : "",
                 std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), '-').c_str(), p.done, p.total, 100 * p.fraction,
                 seconds, tty_ ? " " : "\n");
    // On a terminal the cursor is still on the bar's line and end() owes it a newline. Log lines
    // bring their own, so nothing is owed there.
    drawn_ = tty_;
  }
  // Has to come before other text goes to the terminal, or that text would continue the bar's
  // line. With nothing drawn, or on a second call, it does nothing.
  void end() {
    if (drawn_) std::fprintf(stderr, "\n");
    drawn_ = false;
  }

 private:
  bool on_;
  bool tty_;
  bool drawn_ = false;
  // Starts below any real count, so in a log the first update prints a line even with 0 games
  // done.
  int lastDone_ = -1;
  std::chrono::steady_clock::time_point t0_, last_{};
};

// Joins names as in a sentence: one gives "greedy", two "greedy and idle", three "greedy, cheapest
// and idle". An empty list gives "".
std::string strategiesText(const std::vector<Strategy>& ss) {
  std::string out;
  for (size_t i = 0; i < ss.size(); ++i)
    out += (i ? (i + 1 == ss.size() ? " and " : ", ") : "") + std::string(strategyName(ss[i]));
  return out;
}

}  // namespace

// Works in a fixed order: read the options, build the balance, settle the strategies, expand the
// variants, test the outputs, run the lab, then print, check and write. Later steps build on
// earlier ones: --check can add strategies and switch the search on, which changes how many jobs
// there are. Returns 0 when all went well and 1 for a failed run, an unwritable file or a broken
// expectation; bad() exits with 2.
int main(int argc, char** argv) {
  SimOptions base;
  std::vector<Strategy> strategies;
  std::string plotPath, csvPath, purchasesPath, jsonPath, checkPath, dumpPath, balancePath;
  std::vector<std::string> sets, sweeps;
  PlotOptions plot;
  bool quiet = false, search = false;
  // hardware_concurrency() may return 0 when the number of cores is unknown; the max keeps at
  // least one job.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Read from a default SearchOptions, so the default width is kept in one place.
  int beam = SearchOptions{}.beamWidth;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Fetches the option's value and moves `i` onto it, so the loop's own ++i goes on to the next
    // option. Call it once per option, as a second call would swallow another argument.
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) bad(a + " wants a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--strategy") {
      const std::string list = value();
      size_t from = 0;
      // Cuts the list at commas. For "greedy,ratio" the first comma is at 6, giving "greedy" and
      // from = 7; then find() returns npos, which min() turns into the length 12, giving "ratio"
      // and from = 13, which ends the loop. The <= lets a trailing comma yield an empty name,
      // which goes to parseStrategy like any other.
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
      // A sign or a fraction is refused: 1.5 becomes 1 when cast, which no longer equals the
      // value.
      if (v < 0 || v != static_cast<double>(static_cast<unsigned long long>(v))) bad("--seed wants a whole number");
      base.seed = static_cast<std::uint64_t>(v);
    } else if (a == "--fps") {
      const double v = number(a, value());
      // The range tests stand before the cast, so a number too large for an int, such as 1e12, is
      // refused without being converted. The other whole-number options below follow the same
      // order.
      if (v < 1 || v > 240 || v != static_cast<int>(v)) bad("--fps wants a whole number from 1 to 240");
      base.fps = static_cast<int>(v);
    } else if (a == "--touch-fps") {
      const double v = number(a, value());
      if (v < 0 || v > 240 || v != static_cast<int>(v)) bad("--touch-fps wants a whole number from 0 to 240");
      base.touchFps = static_cast<int>(v);
    } else if (a == "--days") {
      base.days = number(a, value());
      // Written as !(x > 0) rather than x <= 0 because strtod accepts "nan", and every comparison
      // with NaN is false: this form refuses it, the other would let it pass.
      if (!(base.days > 0)) bad("--days wants a positive number");
    } else if (a == "--hours") {
      // Stored in days, the same field --days sets, so the later of the two options wins. 36 hours
      // become 1.5 days.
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
    } else if (a == "--balance") {
      balancePath = value();
    } else if (a == "--set") {
      sets.push_back(value());
    } else if (a == "--dump-balance") {
      dumpPath = value();
    } else if (a == "--sweep") {
      sweeps.push_back(value());
    } else if (a == "--jobs") {
      const double v = number(a, value());
      if (v < 1 || v > 1024 || v != static_cast<int>(v)) bad("--jobs wants a whole number from 1 to 1024");
      jobs = static_cast<int>(v);
    } else if (a == "--search") {
      search = true;
    } else if (a == "--beam") {
      const double v = number(a, value());
      if (v < 1 || v > 100'000 || v != static_cast<int>(v)) bad("--beam wants a whole number from 1 to 100000");
      beam = static_cast<int>(v);
      // Asking for a beam width switches the search on, so --beam works without --search.
      search = true;
    } else if (a == "--check") {
      checkPath = value();
    } else if (a == "--json") {
      jsonPath = value();
    } else if (a == "--plot") {
      plotPath = value();
      if (!endsWith(plotPath, ".svg") && !endsWith(plotPath, ".png"))
        bad("--plot writes SVG or PNG: give a file name ending in .svg or .png");
    } else if (a == "--linear-days") {
      plot.linearDays = true;
    } else if (a == "--no-markers") {
      plot.areaMarkers = false;
    } else if (a == "--no-coins") {
      plot.coinsPanel = false;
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

  // The balance: built in, then the file, then each --set in order.
  Balance balance = Balance::builtIn();
  if (!balancePath.empty()) {
    if (std::string e = readBalanceFile(balance, balancePath); !e.empty()) bad(e);
  }
  for (const std::string& s : sets) {
    const size_t eq = s.find('=');
    if (eq == std::string::npos) bad("--set wants KEY=VALUE, got '" + s + "'");
    // Cuts at the first '=', so any further one belongs to the value: "levelGrowth=1.15" splits at
    // 11 into "levelGrowth" and "1.15". A player setting lands in `base`, after the whole command
    // line was read, so --set seed=5 beats --seed wherever either stands.
    if (std::string e = applySetting(balance, base, s.substr(0, eq), s.substr(eq + 1)); !e.empty()) bad("--set " + e);
  }
  // Comes after --balance and every --set so that the dump holds their effect, and before the
  // expectations and sweeps, which are not read at all when dumping. Only the balance is written,
  // not the player settings in `base`.
  if (!dumpPath.empty()) {
    if (dumpPath != "-") {
      if (std::string e = whyNotWritable(dumpPath); !e.empty()) {
        std::cerr << "zoo_simulate: " << e << "\n";
        return 1;
      }
    }
    if (!writeText(dumpPath, balanceText(balance))) {
      std::cerr << "zoo_simulate: cannot write " << dumpPath << "\n";
      return 1;
    }
    return 0;
  }

  // Expectations: their strategies are played too.
  std::vector<Expectation> expectations;
  if (!checkPath.empty()) {
    if (std::string e = readExpectations(checkPath, expectations); !e.empty()) bad(e);
    for (const Expectation& e : expectations) {
      if (std::find(strategies.begin(), strategies.end(), e.strategy) == strategies.end())
        strategies.push_back(e.strategy);
      // The gap is worked out from a SearchResult, so such an expectation needs the search even
      // without --search. It is set here, before the search decides whether greedy joins and how
      // many jobs are counted.
      if (e.kind == Expectation::Kind::GapBelow) search = true;
    }
  }
  // The default applies only after the expectations have had their say: a check file that speaks
  // only of idle, with no --strategy, plays idle alone and not greedy as well.
  if (strategies.empty()) strategies.push_back(Strategy::Greedy);
  // The bound is measured against greedy.
  if (search && std::find(strategies.begin(), strategies.end(), Strategy::Greedy) == strategies.end())
    strategies.insert(strategies.begin(), Strategy::Greedy);

  std::vector<SweepAxis> axes;
  for (const std::string& s : sweeps) {
    SweepAxis axis;
    if (std::string e = parseSweep(s, axis); !e.empty()) bad(e);
    axes.push_back(axis);
  }
  std::string error;
  // `base` and `balance` must be final by now, since the variants are built from them; a setting
  // changed further down would not reach the games.
  const std::vector<Variant> variants = expandVariants(balance, base, axes, error);
  if (!error.empty()) bad(error);

  // Every output is checked before the run: a typo in a path should not cost a long sweep.
  for (const std::string* p : {&plotPath, &csvPath, &purchasesPath, &jsonPath}) {
    // "-" is stdout and has no folder to test.
    if (p->empty() || *p == "-") continue;
    if (std::string e = whyNotWritable(*p); !e.empty()) {
      std::cerr << "zoo_simulate: " << e << " (nothing was run)\n";
      return 1;
    }
  }
  if (endsWith(plotPath, ".png") && !haveRasteriser()) {
    std::cerr << "zoo_simulate: --plot FILE.png needs rsvg-convert (Debian: librsvg2-bin); nothing was run\n";
    return 1;
  }

  // Titles that say what varies.
  const std::vector<std::string> changes = balanceDifferences(Balance::builtIn(), balance);
  // What is held fixed: the settings no --sweep varies.
  auto swept = [&](const char* key) {
    return std::any_of(axes.begin(), axes.end(), [&](const SweepAxis& a) { return a.key == key; });
  };
  std::string held;
  auto hold = [&](const std::string& part) { held += (held.empty() ? "" : ", ") + part; };
  if (!swept("seed")) hold("seed " + std::to_string(base.seed));
  if (!swept("online")) hold(base.online ? "video bonus on" : "no video bonus");
  if (std::find(strategies.begin(), strategies.end(), Strategy::Idle) != strategies.end()) {
    if (!swept("sessions")) hold("idle: " + std::to_string(base.sessionsPerDay) + " openings a day");
    if (!swept("sessionSeconds")) hold("idle: " + fixed(base.sessionSeconds, 0) + " s each");
  }
  // Joins onto the settings gathered above, as in "seed 1, video bonus on; the game's balance". At
  // most four changes are spelled out: with six, the text shows four and ends in " and 2 more".
  if (!changes.empty()) {
    held += "; balance:";
    for (size_t i = 0; i < changes.size() && i < 4; ++i) held += " " + changes[i];
    if (changes.size() > 4) held += " and " + std::to_string(changes.size() - 4) + " more";
  } else {
    held += "; the game's balance";
  }
  if (axes.empty()) {
    plot.title = "Seven-Day Zoo: visitors and rate by strategy";
  } else {
    plot.title = "Seven-Day Zoo: " + strategiesText(strategies) + " as ";
    for (size_t i = 0; i < axes.size(); ++i) {
      const SweepAxis& ax = axes[i];
      // Three or more values show as a span, "levelGrowth varies (1.05 to 1.20)", and two as a
      // pair, "online varies (on, off)". front() and back() need every axis to hold at least one
      // value.
      plot.title += (i ? " and " : "") + ax.key + " varies (" + ax.values.front() +
                    (ax.values.size() > 2 ? " to " : ", ") + ax.values.back() + ")";
    }
  }
  plot.subtitle = held;

  // Judged by the number of variants, not by whether --sweep was given: a sweep over a single
  // value is still one variant and gets the full daily and purchase tables.
  const bool sweep = variants.size() > 1;
  // Flattens the games into one list, variant by variant, for the writers that take plain
  // SimResults. `done` is indexed like `rs`; while the lab runs it keeps out variants whose games
  // have not all ended.
  auto allGames = [](const std::vector<VariantResult>& rs, bool finishedOnly, const std::vector<bool>& done) {
    std::vector<SimResult> out;
    for (size_t v = 0; v < rs.size(); ++v)
      if (!finishedOnly || done[v])
        for (const SimResult& g : rs[v].games) out.push_back(g);
    return out;
  };
  // Used both during a sweep and after it. A file that fails does not stop the others: each
  // failure is reported, and the result is 1 if there was one. JSON for stdout is left out,
  // because a sweep would otherwise print a whole document after each variant; main prints it once
  // at the end.
  auto writeFiles = [&](const std::vector<VariantResult>& rs, const std::vector<bool>& done,
                        const std::vector<CheckOutcome>* checks) {
    const std::vector<SimResult> games = allGames(rs, true, done);
    int rc = 0;
    if (!csvPath.empty() && !writeSamplesCsv(csvPath, games)) {
      std::cerr << "zoo_simulate: cannot write " << csvPath << "\n";
      rc = 1;
    }
    if (!purchasesPath.empty() && !writePurchasesCsv(purchasesPath, games)) {
      std::cerr << "zoo_simulate: cannot write " << purchasesPath << "\n";
      rc = 1;
    }
    if (!plotPath.empty()) {
      if (std::string e = writePlot(plotPath, games, plot); !e.empty()) {
        std::cerr << "zoo_simulate: " << e << "\n";
        rc = 1;
      }
    }
    if (!jsonPath.empty() && jsonPath != "-") {
      std::vector<VariantResult> finished;
      for (size_t v = 0; v < rs.size(); ++v)
        if (done[v]) finished.push_back(rs[v]);
      if (!writeText(jsonPath, jsonSummary(finished, checks))) {
        std::cerr << "zoo_simulate: cannot write " << jsonPath << "\n";
        rc = 1;
      }
    }
    return rc;
  };

  ProgressBar bar(!quiet);
  LabOptions lab;
  lab.strategies = strategies;
  lab.search = search;
  lab.searchOptions.beamWidth = beam;
  lab.jobs = jobs;
  // Games plus one search per variant: 3 variants with 2 strategies and a search make 3 * (2 + 1)
  // = 9 jobs.
  const size_t jobCount = variants.size() * (strategies.size() + (search ? 1 : 0));
  // A single job gets detailed lines from inside the game; with more, the shared bar takes over.
  // Only one of the two callbacks is set, and with --quiet neither, so in the single-job case
  // bar.end() has nothing to close.
  if (!quiet && jobCount == 1) {
    const auto t0 = std::chrono::steady_clock::now();
    // t0 is captured by value because the callback runs after this block has ended; a reference to
    // it would dangle.
    lab.gameProgress = [t0](const SimResult& r, const Sample& now) {
      const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::fprintf(stderr, "[%s] %s  visitors %s  rate %s/s  coins %s  bought %d  (%.1f s)\n",
                   strategyName(r.options.strategy), dayClock(now.t).c_str(), countText(now.visitors).c_str(),
                   rateText(now.rate).c_str(), countText(now.coins).c_str(),
                   r.totalLevels() + r.totalTiers() + r.totalAnimals(), real);
    };
  } else if (!quiet) {
    lab.progress = [&bar](const LabProgress& p) { bar.update(p); };
  }
  // Files are written again as each variant ends, with every variant ended so far.
  std::vector<bool> done(variants.size(), false);
  int fileRc = 0;
  if (sweep) {
    // Captures `done` and `fileRc` by reference, so both must outlive runLab. Checks are passed as
    // null because they are made only once all results are in. max() keeps an earlier failure: a
    // write that failed midway still makes the exit status 1 if the last one succeeds.
    lab.variantDone = [&](const std::vector<VariantResult>& rs, size_t v) {
      done[v] = true;
      fileRc = std::max(fileRc, writeFiles(rs, done, nullptr));
    };
  }

  std::vector<VariantResult> results;
  try {
    results = runLab(variants, lab);
  } catch (const std::exception& e) {
    // Closes the bar's line first, so the message starts on a line of its own. Files already
    // written for finished variants stay as they are.
    bar.end();
    std::cerr << "zoo_simulate: " << e.what() << "\n";
    return 1;
  }
  bar.end();

  for (const VariantResult& vr : results) {
    if (sweep) std::cout << "##### " << vr.variant.label << "\n\n";
    for (const SimResult& r : vr.games) {
      printSummary(std::cout, r);
      std::cout << "\n";
      if (!sweep) {
        printDailyTable(std::cout, r);
        std::cout << "\n";
        printPurchaseTable(std::cout, r);
        std::cout << "\n";
      }
    }
    // A comparison needs at least two games; in a sweep the table by variant takes its place.
    if (!sweep && vr.games.size() > 1) {
      printComparison(std::cout, vr.games);
      std::cout << "\n";
    }
    if (vr.search) {
      printSearch(std::cout, vr);
      std::cout << "\n";
    }
  }
  if (sweep) {
    std::cout << "Time to the goal (or share of the goal at the end) by variant:\n\n";
    printSweepTable(std::cout, results);
    std::cout << "\n";
  }

  std::vector<CheckOutcome> checks;
  bool checksOk = true;
  if (!checkPath.empty()) {
    checks = check(results, expectations);
    std::cout << "Balance check (" << checkPath << "):\n";
    printChecks(std::cout, checks);
    // Starts true and turns false at the first broken expectation, so an empty list of outcomes
    // counts as holding.
    for (const CheckOutcome& c : checks) checksOk = checksOk && c.ok;
    std::cout << (checksOk ? "All expectations hold.\n" : "Some expectations are broken.\n");
  }

  // runLab has returned without throwing, so every variant is finished. Without a sweep no
  // variantDone was set and `done` is still all false, and the files would come out with no games.
  std::fill(done.begin(), done.end(), true);
  // The final writing replaces what the sweep wrote on the way, and its JSON now carries the
  // checks. Null, rather than an empty list, tells jsonSummary that no check was asked for.
  const int rc = std::max(fileRc, writeFiles(results, done, checkPath.empty() ? nullptr : &checks));
  if (jsonPath == "-") std::cout << jsonSummary(results, checkPath.empty() ? nullptr : &checks);
  if (rc) return rc;
  return checksOk ? 0 : 1;
}
