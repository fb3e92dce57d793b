/*
 * Turns finished simulation results into text for reading and CSV for further processing. The
 * printed tables pass values through countText, rateText and dayClock, which round and group them,
 * and line them up with pad; the CSV writers use plain numbers instead. Nothing here changes a
 * result, so the functions can be called in any order. Column widths and CSV headings are written
 * separately from the rows, so a changed column needs both edited.
 */
#include "tools/simulator/report.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>

#include "game/game_screen.h"
#include "kit/number_text.h"

namespace zoo::sim {

namespace {

std::string fixed(double v, int decimals) {
  // The buffer holds 63 characters and the terminator; snprintf cuts off anything longer.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// A cell of a table: the text and at least one space before the next (right-aligned cells:
// before the text). Widths count characters of ASCII text only; every cell here is ASCII.
std::string pad(const std::string& s, size_t width, bool left = false) {
  // Comparing before subtracting keeps the unsigned difference from wrapping around. At width 8,
  // "level" gets 3 spaces, while a text of 8 characters still gets one and pushes the rest of its
  // row along.
  const size_t fill = s.size() + 1 >= width ? 1 : width - s.size();
  return left ? s + std::string(fill, ' ') : std::string(fill, ' ') + s;
}

std::string percentOfGoal(double visitors) { return fixed(100.0 * visitors / GameScreen::kGoal, 1) + " %"; }

std::string describeEnd(const SimResult& r) {
  // Tested before the plain ending, which would match this case too and print goalAt as the moment
  // of success. An outcome that is neither "ending" nor "gameover" is described as stopped.
  if (r.outcome == "ending" && r.goalByCatchUp)
    return "goal reached by the time-away credit, shown at the first return after the deadline (" + dayClock(r.endAt) +
           ")";
  if (r.outcome == "ending")
    return "goal reached on " + dayClock(r.goalAt) + " (" + fixed(r.goalAt / 3600.0, 2) + " h after the start)";
  if (r.outcome == "gameover")
    return "deadline passed: game over with " + countText(r.last.visitors) + " visitors (" +
           percentOfGoal(r.last.visitors) + " of the goal)";
  return "stopped after " + fixed(r.endAt / 3600.0, 2) + " h with " + countText(r.last.visitors) + " visitors (" +
         percentOfGoal(r.last.visitors) + " of the goal)";
}

// With several variants, each row starts with its variant, quoted (a label has commas).
bool anyVariant(const std::vector<SimResult>& rs) {
  for (const SimResult& r : rs)
    if (!r.variant.empty()) return true;
  return false;
}

std::string variantCell(const SimResult& r) {
  std::string q = "\"";
  // A quote inside the label is doubled, as CSV expects, so 5" wide, slow becomes "5"" wide,
  // slow". The separating comma is part of the result, and an empty label still fills its column
  // with "".
  for (char ch : r.variant) q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return q + "\",";
}

}  // namespace

// Days count from 1 and leftover seconds are dropped, not rounded: 90,061 s is 86,400 + 3,661,
// shown as "day 2 01:01". Negative times are shown as the start.
std::string dayClock(double t) {
  if (t < 0) t = 0;
  const auto whole = static_cast<long long>(std::floor(t));
  const long long day = whole / 86'400 + 1;
  const long long inDay = whole % 86'400;
  char buf[64];
  std::snprintf(buf, sizeof buf, "day %lld %02lld:%02lld", day, inDay / 3600, (inDay % 3600) / 60);
  return buf;
}

std::string countText(double v) {
  // Infinity and NaN show as a dash before any rounding or grouping is tried.
  if (!std::isfinite(v)) return "-";
  return formatThousands(numberText(roundHalfUp(v)));
}

std::string rateText(double v) {
  if (!std::isfinite(v)) return "-";
  return formatThousands(numberText(roundHundredths(v)));
}

Sample sampleAt(const SimResult& r, double t) {
  Sample best;
  for (const Sample& s : r.samples) {
    if (s.t > t + 1) break;  // a return to the app lands a frame after its hour
    best = s;
  }
  return best;
}

void printSummary(std::ostream& out, const SimResult& r) {
  const SimOptions& o = r.options;
  out << "== " << strategyName(o.strategy) << ": seed " << o.seed << ", " << o.fps << " fps waiting, "
      << (o.touchFps > 0 ? o.touchFps : o.fps) << " fps touching, video " << (o.online ? "on" : "off");
  if (o.strategy == Strategy::Idle)
    out << ", " << o.sessionsPerDay << " openings a day of " << o.sessionSeconds << " s";
  out << " ==\n";
  out << "Result: " << describeEnd(r) << ".\n";
  out << "At the end: " << countText(r.last.visitors) << " visitors, " << rateText(r.last.rate) << " visitors/s, "
      << countText(r.last.coins) << " coins.\n";
  out << "Bought: " << r.totalLevels() << " levels, " << r.totalTiers() << " tier steps, " << r.totalAnimals()
      << " first animals; " << r.videos << " video bonuses";
  if (o.strategy == Strategy::Idle) out << "; " << r.sessions << " app openings";
  out << ".\n";
  out << "Lowest coin total seen: " << countText(r.minCoins) << ". Missed touches: " << r.failedTouches << ".\n";
  out << "Run: " << r.frames << " frames in " << fixed(r.wallSeconds, 2) << " s.\n";
}

void printDailyTable(std::ostream& out, const SimResult& r) {
  out << pad("at", 14, true) << pad("visitors", 18) << pad("visitors/s", 16) << pad("coins", 20) << pad("levels", 8)
      << pad("tiers", 7) << pad("animals", 9) << "\n";
  // The widths repeat those of the heading above and must stay equal to them.
  auto row = [&](const std::string& label, const Sample& s) {
    out << pad(label, 14, true) << pad(countText(s.visitors), 18) << pad(rateText(s.rate), 16)
        << pad(countText(s.coins), 20) << pad(std::to_string(s.levels), 8) << pad(std::to_string(s.tiers), 7)
        << pad(std::to_string(s.animals), 9) << "\n";
  };
  // The first day hour by hour as the zoo takes off, then the end of every day.
  for (int h : {1, 2, 3, 6, 12})
    if (h * 3600.0 <= r.endAt) row("after " + std::to_string(h) + " h", sampleAt(r, h * 3600.0));
  // Only days the run completed get a row: an end at 200,000 s gives days 1 and 2, and the last
  // row covers the rest.
  for (int d = 1; d * 86'400.0 <= r.endAt; ++d) row("end of day " + std::to_string(d), sampleAt(r, d * 86'400.0));
  // Printed for any run, even one shorter than an hour. The times are compared exactly, so "goal"
  // appears only when the run ended at the very moment the goal was reached.
  row(r.outcome == "ending" && r.endAt == r.goalAt ? "goal" : "end", r.last);
}

void printPurchaseTable(std::ostream& out, const SimResult& r) {
  out << pad("area", 6) << pad("levels", 8) << pad("tiers", 7) << pad("opened", 16) << "\n";
  for (int n = 1; n <= 15; ++n) {
    const auto i = static_cast<size_t>(n - 1);
    // Areas from 6 on keep the dash unless a first-animal purchase is found, whose time then
    // replaces it.
    std::string opened = n <= 5 ? "at start" : "-";
    for (const Purchase& p : r.purchases)
      if (p.area == n && p.kind == StepKind::Animal) opened = dayClock(p.t);
    out << pad(std::to_string(n), 6) << pad(std::to_string(r.levels[i]), 8) << pad(std::to_string(r.tiers[i]), 7)
        << pad(opened, 16) << "\n";
  }
}

void printComparison(std::ostream& out, const std::vector<SimResult>& rs) {
  out << pad("strategy", 10, true) << pad("outcome", 10) << pad("goal at", 16) << pad("visitors", 18)
      << pad("visitors/s", 16) << pad("purchases", 11) << pad("run s", 8) << "\n";
  for (const SimResult& r : rs) {
    const int bought = r.totalLevels() + r.totalTiers() + r.totalAnimals();
    out << pad(strategyName(r.options.strategy), 10, true) << pad(r.outcome.empty() ? "stopped" : r.outcome, 10)
        << pad(r.goalAt >= 0 ? dayClock(r.goalAt) : (r.goalByCatchUp ? "catch-up" : "-"), 16)
        << pad(countText(r.last.visitors), 18) << pad(rateText(r.last.rate), 16) << pad(std::to_string(bought), 11)
        << pad(fixed(r.wallSeconds, 1), 8) << "\n";
  }
}

bool writeSamplesCsv(const std::string& path, const std::vector<SimResult>& rs) {
  std::ofstream f(path);
  if (!f) return false;
  // Decided once over all results, so the heading and the rows have the same number of columns
  // even when only some results carry a label.
  const bool variants = anyVariant(rs);
  f << (variants ? "variant," : "") << "strategy,seconds,day,visitors,rate,coins,levels,tiers,animals,videos\n";
  for (const SimResult& r : rs) {
    for (const Sample& s : r.samples) {
      if (variants) f << variantCell(r);
      // The day here is a fraction counted from 0, unlike dayClock: 43,200 s is written as
      // 0.50000, not as day 1. Amounts skip formatThousands, so no grouping marks get into the
      // numbers.
      f << strategyName(r.options.strategy) << ',' << fixed(s.t, 3) << ',' << fixed(s.t / 86'400.0, 5) << ','
        << numberText(s.visitors) << ',' << numberText(s.rate) << ',' << numberText(s.coins) << ',' << s.levels << ','
        << s.tiers << ',' << s.animals << ',' << s.videos << '\n';
    }
  }
  return static_cast<bool>(f);
}

bool writePurchasesCsv(const std::string& path, const std::vector<SimResult>& rs) {
  std::ofstream f(path);
  if (!f) return false;
  const bool variants = anyVariant(rs);
  f << (variants ? "variant," : "") << "strategy,seconds,kind,area,price,filler\n";
  for (const SimResult& r : rs) {
    for (const Purchase& p : r.purchases) {
      if (variants) f << variantCell(r);
      // The kind is the word from stepName, so changing a word there changes this column. A
      // purchase made while saving for a dearer target is marked 1.
      f << strategyName(r.options.strategy) << ',' << fixed(p.t, 3) << ',' << stepName(p.kind) << ',' << p.area << ','
        << numberText(p.price) << ',' << (p.filler ? 1 : 0) << '\n';
    }
  }
  return static_cast<bool>(f);
}

}  // namespace zoo::sim
