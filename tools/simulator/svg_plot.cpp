#include "tools/simulator/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "game/game_screen.h"
#include "tools/simulator/report.h"

namespace zoo::sim {

namespace {

constexpr double kWidth = 1000, kHeight = 840;
constexpr double kLeft = 96, kRight = 28;
constexpr double kPlotW = kWidth - kLeft - kRight;
struct Panel {
  double top, height;
  const char* label;
};
constexpr Panel kVisitorsPanel{78, 330, "visitors (total)"};
constexpr Panel kRatePanel{484, 270, "visitors per second"};
// Time runs on a logarithmic axis from the first minute, so that a goal reached in hours and
// a zoo still growing on day 7 both show their shape.
constexpr double kFirstSecond = 60;

struct TimeTick {
  double t;
  const char* label;
};
constexpr TimeTick kTimeTicks[] = {{60, "1 min"},      {600, "10 min"},    {3600, "1 h"},       {6 * 3600, "6 h"},
                                   {86'400, "1 d"},    {2 * 86'400, "2 d"}, {3 * 86'400, "3 d"}, {5 * 86'400, "5 d"},
                                   {7 * 86'400, "7 d"}, {14 * 86'400, "14 d"}, {30 * 86'400, "30 d"}};

const char* colourOf(Strategy s) {
  switch (s) {
    case Strategy::Greedy: return "#d1495b";
    case Strategy::Cheapest: return "#2e86ab";
    case Strategy::Idle: return "#3b9e57";
    case Strategy::Ratio: return "#8e6c8a";
  }
  return "#555555";
}

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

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

struct LogAxis {
  int lo = 0, hi = 1;  // decades
  double y(const Panel& p, double v) const {
    const double f = (std::log10(v) - lo) / (hi - lo);
    return p.top + p.height * (1 - f);
  }
};

struct TimeAxis {
  double last = 7 * 86'400.0;
  double x(double t) const {
    t = std::clamp(t, kFirstSecond, last);
    return kLeft + kPlotW * std::log(t / kFirstSecond) / std::log(last / kFirstSecond);
  }
};

LogAxis axisFor(const std::vector<SimResult>& rs, const std::function<double(const Sample&)>& value, double extra) {
  double lo = std::numeric_limits<double>::infinity(), hi = extra > 0 ? extra : 0;
  for (const SimResult& r : rs)
    for (const Sample& s : r.samples) {
      const double v = value(s);
      if (v > 0 && s.t >= kFirstSecond) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    }
  LogAxis a;
  if (!std::isfinite(lo)) return a;
  a.lo = static_cast<int>(std::floor(std::log10(lo)));
  a.hi = std::max(a.lo + 1, static_cast<int>(std::ceil(std::log10(hi) + 1e-9)));
  return a;
}

void drawPanel(std::ostringstream& svg, const Panel& p, const LogAxis& ax, const TimeAxis& tx) {
  svg << "<rect x='" << kLeft << "' y='" << p.top << "' width='" << kPlotW << "' height='" << p.height
      << "' fill='#fcfcfa' stroke='#444' stroke-width='1'/>\n";
  const int step = (ax.hi - ax.lo) > 12 ? 2 : 1;
  for (int e = ax.lo; e <= ax.hi; ++e) {
    const double y = ax.y(p, std::pow(10.0, e));
    if (e > ax.lo && e < ax.hi)
      svg << "<line x1='" << kLeft << "' y1='" << num(y) << "' x2='" << kLeft + kPlotW << "' y2='" << num(y)
          << "' stroke='#e2e2dc' stroke-width='1'/>\n";
    if ((e - ax.lo) % step) continue;
    svg << "<text x='" << kLeft - 8 << "' y='" << num(y + 5) << "' text-anchor='end' font-size='14'>10<tspan dy='-7' "
        << "font-size='10'>" << e << "</tspan></text>\n";
  }
  for (const TimeTick& tick : kTimeTicks) {
    if (tick.t > tx.last * 1.0001) break;
    const double xt = tx.x(tick.t);
    if (tick.t > kFirstSecond && tick.t < tx.last)
      svg << "<line x1='" << num(xt) << "' y1='" << p.top << "' x2='" << num(xt) << "' y2='" << p.top + p.height
          << "' stroke='#e2e2dc' stroke-width='1'/>\n";
    svg << "<text x='" << num(xt) << "' y='" << p.top + p.height + 20 << "' text-anchor='middle' font-size='13'>"
        << tick.label << "</text>\n";
  }
  svg << "<text x='24' y='" << num(p.top + p.height / 2) << "' font-size='15' text-anchor='middle' "
      << "transform='rotate(-90 24 " << num(p.top + p.height / 2) << ")'>" << p.label << "</text>\n";
  svg << "<text x='" << kLeft + kPlotW / 2 << "' y='" << p.top + p.height + 42
      << "' font-size='14' text-anchor='middle'>game time since the start (log scale)</text>\n";
}

// The samples as a line; across a gap (the app away) the total stays flat until the return.
void drawSeries(std::ostringstream& svg, const Panel& p, const LogAxis& ax, const TimeAxis& tx, const SimResult& r,
                const std::function<double(const Sample&)>& value) {
  const double gap = 2.5 * r.options.sampleSeconds;
  std::string points;
  const Sample* prev = nullptr;
  for (const Sample& s : r.samples) {
    const double v = value(s);
    if (v <= 0 || s.t < kFirstSecond) continue;
    if (prev && s.t - prev->t > gap) points += num(tx.x(s.t)) + "," + num(ax.y(p, value(*prev))) + " ";
    points += num(tx.x(s.t)) + "," + num(ax.y(p, v)) + " ";
    prev = &s;
  }
  svg << "<polyline fill='none' stroke='" << colourOf(r.options.strategy)
      << "' stroke-width='2.2' stroke-linejoin='round' points='" << points << "'/>\n";
}

std::string legendText(const SimResult& r) {
  std::string what = strategyName(r.options.strategy);
  if (r.goalByCatchUp) return what + ": goal by the time-away credit after the deadline";
  if (r.goalAt >= 0) return what + ": goal on " + dayClock(r.goalAt);
  char pct[32];
  std::snprintf(pct, sizeof pct, "%.2f", 100.0 * r.last.visitors / GameScreen::kGoal);
  return what + ": " + pct + " % of the goal at the end";
}

}  // namespace

std::string svgPlot(const std::vector<SimResult>& rs, const std::string& title) {
  TimeAxis tx;
  tx.last = 0;
  for (const SimResult& r : rs) tx.last = std::max(tx.last, r.options.days * 86'400.0);
  if (tx.last <= kFirstSecond * 10) tx.last = kFirstSecond * 10;
  auto visitors = [](const Sample& s) { return s.visitors; };
  auto rate = [](const Sample& s) { return s.rate; };
  const LogAxis va = axisFor(rs, visitors, GameScreen::kGoal * 3);
  const LogAxis ra = axisFor(rs, rate, 0);

  std::ostringstream svg;
  svg << "<?xml version='1.0' encoding='UTF-8'?>\n"
      << "<svg xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='" << kHeight << "' viewBox='0 0 "
      << kWidth << ' ' << kHeight << "' font-family='DejaVu Sans, Noto Sans, Arial, sans-serif' fill='#222'>\n"
      << "<rect width='100%' height='100%' fill='white'/>\n"
      << "<text x='" << kWidth / 2 << "' y='34' font-size='20' text-anchor='middle' font-weight='bold'>"
      << escape(title) << "</text>\n";

  drawPanel(svg, kVisitorsPanel, va, tx);
  drawPanel(svg, kRatePanel, ra, tx);

  // The goal, and the seven-day deadline.
  const double gy = va.y(kVisitorsPanel, GameScreen::kGoal);
  svg << "<line x1='" << kLeft << "' y1='" << num(gy) << "' x2='" << kLeft + kPlotW << "' y2='" << num(gy)
      << "' stroke='#222' stroke-width='1.4' stroke-dasharray='7 5'/>\n"
      << "<text x='" << kLeft + kPlotW - 6 << "' y='" << num(gy - 7)
      << "' font-size='13' text-anchor='end'>goal: 10,000,000,000 visitors</text>\n";
  const double deadline = static_cast<double>(GameScreen::kDeadlineSeconds);
  if (deadline <= tx.last) {
    const double xd = tx.x(deadline);
    for (const Panel* p : {&kVisitorsPanel, &kRatePanel})
      svg << "<line x1='" << num(xd) << "' y1='" << p->top << "' x2='" << num(xd) << "' y2='" << p->top + p->height
          << "' stroke='#222' stroke-width='1.4' stroke-dasharray='7 5'/>\n";
  }

  for (const SimResult& r : rs) {
    drawSeries(svg, kVisitorsPanel, va, tx, r, visitors);
    drawSeries(svg, kRatePanel, ra, tx, r, rate);
    if (r.goalAt >= 0)
      svg << "<circle cx='" << num(tx.x(r.goalAt)) << "' cy='" << num(gy) << "' r='5' fill='"
          << colourOf(r.options.strategy) << "' stroke='#222'/>\n";
  }

  // Legend, in the empty upper left of the visitors panel, below the goal line.
  double ly = gy + 30;
  for (const SimResult& r : rs) {
    svg << "<line x1='" << kLeft + 16 << "' y1='" << ly - 5 << "' x2='" << kLeft + 50 << "' y2='" << ly - 5
        << "' stroke='" << colourOf(r.options.strategy) << "' stroke-width='3'/>\n"
        << "<text x='" << kLeft + 58 << "' y='" << ly << "' font-size='14'>" << escape(legendText(r)) << "</text>\n";
    ly += 22;
  }
  svg << "</svg>\n";
  return svg.str();
}

bool writeSvgPlot(const std::string& path, const std::vector<SimResult>& rs, const std::string& title) {
  std::ofstream f(path);
  if (!f) return false;
  f << svgPlot(rs, title);
  return static_cast<bool>(f);
}

}  // namespace zoo::sim
