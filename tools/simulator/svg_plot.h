// The plot of one or more simulated games: visitors and visitors per second over the game
// days, on logarithmic axes, as a self-contained SVG file.
#pragma once

#include <string>
#include <vector>

#include "tools/simulator/simulation.h"

namespace zoo::sim {

std::string svgPlot(const std::vector<SimResult>& rs, const std::string& title);
bool writeSvgPlot(const std::string& path, const std::vector<SimResult>& rs, const std::string& title);

}  // namespace zoo::sim
