// The plot of one or more simulated games: visitors, visitors per second and coins held over
// the game time, as a self-contained SVG file (or a PNG, rasterised by rsvg-convert).
#pragma once

#include <string>
#include <vector>

#include "tools/simulator/simulation.h"

namespace zoo::sim {

struct PlotOptions {
  std::string title;
  std::string subtitle;     // a second line under the title: what is held fixed
  bool linearDays = false;  // time on a linear axis of days instead of a log axis from 1 min
  bool areaMarkers = true;  // a marker on the visitors line where each locked area opens
  bool coinsPanel = true;   // a third panel: coins held
};

// Games of several variants get one colour per variant and one dash pattern per strategy;
// games of one variant one colour per strategy.
std::string svgPlot(const std::vector<SimResult>& rs, const PlotOptions& options);
bool writeSvgPlot(const std::string& path, const std::vector<SimResult>& rs, const PlotOptions& options);

// Writes `path` as SVG, or as PNG when it ends in .png (the SVG rasterised by rsvg-convert,
// from Debian's librsvg2-bin). Returns an error message, or "".
std::string writePlot(const std::string& path, const std::vector<SimResult>& rs, const PlotOptions& options);
// Whether rsvg-convert can be run.
bool haveRasteriser();

}  // namespace zoo::sim
