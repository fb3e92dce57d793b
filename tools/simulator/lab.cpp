/*
 * Plays many variants of the game in parallel and judges and prints the results. Sweep axes are
 * parsed and multiplied into variants; runLab then forks one child process for each strategy or
 * search of a variant and reads progress and result back through a pipe as text. The finished
 * results are compared with expectations read from a file, and go out as a table, as plain text or
 * as JSON. Encoders and decoders must agree field by field, because the text carries no field
 * names. A goal time below zero means that the goal was not reached, and this holds throughout.
 */
#include "tools/simulator/lab.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "game/game_screen.h"
#include "tools/simulator/balance_file.h"
#include "tools/simulator/report.h"

namespace zoo::sim {

namespace {

// A text of blanks alone gives an empty string; without that test, npos would reach substr and
// throw.
std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Gives one piece more than there are separators, empty ones included, so an empty text yields one
// empty piece. parseSweep relies on this when it tells "a:b:c" (three pieces) from a plain list
// (one piece).
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    const size_t at = s.find(sep, from);
    out.push_back(trim(s.substr(from, at == std::string::npos ? std::string::npos : at - from)));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

// Nothing may follow the number, not even a blank, so callers trim first. The output can be
// overwritten even when the answer is false.
bool toNumber(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return !*end && std::isfinite(v);
}

// Counts the characters after the point: "0.05" has four characters with the point at index 1, so
// 4 - 1 - 1 = 2.
int decimalsOf(const std::string& s) {
  const size_t dot = s.find('.');
  if (dot == std::string::npos || s.find_first_of("eE") != std::string::npos) return 0;
  return static_cast<int>(s.size() - dot - 1);
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// --- Results through a pipe ----------------------------------------------------------------
// Hexadecimal floating point, so that a result comes back bit for bit.

std::string hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

// Writes the fields in the order in which getSample reads them; a field added to one must be added
// at the same place in the other.
void putSample(std::ostream& o, const Sample& s) {
  o << hex(s.t) << ' ' << hex(s.visitors) << ' ' << hex(s.rate) << ' ' << hex(s.coins) << ' ' << s.levels << ' '
    << s.tiers << ' ' << s.animals << ' ' << s.videos << '\n';
}

// Reads the token as text and leaves it to strtod, which understands the hexadecimal form, while
// stream extraction into a double cannot be relied on for it. A missing token gives 0 here, but
// the stream stays failed and the decoder's final test notices.
double getReal(std::istream& in) {
  std::string tok;
  in >> tok;
  return std::strtod(tok.c_str(), nullptr);
}

Sample getSample(std::istream& in) {
  Sample s;
  s.t = getReal(in);
  s.visitors = getReal(in);
  s.rate = getReal(in);
  s.coins = getReal(in);
  in >> s.levels >> s.tiers >> s.animals >> s.videos;
  return s;
}

// The two counts in the header let the decoder size its vectors before reading. The options and
// the variant's label are not sent; runLab has filled them in on the receiving side.
std::string encodeResult(const SimResult& r) {
  std::ostringstream o;
  o << "R " << r.samples.size() << ' ' << r.purchases.size() << '\n';
  for (const Sample& s : r.samples) putSample(o, s);
  for (const Purchase& p : r.purchases)
    o << hex(p.t) << ' ' << static_cast<int>(p.kind) << ' ' << p.area << ' ' << hex(p.price) << ' ' << p.filler << '\n';
  // No lengths are written for these three: the decoder fills as many elements as its own
  // containers hold, so both ends need the same sizes.
  for (const auto* a : {&r.levels, &r.tiers, &r.animals})
    for (int v : *a) o << v << ' ';
  o << '\n'
    << r.videos << ' ' << r.sessions << ' ' << (r.outcome.empty() ? "-" : r.outcome) << ' ' << hex(r.goalAt) << ' '
    << r.goalByCatchUp << ' ' << hex(r.endAt) << ' ' << hex(r.minCoins) << ' ' << r.failedTouches << ' ' << r.frames
    << ' ' << hex(r.wallSeconds) << '\n';
  putSample(o, r.last);
  return o.str();
}

// A wrong tag or header is refused before anything is stored. A later failure can leave the result
// half filled, so the caller must go by the return value.
bool decodeResult(std::istream& in, SimResult& r) {
  std::string tag;
  size_t ns = 0, np = 0;
  if (!(in >> tag >> ns >> np) || tag != "R") return false;
  r.samples.resize(ns);
  for (Sample& s : r.samples) s = getSample(in);
  r.purchases.resize(np);
  for (Purchase& p : r.purchases) {
    int kind = 0;
    p.t = getReal(in);
    in >> kind >> p.area;
    p.kind = static_cast<StepKind>(kind);
    p.price = getReal(in);
    in >> p.filler;
  }
  for (auto* a : {&r.levels, &r.tiers, &r.animals})
    for (int& v : *a) in >> v;
  in >> r.videos >> r.sessions >> r.outcome;
  // The encoder writes "-" for an empty outcome, because an empty field would vanish between
  // blanks and shift all the later ones. For the same reason an outcome has to be a single word.
  if (r.outcome == "-") r.outcome.clear();
  r.goalAt = getReal(in);
  in >> r.goalByCatchUp;
  r.endAt = getReal(in);
  r.minCoins = getReal(in);
  in >> r.failedTouches >> r.frames;
  r.wallSeconds = getReal(in);
  r.last = getSample(in);
  // A failed stream stays failed, so this one test covers every read above it.
  return static_cast<bool>(in);
}

// Uses the tag "Q" where a game uses "R", so neither decoder accepts the other's text. The greedy
// run goes first, then the best one.
std::string encodeSearch(const SearchResult& s) {
  std::ostringstream o;
  o << "Q";
  for (const PaperRun* p : {&s.greedy, &s.best})
    o << ' ' << hex(p->goalAt) << ' ' << hex(p->endVisitors) << ' ' << p->purchases;
  o << ' ' << s.statesExpanded << ' ' << hex(s.wallSeconds) << ' ' << s.fromGreedy << '\n';
  return o.str();
}

bool decodeSearch(std::istream& in, SearchResult& s) {
  std::string tag;
  if (!(in >> tag) || tag != "Q") return false;
  for (PaperRun* p : {&s.greedy, &s.best}) {
    p->goalAt = getReal(in);
    p->endVisitors = getReal(in);
    in >> p->purchases;
  }
  in >> s.statesExpanded;
  s.wallSeconds = getReal(in);
  in >> s.fromGreedy;
  return static_cast<bool>(in);
}

// A pipe may take only part of the text, so writing goes on from the offset reached. A signal that
// interrupts the call is no failure and the write is repeated.
bool writeAll(int fd, const std::string& s) {
  size_t off = 0;
  while (off < s.size()) {
    const ssize_t n = ::write(fd, s.data() + off, s.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    off += static_cast<size_t>(n);
  }
  return true;
}

// Names its work by index: the variant index is valid both in the variants given to runLab and in
// its results.
struct Job {
  size_t variant;
  int strategy;  // index into the strategies; -1: the search
};

// A child at work as the parent sees it: the read end of its pipe, the bytes received but not yet
// used, and the share of its job done, from 0 to 1. The parent has to close the descriptor and
// wait for the process.
struct Running {
  Job job;
  pid_t pid = -1;
  int fd = -1;
  std::string data;
  double fraction = 0;
};

// Runs in the child: plays the game (or the search) and writes progress lines ("P fraction")
// and then the result to fd.
[[noreturn]] void runChild(const Variant& v, const Job& job, const LabOptions& o, int fd, bool single) {
  int rc = 0;
  try {
    // Called after the fork, so whatever it changes in memory stays in this child and variants
    // with different balances can run side by side.
    useBalance(v.balance);
    if (job.strategy < 0) {
      // The search settings are shared by all variants, but online and days come from the variant,
      // so that game and search play under the same conditions.
      SearchOptions so = o.searchOptions;
      so.online = v.options.online;
      so.days = v.options.days;
      so.progress = [fd](double f) { writeAll(fd, "P " + fixed(f, 4) + "\n"); };
      writeAll(fd, encodeSearch(searchFastest(so)));
    } else {
      SimOptions so = v.options;
      so.strategy = o.strategies[static_cast<size_t>(job.strategy)];
      const double horizon = so.days * GameScreen::kSecondsPerDay;
      ProgressFn progress = [&](const SimResult& r, const Sample& s) {
        // Called only when there is a single job, since the output of several children would mix.
        // It runs in the child, so anything it stores in memory is not seen by the parent.
        if (single && o.gameProgress) o.gameProgress(r, s);
        writeAll(fd, "P " + fixed(std::min(1.0, s.t / horizon), 4) + "\n");
      };
      writeAll(fd, encodeResult(simulate(so, progress)));
    }
  } catch (const std::exception& e) {
    // Exceptions must not leave the child, which is a copy of the parent and would go on running
    // the parent's code. The "E " line carries the message, and the exit code 1 marks the job as
    // failed.
    writeAll(fd, std::string("E ") + e.what() + "\n");
    rc = 1;
  }
  ::close(fd);
  // _exit skips the exit handlers and static destructors inherited from the parent, but also the
  // flushing of stdio, so that is done by hand.
  std::fflush(nullptr);
  ::_exit(rc);
}

}  // namespace

// --- Variants ------------------------------------------------------------------------------

std::string parseSweep(const std::string& arg, SweepAxis& out) {
  // An '=' in first place would leave no key and is refused as well.
  const size_t eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) return "--sweep wants KEY=FROM:TO:STEP or KEY=V1,V2,..., got '" + arg + "'";
  out.key = trim(arg.substr(0, eq));
  out.values.clear();
  const std::string values = arg.substr(eq + 1);
  const auto colon = split(values, ':');
  if (colon.size() == 3) {
    double lo = 0, hi = 0, step = 0;
    if (!toNumber(colon[0], lo) || !toNumber(colon[1], hi) || !toNumber(colon[2], step) || !(step > 0) || hi < lo)
      return "--sweep " + out.key + ": FROM:TO:STEP wants numbers with FROM <= TO and a positive STEP";
    // 0:0.3:0.1 should give four values, but 0.3 / 0.1 comes out just below 3 in floating point.
    // The small addition lifts it over, so floor gives 3 and the count is 4.
    const double count = std::floor((hi - lo) / step + 1e-9) + 1;
    // Tested while the count is still a double, so a huge range is refused before the cast to int.
    if (count > 1000) return "--sweep " + out.key + ": more than 1000 values";
    // As many decimals as the numbers were written with: 1.05 + 3 x 0.05 is 1.2, not
    // 1.2000000000000002.
    const int decimals = std::max({decimalsOf(colon[0]), decimalsOf(colon[1]), decimalsOf(colon[2])});
    for (int i = 0; i < static_cast<int>(count); ++i) {
      // Each value is computed from the start and not from the one before, so rounding errors do
      // not add up.
      const double v = std::strtod(fixed(lo + i * step, decimals).c_str(), nullptr);
      out.values.push_back(exactNumber(v));
    }
  } else if (colon.size() == 1) {
    // Empty pieces are dropped, so "1,,2" gives two values and a trailing comma does no harm.
    for (const std::string& v : split(values, ','))
      if (!v.empty()) out.values.push_back(v);
  } else {
    return "--sweep " + out.key + ": FROM:TO:STEP wants three numbers";
  }
  if (out.values.empty()) return "--sweep " + out.key + " has no values";
  // Every value must be one the key takes.
  Balance b = Balance::builtIn();
  // Tries each value on a throwaway balance and options, so that a bad key or value is reported
  // before a single game has run.
  SimOptions o;
  for (const std::string& v : out.values)
    if (std::string e = applySetting(b, o, out.key, v); !e.empty()) return "--sweep: " + e;
  return "";
}

// Player settings are looked up first, and what is none of them goes to the balance. As with
// setBalanceValue, an error leaves both targets unchanged.
std::string applySetting(Balance& balance, SimOptions& o, const std::string& key, const std::string& value) {
  double v = 0;
  if (key == "online") {
    if (value == "on" || value == "1" || value == "true") {
      o.online = true;
    } else if (value == "off" || value == "0" || value == "false") {
      o.online = false;
    } else {
      return "online takes on or off, got '" + value + "'";
    }
    return "";
  }
  if (key == "sessions") {
    // The range is checked before the cast to int, and comparing with floor refuses fractions such
    // as 2.5.
    if (!toNumber(value, v) || v < 1 || v > 1440 || v != std::floor(v))
      return "sessions wants a whole number from 1 to 1440";
    o.sessionsPerDay = static_cast<int>(v);
    return "";
  }
  if (key == "sessionSeconds") {
    if (!toNumber(value, v) || !(v > 0)) return "sessionSeconds wants a positive number";
    o.sessionSeconds = v;
    return "";
  }
  if (key == "seed") {
    if (!toNumber(value, v) || v < 0 || v != std::floor(v)) return "seed wants a whole number";
    o.seed = static_cast<std::uint64_t>(v);
    return "";
  }
  const std::string e = setBalanceValue(balance, key, value);
  // Recognises an unknown key by the opening words of setBalanceValue's message and adds the names
  // that only this function knows. Other errors, such as a bad number, pass through unchanged.
  if (e.rfind("unknown balance key", 0) == 0)
    return e + "; or a player setting: online, sessions, sessionSeconds, seed";
  return e;
}

std::vector<Variant> expandVariants(const Balance& base, const SimOptions& options, const std::vector<SweepAxis>& axes,
                                    std::string& error) {
  // Starts from one unlabelled variant and multiplies it by each axis in turn: axes of 3 and 4
  // values give 12 variants, with the last axis changing fastest. Without axes this single variant
  // is the result.
  std::vector<Variant> out{Variant{"", base, options}};
  for (const SweepAxis& axis : axes) {
    std::vector<Variant> next;
    for (const Variant& v : out) {
      for (const std::string& value : axis.values) {
        Variant w = v;
        // An empty list goes back on failure with the reason in error. On success error is not
        // touched, so the caller should pass it in empty.
        if (std::string e = applySetting(w.balance, w.options, axis.key, value); !e.empty()) {
          error = e;
          return {};
        }
        w.label += (w.label.empty() ? "" : ", ") + axis.key + "=" + value;
        next.push_back(std::move(w));
      }
    }
    out.swap(next);
    // Checked after each axis, so a sweep that has grown too large is refused before the next axis
    // multiplies it again. Exactly 10,000 variants still pass.
    if (out.size() > 10'000) {
      error = "the sweep has more than 10,000 variants";
      return {};
    }
  }
  return out;
}

// --- Running -------------------------------------------------------------------------------

std::vector<VariantResult> runLab(const std::vector<Variant>& variants, const LabOptions& o) {
  std::vector<VariantResult> results(variants.size());
  std::vector<Job> jobs;
  // Counts the jobs each variant still waits for, so that variantDone can be called as soon as the
  // last one is in, whatever the order in which children finish.
  std::vector<int> pending(variants.size(), 0);
  for (size_t v = 0; v < variants.size(); ++v) {
    results[v].variant = variants[v];
    results[v].games.resize(o.strategies.size());
    for (size_t s = 0; s < o.strategies.size(); ++s) {
      // Filled in before any child runs, because the pipe does not carry these fields. check()
      // later finds a game by the strategy stored here.
      results[v].games[s].options = variants[v].options;
      results[v].games[s].options.strategy = o.strategies[s];
      results[v].games[s].variant = variants[v].label;
    }
    for (int s = 0; s < static_cast<int>(o.strategies.size()); ++s) jobs.push_back(Job{v, s});
    if (o.search) jobs.push_back(Job{v, -1});
    pending[v] = static_cast<int>(o.strategies.size()) + (o.search ? 1 : 0);
  }
  const bool single = jobs.size() == 1;
  // At least one child is allowed at a time, since with a width of 0 none would ever start.
  const size_t width = static_cast<size_t>(std::max(1, o.jobs));
  std::vector<Running> running;
  size_t nextJob = 0;
  LabProgress progress;
  progress.total = static_cast<int>(jobs.size());
  std::string failure;
  // With the signal ignored, writing to a pipe without a reader returns an error instead of
  // killing the process. Children inherit the setting, and writeAll depends on it. It applies to
  // the whole process and is not put back afterwards.
  std::signal(SIGPIPE, SIG_IGN);

  // Unfinished jobs count with their fraction: of 10 jobs with 3 done and two half way, the total
  // is (3 + 0.5 + 0.5) / 10 = 0.4.
  auto report = [&] {
    if (!o.progress) return;
    double sum = progress.done;
    for (const Running& r : running) sum += r.fraction;
    progress.fraction = progress.total ? sum / progress.total : 1;
    o.progress(progress);
  };

  while (nextJob < jobs.size() || !running.empty()) {
    // After a failure no new child is started, but those already running are still read to their
    // end and waited for.
    while (failure.empty() && nextJob < jobs.size() && running.size() < width) {
      int fds[2];
      if (::pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
      // Text still in the stdio buffers would be copied by fork and printed twice, once by each
      // process.
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
      if (pid == 0) {
        ::close(fds[0]);
        // The child inherits the read ends of its siblings' pipes. They are closed so that it does
        // not keep a pipe open for reading that the parent has given up.
        for (const Running& r : running) ::close(r.fd);
        runChild(variants[jobs[nextJob].variant], jobs[nextJob], o, fds[1], single);
      }
      ::close(fds[1]);
      // The parent has closed its write end by now. A pipe reports its end only when the last
      // writer is gone, so an open copy here, or one inherited by a later child, would keep the
      // loop waiting forever.
      running.push_back(Running{jobs[nextJob], pid, fds[0], {}, 0});
      ++nextJob;
    }
    // Reached with nothing running when a failure stops new starts; the jobs left over are
    // dropped.
    if (running.empty()) break;
    std::vector<pollfd> polls;
    // Built in the order of running, so both use the same index in the loop below.
    for (const Running& r : running) polls.push_back(pollfd{r.fd, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    // Goes backwards because finished children are erased on the way: erasing at i moves only
    // later elements, which have been handled, and the lower indices still match polls.
    for (size_t i = running.size(); i-- > 0;) {
      // Any event counts, not just input: when a child closes its end poll can report a hang-up
      // alone, and the read then returns 0.
      if (!polls[i].revents) continue;
      Running& r = running[i];
      char buf[65536];
      // One read for each ready pipe, then back to poll, so no child can block the others. Reading
      // while they write is needed: a pipe holds a limited amount, and a child with a long result
      // would otherwise wait forever.
      const ssize_t n = ::read(r.fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        r.data.append(buf, static_cast<size_t>(n));
        // Progress lines come first, one at a time; the result follows.
        size_t at = 0;
        // Only whole lines are used. From "P 0.2500" with its newline followed by "P 0.5", the
        // fraction becomes 0.25 and the rest waits for the next read. A result starts with another
        // letter and so ends the loop.
        while (r.data.compare(at, 2, "P ") == 0) {
          const size_t eol = r.data.find('\n', at);
          if (eol == std::string::npos) break;
          r.fraction = std::strtod(r.data.c_str() + at + 2, nullptr);
          at = eol + 1;
        }
        r.data.erase(0, at);
        report();
        continue;
      }
      // The end of the pipe: the child has written everything.
      ::close(r.fd);
      // Waiting removes the finished process from the system's table and gives its exit status; an
      // interrupted wait is repeated.
      int status = 0;
      while (::waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
      }
      // Copied, because the reference to the running entry is no longer valid once it is erased
      // below.
      const Job job = r.job;
      std::istringstream in(r.data);
      // A clean exit alone is not enough: the text must also decode, which catches a result that
      // was cut short.
      bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      VariantResult& vr = results[job.variant];
      if (ok && job.strategy < 0) {
        SearchResult s;
        ok = decodeSearch(in, s);
        if (ok) vr.search = s;
      } else if (ok) {
        SimResult& g = vr.games[static_cast<size_t>(job.strategy)];
        ok = decodeResult(in, g);
      }
      // Keeps the first failure only. The text after "E " is the child's own message; a child that
      // died without one gets the general wording.
      if (!ok && failure.empty()) {
        failure = r.data.rfind("E ", 0) == 0 ? trim(r.data.substr(2)) : "a game's process failed";
        if (!vr.variant.label.empty()) failure += " (" + vr.variant.label + ")";
      }
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      ++progress.done;
      report();
      // A failed job does not lower the count, so its variant is not announced. The callback
      // receives all results, though other variants in them may still be unfilled.
      if (ok && --pending[job.variant] == 0 && o.variantDone) o.variantDone(results, job.variant);
    }
  }
  // Thrown only here, when every child has been read and waited for, so that none is left behind.
  if (!failure.empty()) throw std::runtime_error(failure);
  return results;
}

// --- Expectations --------------------------------------------------------------------------

namespace {

// "6h", "90min", "1.5d", "3600s", "3600"; "day N" (with the next word) is handled by the caller.
bool parseDuration(const std::string& s, double& seconds) {
  struct Unit {
    const char* name;
    double seconds;
  };
  // The suffix decides the factor: "1.5d" becomes 1.5 x 86,400 = 129,600 seconds.
  static const Unit units[] = {{"min", 60}, {"s", 1}, {"h", 3600}, {"d", 86'400}};
  for (const Unit& u : units) {
    const std::string n = u.name;
    // Something must stand before the unit, so a bare "h" is not taken as a duration and then
    // fails as a number too.
    if (s.size() > n.size() && s.compare(s.size() - n.size(), n.size(), n) == 0) {
      double v = 0;
      if (!toNumber(s.substr(0, s.size() - n.size()), v)) return false;
      seconds = v * u.seconds;
      return true;
    }
  }
  return toNumber(s, seconds);
}

}  // namespace

// Expectations are added to what the list already holds, and after an error those from the lines
// above remain in it.
std::string readExpectations(const std::string& path, std::vector<Expectation>& out) {
  std::ifstream f(path);
  if (!f) return "cannot read expectations file " + path;
  std::string raw;
  int line = 0;
  while (std::getline(f, raw)) {
    ++line;
    const std::string where = path + ":" + std::to_string(line) + ": ";
    // Without a '#', find gives npos and substr keeps the whole line.
    std::string text = raw.substr(0, raw.find('#'));
    text = trim(text);
    if (text.empty()) continue;
    std::istringstream words(text);
    std::vector<std::string> w;
    // A percent sign standing alone is dropped, so "5 %" and "5%" read the same; the attached one
    // is removed by percent below.
    for (std::string t; words >> t;)
      if (t != "%") w.push_back(t);
    Expectation e;
    e.line = line;
    e.text = text;
    const auto st = parseStrategy(w[0]);
    if (!st) return where + "unknown strategy '" + w[0] + "'";
    e.strategy = *st;
    // A point in time: a duration, or "day N" (where "between day 1 and day 3" means from the
    // start of day 1 to the end of day 3).
    size_t i = 1;
    // Reads one or two words and moves past them only on success. In "between day 1 and day 3" the
    // first gives (1 - 1) x 86,400 = 0 and the second 3 x 86,400 = 259,200 seconds.
    auto moment = [&](bool end, double& seconds) -> bool {
      if (i < w.size() && w[i] == "day" && i + 1 < w.size()) {
        double d = 0;
        if (!toNumber(w[i + 1], d) || d < 1) return false;
        seconds = (end ? d : d - 1) * 86'400;
        i += 2;
        return true;
      }
      if (i < w.size() && parseDuration(w[i], seconds)) {
        ++i;
        return true;
      }
      return false;
    };
    // Moves on only when the word matches, so the branches below can try one alternative after
    // another at the same place.
    auto word = [&](const char* s) {
      if (i < w.size() && w[i] == s) {
        ++i;
        return true;
      }
      return false;
    };
    auto percent = [&](double& v) {
      if (i >= w.size()) return false;
      std::string s = w[i];
      if (!s.empty() && s.back() == '%') s.pop_back();
      ++i;
      return toNumber(s, v);
    };
    bool ok = false;
    if (word("goal")) {
      if (word("between")) {
        e.kind = Expectation::Kind::GoalBetween;
        ok = moment(false, e.lo) && word("and") && moment(true, e.hi);
      } else if (word("before") || word("by")) {
        // Treated as a range that starts at 0, so that check() needs only one rule for all goal
        // times; "after" does the same with an infinite end.
        e.kind = Expectation::Kind::GoalBetween;
        e.lo = 0;
        ok = moment(true, e.hi);
      } else if (word("after")) {
        e.kind = Expectation::Kind::GoalBetween;
        e.hi = std::numeric_limits<double>::infinity();
        ok = moment(false, e.lo);
      }
    } else if (word("no") && word("goal")) {
      e.kind = Expectation::Kind::NoGoal;
      ok = true;
    } else if (word("percent")) {
      if (word("below")) {
        e.kind = Expectation::Kind::PercentBelow;
        ok = percent(e.hi);
      } else if (word("above")) {
        e.kind = Expectation::Kind::PercentAbove;
        ok = percent(e.lo);
      }
    } else if (word("gap") && word("below")) {
      e.kind = Expectation::Kind::GapBelow;
      ok = percent(e.hi);
    }
    // Words left over are an error too, so a misspelt or extra ending is not silently ignored.
    if (!ok || i != w.size())
      return where + "cannot read '" + text +
             "' (expected STRATEGY goal between T1 and T2 | goal before T | goal after T | no goal | "
             "percent below P | percent above P | gap below P)";
    out.push_back(e);
  }
  return "";
}

// Uses the visitors of the last sample and is not capped at 100.
double percentOfGoal(const SimResult& r) { return 100.0 * r.last.visitors / GameScreen::kGoal; }

// The answer -1 means that there is no gap to give, because one of the two runs has no goal time;
// callers test for values of 0 and above. A best time of 0 is excluded as the divisor. With 110 h
// against 100 h the gap is 10.
double gapPercent(const SearchResult& s) {
  if (s.greedy.goalAt < 0 || s.best.goalAt <= 0) return -1;
  return 100.0 * (s.greedy.goalAt - s.best.goalAt) / s.best.goalAt;
}

// Joins up to two statements: one compares both runs on paper, the other the real game with the
// best on paper. Each appears only if its goal times exist, so the text can be empty.
std::string gapText(const SimResult& greedy, const SearchResult& s) {
  std::string out;
  if (s.fromGreedy && s.greedy.goalAt >= 0) out = "the greedy rule's own order is the fastest found, on paper";
  else if (s.greedy.goalAt >= 0 && s.best.goalAt > 0)
    out = "the greedy rule is " + fixed(gapPercent(s), 1) + " % (" +
          fixed((s.greedy.goalAt - s.best.goalAt) / 3600.0, 2) + " h) slower than the fastest order found, on paper";
  if (greedy.goalAt >= 0 && s.best.goalAt > 0)
    out += std::string(out.empty() ? "" : "; ") + "greedy in the game (hands, glides, whole video bonuses) " +
           fixed(100.0 * (greedy.goalAt - s.best.goalAt) / s.best.goalAt, 1) + " % slower";
  return out;
}

std::vector<CheckOutcome> check(const std::vector<VariantResult>& results, const std::vector<Expectation>& es) {
  std::vector<CheckOutcome> out;
  for (const VariantResult& vr : results) {
    for (const Expectation& e : es) {
      CheckOutcome c;
      c.variant = vr.variant.label;
      // Only a pointer is stored, so the expectations must outlive the outcomes and must not move;
      // printChecks and jsonSummary read through it.
      c.expectation = &e;
      const SimResult* game = nullptr;
      for (const SimResult& g : vr.games)
        if (g.options.strategy == e.strategy) game = &g;
      // An expectation for a strategy that was not played still gets an entry, so that it shows up
      // in the report.
      if (!game) {
        c.seen = "not run";
        out.push_back(c);
        continue;
      }
      const bool goal = game->goalAt >= 0;
      switch (e.kind) {
        case Expectation::Kind::GoalBetween:
          // Both ends belong to the range, and a game without a goal fails whatever the range is.
          c.ok = goal && game->goalAt >= e.lo && game->goalAt <= e.hi;
          c.seen = goal ? "goal on " + dayClock(game->goalAt) + " (" + fixed(game->goalAt / 3600.0, 2) + " h)"
                        : "no goal (" + fixed(percentOfGoal(*game), 2) + " %)";
          break;
        case Expectation::Kind::NoGoal:
          // A goal reached by catch-up also breaks this expectation, even though goalAt stays
          // negative then.
          c.ok = !goal && !game->goalByCatchUp;
          c.seen = goal ? "goal on " + dayClock(game->goalAt) : fixed(percentOfGoal(*game), 2) + " % of the goal";
          break;
        case Expectation::Kind::PercentBelow:
        case Expectation::Kind::PercentAbove: {
          const double p = percentOfGoal(*game);
          // Both limits are strict: exactly 5 % is neither below 5 nor above 5.
          c.ok = e.kind == Expectation::Kind::PercentBelow ? p < e.hi : p > e.lo;
          c.seen = fixed(p, 2) + " % of the goal";
          break;
        }
        case Expectation::Kind::GapBelow: {
          // A search that was not run and one without a goal on paper both give -1 and fail the
          // check; the text in seen tells them apart.
          const double gap = vr.search ? gapPercent(*vr.search) : -1;
          c.ok = vr.search && gap >= 0 && gap < e.hi;
          c.seen = !vr.search ? "no search" : gap < 0 ? "no goal on paper" : "gap " + fixed(gap, 1) + " %";
          break;
        }
      }
      out.push_back(c);
    }
  }
  return out;
}

// --- Reports -------------------------------------------------------------------------------

namespace {

// Leaves at least one space, so a text too long for its column pushes the row wider but does not
// touch its neighbour. Testing the size first also keeps the unsigned subtraction from wrapping
// around.
std::string cell(const std::string& s, size_t width, bool left = false) {
  const size_t fill = s.size() + 1 >= width ? 1 : width - s.size();
  return left ? s + std::string(fill, ' ') : std::string(fill, ' ') + s;
}

// Shows the goal time if there is one, then the catch-up case, and otherwise how far the game got.
std::string goalCell(const SimResult& r) {
  if (r.goalAt >= 0) return dayClock(r.goalAt) + " (" + fixed(r.goalAt / 3600.0, 2) + " h)";
  if (r.goalByCatchUp) return "catch-up";
  return fixed(percentOfGoal(r), 2) + " %";
}

std::string paperCell(const PaperRun& p) {
  if (p.goalAt >= 0) return dayClock(p.goalAt) + " (" + fixed(p.goalAt / 3600.0, 2) + " h)";
  return fixed(100.0 * p.endVisitors / GameScreen::kGoal, 2) + " %";
}

}  // namespace

void printSweepTable(std::ostream& out, const std::vector<VariantResult>& results) {
  if (results.empty()) return;
  // The minimum of 9 is "variant" plus two spaces; it also fits "as built" with one.
  size_t labelWidth = 9;
  for (const VariantResult& vr : results) labelWidth = std::max(labelWidth, vr.variant.label.size() + 2);
  // The first result decides the columns for the whole table, so all results should come from the
  // same run, with the same strategies in the same order.
  const bool search = results.front().search.has_value();
  out << cell("variant", labelWidth, true);
  for (const SimResult& g : results.front().games) out << cell(strategyName(g.options.strategy), 24);
  if (search) out << cell("best found (paper)", 24) << cell("greedy (paper)", 24) << cell("gap (paper)", 16);
  out << "\n";
  for (const VariantResult& vr : results) {
    out << cell(vr.variant.label.empty() ? "as built" : vr.variant.label, labelWidth, true);
    for (const SimResult& g : vr.games) out << cell(goalCell(g), 24);
    if (search && vr.search) {
      out << cell(paperCell(vr.search->best), 24) << cell(paperCell(vr.search->greedy), 24);
      // A negative gap means that it could not be computed and is shown as a dash.
      const double gap = gapPercent(*vr.search);
      out << cell(gap >= 0 ? "+" + fixed(gap, 1) + " %" : "-", 16);
    }
    out << "\n";
  }
}

void printSearch(std::ostream& out, const VariantResult& vr) {
  if (!vr.search) return;
  const SearchResult& s = *vr.search;
  out << "Bound (the paper game: the table's closed-form economy, video bonus averaged, no hands; beam search over "
         "purchase orders):\n";
  out << "  fastest order found: " << paperCell(s.best) << ", " << s.best.purchases << " purchases ("
      << s.statesExpanded << " states, " << fixed(s.wallSeconds, 1) << " s)"
      << (s.fromGreedy ? ": no order faster than the greedy rule's own" : "") << "\n";
  out << "  greedy rule on paper: " << paperCell(s.greedy) << ", " << s.greedy.purchases << " purchases\n";
  for (const SimResult& g : vr.games) {
    // Only the greedy game can be set against the greedy rule on paper, so other strategies are
    // passed over.
    if (g.options.strategy != Strategy::Greedy) continue;
    out << "  greedy in the game: " << goalCell(g) << "\n";
    if (const std::string t = gapText(g, s); !t.empty()) out << "  So " << t << ".\n";
  }
}

void printChecks(std::ostream& out, const std::vector<CheckOutcome>& checks) {
  for (const CheckOutcome& c : checks) {
    out << (c.ok ? "ok      " : "FAILED  ") << c.expectation->text;
    if (!c.variant.empty()) out << "  [" << c.variant << "]";
    out << "  (" << c.seen << ")\n";
  }
}

// --- JSON ----------------------------------------------------------------------------------

namespace {

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char ch : s) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += static_cast<char>(ch);
    } else if (ch < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out + "\"";
}

// JSON has no way to write infinity or NaN, so these become null.
std::string jsonNumber(double v) { return std::isfinite(v) ? exactNumber(v) : "null"; }

}  // namespace

// Without checks (a null pointer) the keys "checks" and "ok" are left out altogether, so a reader
// can tell "nothing was checked" from "all passed".
std::string jsonSummary(const std::vector<VariantResult>& results, const std::vector<CheckOutcome>* checks) {
  std::ostringstream j;
  j << "{\n  \"variants\": [";
  for (size_t v = 0; v < results.size(); ++v) {
    const VariantResult& vr = results[v];
    j << (v ? "," : "") << "\n    {\"label\": " << jsonString(vr.variant.label) << ", \"changes\": [";
    // Changes are listed against the built-in balance, not against the base of the sweep, so they
    // also show what a balance file altered.
    const auto diffs = balanceDifferences(Balance::builtIn(), vr.variant.balance);
    for (size_t i = 0; i < diffs.size(); ++i) j << (i ? ", " : "") << jsonString(diffs[i]);
    j << "], \"online\": " << (vr.variant.options.online ? "true" : "false")
      << ", \"seed\": " << vr.variant.options.seed << ",\n     \"games\": [";
    for (size_t g = 0; g < vr.games.size(); ++g) {
      const SimResult& r = vr.games[g];
      j << (g ? "," : "") << "\n       {\"strategy\": " << jsonString(strategyName(r.options.strategy))
        << ", \"outcome\": " << jsonString(r.outcome.empty() ? "stopped" : r.outcome)
        << ", \"goalSeconds\": " << (r.goalAt >= 0 ? jsonNumber(r.goalAt) : "null")
        << ", \"goalAt\": " << (r.goalAt >= 0 ? jsonString(dayClock(r.goalAt)) : "null")
        << ", \"goalByCatchUp\": " << (r.goalByCatchUp ? "true" : "false")
        << ", \"endSeconds\": " << jsonNumber(r.endAt) << ", \"visitors\": " << jsonNumber(std::round(r.last.visitors))
        << ", \"percentOfGoal\": " << jsonNumber(std::round(percentOfGoal(r) * 1e4) / 1e4)
        << ", \"rate\": " << jsonNumber(r.last.rate)
        << ", \"purchases\": " << r.totalLevels() + r.totalTiers() + r.totalAnimals() << ", \"videos\": " << r.videos;
      // The session settings are written for this strategy alone.
      if (r.options.strategy == Strategy::Idle)
        j << ", \"sessionsPerDay\": " << r.options.sessionsPerDay
          << ", \"sessionSeconds\": " << jsonNumber(r.options.sessionSeconds);
      j << ", \"wallSeconds\": " << jsonNumber(std::round(r.wallSeconds * 1000) / 1000) << "}";
    }
    j << "]";
    if (vr.search) {
      const SearchResult& s = *vr.search;
      j << ",\n     \"search\": {\"bestGoalSeconds\": " << (s.best.goalAt >= 0 ? jsonNumber(s.best.goalAt) : "null")
        << ", \"bestPurchases\": " << s.best.purchases
        << ", \"paperGreedyGoalSeconds\": " << (s.greedy.goalAt >= 0 ? jsonNumber(s.greedy.goalAt) : "null")
        << ", \"statesExpanded\": " << s.statesExpanded
        << ", \"noneFasterThanGreedy\": " << (s.fromGreedy ? "true" : "false");
      // Left out when there is no gap, so that the marker -1 does not reach the output as a
      // number.
      if (gapPercent(s) >= 0) j << ", \"greedyGapPercent\": " << jsonNumber(std::round(gapPercent(s) * 100) / 100);
      j << "}";
    }
    j << "}";
  }
  j << "\n  ]";
  if (checks) {
    // Stays true for an empty list of checks, so "ok" is then true.
    bool all = true;
    j << ",\n  \"checks\": [";
    for (size_t i = 0; i < checks->size(); ++i) {
      const CheckOutcome& c = (*checks)[i];
      all = all && c.ok;
      j << (i ? "," : "") << "\n    {\"variant\": " << jsonString(c.variant)
        << ", \"expectation\": " << jsonString(c.expectation->text) << ", \"line\": " << c.expectation->line
        << ", \"ok\": " << (c.ok ? "true" : "false") << ", \"seen\": " << jsonString(c.seen) << "}";
    }
    j << "\n  ],\n  \"ok\": " << (all ? "true" : "false");
  }
  j << "\n}\n";
  return j.str();
}

}  // namespace zoo::sim
