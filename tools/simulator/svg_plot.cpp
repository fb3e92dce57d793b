/*
 * Draws simulated zoo games as one SVG text: stacked panels over a shared time axis, with a legend
 * below. svgPlot first fixes the time axis from the longest run, then the styles and the value
 * axes, and only then writes panels, goal and deadline lines, curves and legend. SVG paints in
 * document order, so this sequence keeps the curves above the grid. The helpers append to one
 * string stream and place points through the same LogAxis and TimeAxis objects, so a curve and its
 * grid agree. writePlot puts the text in a file, and for a PNG hands a temporary SVG to
 * rsvg-convert.
 */
#include "tools/simulator/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "game/game_screen.h"
#include "tools/simulator/report.h"

namespace zoo::sim {

namespace {

constexpr double kWidth = 1100;
constexpr double kLeft = 96, kRight = 96;
// 1100 - 96 - 96 = 908 units of drawing width; the margins hold the decade labels on the left and
// the percent labels on the right.
constexpr double kPlotW = kWidth - kLeft - kRight;
// A horizontal band of the chart in SVG units, where y grows downwards, so top is the smaller y.
// The label goes into the SVG without escape(), so it must hold no markup characters.
struct Panel {
  double top, height;
  const char* label;
};
constexpr double kPanelGap = 70;  // tick labels and the axis caption under each panel
// On the log axis time runs from the first minute, so that a goal reached in hours and a zoo
// still growing on day 7 both show their shape.
constexpr double kFirstSecond = 60;

struct TimeTick {
  double t;
  const char* label;
};
// Ascending, and starting at kFirstSecond, the left end of the log axis. ticks() drops the entries
// beyond the end of the plotted time, so the last two show up only for runs of 14 days and more.
constexpr TimeTick kLogTicks[] = {{60, "1 min"},       {600, "10 min"},       {3600, "1 h"},        {6 * 3600, "6 h"},
                                  {86'400, "1 d"},     {2 * 86'400, "2 d"},   {3 * 86'400, "3 d"},  {5 * 86'400, "5 d"},
                                  {7 * 86'400, "7 d"}, {14 * 86'400, "14 d"}, {30 * 86'400, "30 d"}};

const char* strategyColour(Strategy s) {
  switch (s) {
    case Strategy::Greedy: return "#d1495b";
    case Strategy::Cheapest: return "#2e86ab";
    case Strategy::Idle: return "#3b9e57";
    case Strategy::Ratio: return "#8e6c8a";
  }
  return "#555555";
}

// Variants: a sequential palette from dark blue to orange, so that a sweep reads in order.
constexpr const char* kVariantColours[] = {"#1b3a6b", "#2e6fa7", "#2a9d8f", "#6aa84f", "#b5a300",
                                           "#e9a100", "#e76f51", "#c0392b", "#8e44ad", "#555555"};

// An SVG dash pattern per strategy; the empty string means a solid line, and the callers then
// leave the attribute out.
const char* dashOf(Strategy s) {
  switch (s) {
    case Strategy::Greedy: return "";
    case Strategy::Cheapest: return "9 5";
    case Strategy::Idle: return "2 4";
    case Strategy::Ratio: return "12 4 3 4";
  }
  return "";
}

// One decimal is enough for a coordinate on a canvas 1100 units wide, and keeps the long point
// lists short.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// For text between tags only: quotes pass through unchanged, while the attributes here are
// delimited by single quotes. Working character by character keeps the & of a new entity from
// being escaped again.
std::string escape(const std::string& s) {
  std::string out;
  for (char ch : s) {
    if (ch == '&') {
      out += "&amp;";
    } else if (ch == '<') {
      out += "&lt;";
    } else if (ch == '>') {
      out += "&gt;";
    } else {
      out += ch;
    }
  }
  return out;
}

// Maps a value to a height between the powers of ten lo and hi; hi must be above lo, or y()
// divides by zero. With lo 0 and hi 11, 10^10 lies 10/11 of the way up: in a panel with top 92 and
// height 330 that is y = 122. Values outside the decades are held at the panel's edge.
struct LogAxis {
  int lo = 0, hi = 1;  // decades
  double y(const Panel& p, double v) const {
    const double f = (std::log10(v) - lo) / (hi - lo);
    return p.top + p.height * (1 - std::clamp(f, 0.0, 1.0));
  }
};

// Maps game seconds to x, clamped to the axis so that nothing leaves the panel sideways. On the
// log axis over 7 days, one hour gives ln(60) / ln(10080) = 0.444 of 908 units, so x is about 499.
// The log form needs last above kFirstSecond, which svgPlot ensures.
struct TimeAxis {
  double last = 7 * 86'400.0;
  bool linear = false;
  double first() const { return linear ? 0 : kFirstSecond; }
  double x(double t) const {
    t = std::clamp(t, first(), last);
    if (linear) return kLeft + kPlotW * t / last;
    return kLeft + kPlotW * std::log(t / kFirstSecond) / std::log(last / kFirstSecond);
  }
  std::vector<std::pair<double, std::string>> ticks() const {
    std::vector<std::pair<double, std::string>> out;
    if (!linear) {
      // The small factor lets a tick that falls on the very end of the axis survive rounding; the
      // linear loops below use it too.
      for (const TimeTick& tick : kLogTicks)
        if (tick.t <= last * 1.0001) out.emplace_back(tick.t, tick.label);
      return out;
    }
    const double day = 86'400;
    if (last <= 1.5 * day) {
      // Short linear plots are labelled in hours: every half hour up to 6 h (0.5 h, 1 h and so
      // on), every three hours up to a day and a half.
      const double step = last <= 6 * 3600.0 ? 1800 : 3 * 3600.0;
      for (double t = 0; t <= last * 1.0001; t += step) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g h", t / 3600);
        out.emplace_back(t, buf);
      }
      return out;
    }
    // Daily ticks would crowd a long run, so beyond 20 days they come every five days.
    const double step = last > 20 * day ? 5 * day : day;
    for (double t = 0; t <= last * 1.0001; t += step) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g d", t / day);
      out.emplace_back(t, buf);
    }
    return out;
  }
};

// Finds the whole decades that hold the positive values of all runs from time `from` on. Zeros
// have no logarithm and are passed over. `extra`, when positive, is a value the top must reach
// even if no run does.
LogAxis axisFor(const std::vector<SimResult>& rs, const std::function<double(const Sample&)>& value, double extra,
                double from) {
  double lo = std::numeric_limits<double>::infinity(), hi = extra > 0 ? extra : 0;
  for (const SimResult& r : rs)
    for (const Sample& s : r.samples) {
      const double v = value(s);
      if (v > 0 && s.t >= from) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
  LogAxis a;
  // No positive sample at all: the default axis from 1 to 10 still gives a panel that can be
  // drawn.
  if (!std::isfinite(lo)) return a;
  a.lo = static_cast<int>(std::floor(std::log10(lo)));
  // The tiny addition lifts an exact power of ten to the next decade, so a peak of 1000 gets a top
  // of 10^4 and does not run along the frame. The max keeps the axis at least one decade tall.
  a.hi = std::max(a.lo + 1, static_cast<int>(std::ceil(std::log10(hi) + 1e-9)));
  return a;
}

std::string percentLabel(int decade) {
  // 10^10 visitors is the goal: 100 %.
  const double pct = std::pow(10.0, decade - 8);
  char buf[32];
  if (pct >= 1) {
    std::snprintf(buf, sizeof buf, "%.0f %%", pct);
  } else {
    // As many decimals as the first non-zero digit needs: decade 7 is 0.1 %, decade 4 is 0.0001 %.
    std::snprintf(buf, sizeof buf, "%.*f %%", std::min(8, 8 - decade), pct);
  }
  return buf;
}

void drawPanel(std::ostringstream& svg, const Panel& p, const LogAxis& ax, const TimeAxis& tx, bool percentAxis) {
  svg << "<rect x='" << kLeft << "' y='" << p.top << "' width='" << kPlotW << "' height='" << p.height
      << "' fill='#fcfcfa' stroke='#444' stroke-width='1'/>\n";
  // Above 12 decades only every second one is labelled; the grid lines stay at each decade.
  const int step = (ax.hi - ax.lo) > 12 ? 2 : 1;
  for (int e = ax.lo; e <= ax.hi; ++e) {
    const double y = ax.y(p, std::pow(10.0, e));
    // The outermost decades coincide with the frame, so they get a label but no grid line.
    if (e > ax.lo && e < ax.hi)
      svg << "<line x1='" << kLeft << "' y1='" << num(y) << "' x2='" << kLeft + kPlotW << "' y2='" << num(y)
          << "' stroke='#e2e2dc' stroke-width='1'/>\n";
    if ((e - ax.lo) % step) continue;
    svg << "<text x='" << kLeft - 8 << "' y='" << num(y + 5) << "' text-anchor='end' font-size='14'>10<tspan dy='-7' "
        << "font-size='10'>" << e << "</tspan></text>\n";
    if (percentAxis && e >= 4 && e <= 10)
      svg << "<text x='" << kLeft + kPlotW + 8 << "' y='" << num(y + 5) << "' font-size='13' fill='#555'>"
          << percentLabel(e) << "</text>\n";
  }
  for (const auto& [t, label] : tx.ticks()) {
    const double xt = tx.x(t);
    if (t > tx.first() && t < tx.last)
      svg << "<line x1='" << num(xt) << "' y1='" << p.top << "' x2='" << num(xt) << "' y2='" << p.top + p.height
          << "' stroke='#e2e2dc' stroke-width='1'/>\n";
    svg << "<text x='" << num(xt) << "' y='" << p.top + p.height + 20 << "' text-anchor='middle' font-size='13'>"
        << label << "</text>\n";
  }
  svg << "<text x='24' y='" << num(p.top + p.height / 2) << "' font-size='15' text-anchor='middle' "
      << "transform='rotate(-90 24 " << num(p.top + p.height / 2) << ")'>" << p.label << "</text>\n";
  if (percentAxis) {
    const double xr = kLeft + kPlotW + 76;
    svg << "<text x='" << xr << "' y='" << num(p.top + p.height / 2) << "' font-size='15' text-anchor='middle' "
        << "fill='#555' transform='rotate(90 " << xr << " " << num(p.top + p.height / 2) << ")'>% of the goal</text>\n";
  }
  svg << "<text x='" << kLeft + kPlotW / 2 << "' y='" << p.top + p.height + 42
      << "' font-size='14' text-anchor='middle'>"
      << (tx.linear ? "game time since the start (linear)" : "game time since the start (log scale)") << "</text>\n";
}

struct Style {
  std::string colour;
  std::string dash;
};

// Adds one run's curve to a panel as a single polyline. Samples that are not positive or lie
// before the axis begins are left out, so the line joins their neighbours directly.
void drawSeries(std::ostringstream& svg, const Panel& p, const LogAxis& ax, const TimeAxis& tx, const SimResult& r,
                const Style& style, const std::function<double(const Sample&)>& value) {
  // Across a gap (the app away) the total stays flat until the return.
  const double gap = 2.5 * r.options.sampleSeconds;
  std::string points;
  const Sample* prev = nullptr;
  for (const Sample& s : r.samples) {
    const double v = value(s);
    if (v <= 0 || s.t < tx.first()) continue;
    // Repeats the previous height at the new time, which draws a level stretch and then a vertical
    // step instead of a slope. At 600 s between samples the limit is 1500 s. prev is the last
    // sample drawn, so a stretch of skipped samples counts as a gap too.
    if (prev && s.t - prev->t > gap) points += num(tx.x(s.t)) + "," + num(ax.y(p, value(*prev))) + " ";
    points += num(tx.x(s.t)) + "," + num(ax.y(p, v)) + " ";
    prev = &s;
  }
  svg << "<polyline fill='none' stroke='" << style.colour << "' stroke-width='2.2' stroke-linejoin='round'";
  if (!style.dash.empty()) svg << " stroke-dasharray='" << style.dash << "'";
  svg << " points='" << points << "'/>\n";
}

// Where each locked area opens: a ring on the visitors line and the area's number.
void drawAreaMarkers(std::ostringstream& svg, const Panel& p, const LogAxis& ax, const TimeAxis& tx, const SimResult& r,
                     const Style& style) {
  for (const Purchase& pu : r.purchases) {
    // The purchase of an area's first animal is what opens it; level and tier purchases get no
    // ring.
    if (pu.kind != StepKind::Animal || pu.t < tx.first()) continue;
    const double v = sampleAt(r, pu.t).visitors;
    if (v <= 0) continue;
    const double x = tx.x(pu.t), y = ax.y(p, v);
    svg << "<circle cx='" << num(x) << "' cy='" << num(y) << "' r='3.6' fill='white' stroke='" << style.colour
        << "' stroke-width='1.6'/>\n"
        << "<text x='" << num(x - 4) << "' y='" << num(y - 7) << "' font-size='10' text-anchor='end' fill='"
        << style.colour << "'>" << pu.area << "</text>\n";
  }
}

// The legend line for a run, unescaped; svgPlot escapes it. The catch-up case is tested first,
// because such a run can have a goalAt as well and would otherwise read as an ordinary finish.
std::string legendText(const SimResult& r, bool variants) {
  std::string what = strategyName(r.options.strategy);
  if (variants) what = (r.variant.empty() ? "as built" : r.variant) + ", " + what;
  if (r.goalByCatchUp) return what + ": goal by the time-away credit after the deadline";
  if (r.goalAt >= 0) {
    char h[32];
    std::snprintf(h, sizeof h, "%.2f", r.goalAt / 3600.0);
    return what + ": goal on " + dayClock(r.goalAt) + " (" + h + " h)";
  }
  char pct[32];
  // A run ending with a quarter of the goal's visitors reads "25.00 %".
  std::snprintf(pct, sizeof pct, "%.2f", 100.0 * r.last.visitors / GameScreen::kGoal);
  return what + ": " + pct + " % of the goal at the end";
}

}  // namespace

// Accepts an empty list: the axes fall back to their defaults, and the panels come out without
// curves or legend rows.
std::string svgPlot(const std::vector<SimResult>& rs, const PlotOptions& o) {
  TimeAxis tx;
  tx.linear = o.linearDays;
  tx.last = 0;
  for (const SimResult& r : rs) tx.last = std::max(tx.last, r.options.days * 86'400.0);
  // At least ten minutes, so that the log axis never divides by ln(1) = 0 and has two ticks; a run
  // limited to 432 s is drawn on an axis of 600 s.
  if (tx.last <= kFirstSecond * 10) tx.last = kFirstSecond * 10;

  // Variants in the order they first come; a colour each.
  std::map<std::string, size_t> variantIndex;
  // emplace leaves a known variant alone, so runs A, B, A number A as 0 and B as 1.
  for (const SimResult& r : rs) variantIndex.emplace(r.variant, variantIndex.size());
  const bool variants = variantIndex.size() > 1;
  std::vector<std::string> order(variantIndex.size());
  {
    size_t k = 0;
    std::map<std::string, bool> seen;
    for (const SimResult& r : rs)
      if (!seen[r.variant]) {
        seen[r.variant] = true;
        variantIndex[r.variant] = k;
        order[k++] = r.variant;
      }
  }
  bool oneStrategy = true;
  for (const SimResult& r : rs) oneStrategy = oneStrategy && r.options.strategy == rs.front().options.strategy;
  auto styleOf = [&](const SimResult& r) {
    if (!variants) return Style{strategyColour(r.options.strategy), ""};
    const size_t i = variantIndex[r.variant];
    const size_t n = variantIndex.size();
    constexpr size_t palette = sizeof kVariantColours / sizeof kVariantColours[0];
    // Spread few variants over the whole palette, so that neighbours differ clearly.
    const size_t c = n <= palette - 1 ? (n == 1 ? 0 : i * (palette - 2) / (n - 1)) : i % palette;
    // With a single strategy the dashes would tell nothing apart, so the lines stay solid.
    return Style{kVariantColours[c], oneStrategy ? "" : dashOf(r.options.strategy)};
  };

  auto visitors = [](const Sample& s) { return s.visitors; };
  auto rate = [](const Sample& s) { return s.rate; };
  auto coins = [](const Sample& s) { return s.coins; };
  // Three times the goal as the least top leaves room above the goal line for its label, even when
  // every run falls far short. The other two axes follow their data alone.
  const LogAxis va = axisFor(rs, visitors, GameScreen::kGoal * 3, tx.first());
  const LogAxis ra = axisFor(rs, rate, 0, tx.first());
  const LogAxis ca = axisFor(rs, coins, 0, tx.first());

  std::vector<Panel> panels;
  const Panel visitorsPanel{92, 330, "visitors (total)"};
  const Panel ratePanel{visitorsPanel.top + visitorsPanel.height + kPanelGap, 230, "visitors per second"};
  const Panel coinsPanel{ratePanel.top + ratePanel.height + kPanelGap, 200, "coins held"};
  // Without the coins panel the legend moves up to below the rate panel: the plots end at 782
  // instead of 1052.
  const double plotsBottom =
      (o.coinsPanel ? coinsPanel.top + coinsPanel.height : ratePanel.top + ratePanel.height) + kPanelGap - 10;
  // Two entries to a row, rounded up, so three runs take two rows.
  const size_t legendRows = (rs.size() + 1) / 2;
  const double height = plotsBottom + 22.0 * static_cast<double>(legendRows) + 16;

  std::ostringstream svg;
  svg << "<?xml version='1.0' encoding='UTF-8'?>\n"
      << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << num(height) << "' viewBox='0 0 "
      << kWidth << ' ' << num(height) << "' font-family='DejaVu Sans, Noto Sans, Arial, sans-serif' fill='#222'>\n"
      << "<rect width='100%' height='100%' fill='white'/>\n"
      << "<text x='" << kWidth / 2 << "' y='34' font-size='20' text-anchor='middle' font-weight='bold'>"
      << escape(o.title) << "</text>\n";
  if (!o.subtitle.empty())
    svg << "<text x='" << kWidth / 2 << "' y='60' font-size='14' text-anchor='middle' fill='#444'>"
        << escape(o.subtitle) << "</text>\n";

  drawPanel(svg, visitorsPanel, va, tx, true);
  drawPanel(svg, ratePanel, ra, tx, false);
  if (o.coinsPanel) drawPanel(svg, coinsPanel, ca, tx, false);

  // The goal, and the seven-day deadline.
  const double gy = va.y(visitorsPanel, GameScreen::kGoal);
  // The figure in the label is fixed text, as is the scale in percentLabel; a change of kGoal has
  // to be carried into both.
  svg << "<line x1='" << kLeft << "' y1='" << num(gy) << "' x2='" << kLeft + kPlotW << "' y2='" << num(gy)
      << "' stroke='#222' stroke-width='1.4' stroke-dasharray='7 5'/>\n"
      << "<text x='" << kLeft + kPlotW - 6 << "' y='" << num(gy - 7)
      << "' font-size='13' text-anchor='end'>goal: 10,000,000,000 visitors</text>\n";
  const double deadline = static_cast<double>(GameScreen::kDeadlineSeconds);
  // Runs limited to fewer days than the deadline would have the line clamped onto the right edge,
  // so it is left out.
  if (deadline <= tx.last) {
    const double xd = tx.x(deadline);
    for (const Panel* p : {&visitorsPanel, &ratePanel, &coinsPanel}) {
      if (p == &coinsPanel && !o.coinsPanel) continue;
      svg << "<line x1='" << num(xd) << "' y1='" << p->top << "' x2='" << num(xd) << "' y2='" << p->top + p->height
          << "' stroke='#222' stroke-width='1.4' stroke-dasharray='7 5'/>\n";
    }
  }

  for (const SimResult& r : rs) {
    const Style st = styleOf(r);
    drawSeries(svg, visitorsPanel, va, tx, r, st, visitors);
    drawSeries(svg, ratePanel, ra, tx, r, st, rate);
    if (o.coinsPanel) drawSeries(svg, coinsPanel, ca, tx, r, st, coins);
    if (o.areaMarkers) drawAreaMarkers(svg, visitorsPanel, va, tx, r, st);
    // The dot sits on the goal line itself, not at the sampled visitor count, so it marks the
    // moment of the ending exactly.
    if (r.goalAt >= 0)
      svg << "<circle cx='" << num(tx.x(r.goalAt)) << "' cy='" << num(gy) << "' r='5' fill='" << st.colour
          << "' stroke='#222'/>\n";
  }

  // The legend under the panels, two columns, in the order of the runs.
  for (size_t i = 0; i < rs.size(); ++i) {
    const SimResult& r = rs[i];
    const Style st = styleOf(r);
    // Even runs go left and odd ones right, and i / 2 is the row: run 3 stands at x = 550, 30
    // units below plotsBottom.
    const double x = kLeft + (i % 2 ? kPlotW / 2 : 0);
    const double ly = plotsBottom + 22.0 * static_cast<double>(i / 2) + 8;
    svg << "<line x1='" << x << "' y1='" << num(ly - 5) << "' x2='" << x + 40 << "' y2='" << num(ly - 5) << "' stroke='"
        << st.colour << "' stroke-width='3'";
    if (!st.dash.empty()) svg << " stroke-dasharray='" << st.dash << "'";
    svg << "/>\n<text x='" << x + 48 << "' y='" << num(ly) << "' font-size='13'>" << escape(legendText(r, variants))
        << "</text>\n";
  }
  if (o.areaMarkers) {
    svg << "<text x='" << kLeft + 8 << "' y='" << visitorsPanel.top + 18
        << "' font-size='12' fill='#555'>rings: a locked area opens (its number beside)</text>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

// Overwrites an existing file. If it cannot be opened, the result is false and the plot is not
// built.
bool writeSvgPlot(const std::string& path, const std::vector<SimResult>& rs, const PlotOptions& options) {
  std::ofstream f(path);
  if (!f) return false;
  f << svgPlot(rs, options);
  return static_cast<bool>(f);
}

// Starts a shell on each call with all output discarded; a missing program gives a non-zero status
// and so false.
bool haveRasteriser() { return std::system("rsvg-convert --version >/dev/null 2>&1") == 0; }

std::string writePlot(const std::string& path, const std::vector<SimResult>& rs, const PlotOptions& options) {
  // The length test must come first, since size() - 4 would wrap around on a shorter path. The
  // match is case-sensitive: a name ending in .PNG is written as SVG.
  const bool png = path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
  if (!png) return writeSvgPlot(path, rs, options) ? "" : "cannot write " + path;
  // The temporary file lies beside the target, so its directory must be writable: out.png goes
  // through out.png.tmp.svg.
  const std::string svgPath = path + ".tmp.svg";
  if (!writeSvgPlot(svgPath, rs, options)) return "cannot write " + svgPath;
  // Makes a path one shell word, so spaces survive. A single quote closes the quoting, adds an
  // escaped quote and opens it again: it's becomes 'it'\''s'.
  auto quote = [](const std::string& s) {
    std::string q = "'";
    for (char ch : s) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return q + "'";
  };
  const int rc = std::system(("rsvg-convert -b white -o " + quote(path) + " " + quote(svgPath)).c_str());
  // Removed before the status is looked at, so a failed conversion leaves no temporary file behind
  // either.
  std::remove(svgPath.c_str());
  return rc == 0 ? "" : "rsvg-convert could not write " + path;
}

}  // namespace zoo::sim
