// What a simulated game tells: the summary, the day-by-day table, the CSV files.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/simulator/simulation.h"

namespace zoo::sim {

// "day 3 14:05": the game day (the first 24 hours are day 1) and the time into it.
std::string dayClock(double gameSeconds);
// A count rounded to a whole number, with thousands separators.
std::string countText(double v);
// A rate with at most two decimals, with thousands separators.
std::string rateText(double v);

// The zoo at game second t: the last sample up to a second after it.
Sample sampleAt(const SimResult& r, double t);

void printSummary(std::ostream& out, const SimResult& r);
// The zoo after 1, 2, 3, 6 and 12 hours, at the end of every game day, and at the end.
void printDailyTable(std::ostream& out, const SimResult& r);
// Levels, tier steps and first animals bought, area by area.
void printPurchaseTable(std::ostream& out, const SimResult& r);
// The results side by side.
void printComparison(std::ostream& out, const std::vector<SimResult>& rs);

// strategy,seconds,day,visitors,rate,coins,levels,tiers,animals,videos: one row per sample.
bool writeSamplesCsv(const std::string& path, const std::vector<SimResult>& rs);
// strategy,seconds,kind,area,price,filler: one row per purchase.
bool writePurchasesCsv(const std::string& path, const std::vector<SimResult>& rs);

}  // namespace zoo::sim
