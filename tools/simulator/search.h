// A bound for the heuristics: the game played on paper (the closed-form economy of the area
// table, no hands, no frames) by a beam search over purchase orders, next to the greedy rule
// played on the same paper.
#pragma once

#include <functional>
#include <vector>

#include "tools/simulator/planner.h"

namespace zoo::sim {

struct SearchOptions {
  int beamWidth = 4;              // states kept in each half minute of game time
  int branches = 3;               // targets tried at each purchase: greedy's own and the next best
  double lookAheadSeconds = 300;  // how far each state is played forward to be measured
  bool online = true;             // the video bonus, averaged: 50,000 coins every 150 s
  double days = 7;                // give up after this much paper time
  // Now and then: how far the search has got, 0..1 (the time it is at over the best so far).
  std::function<void(double)> progress;
};

struct PaperRun {
  double goalAt = -1;  // game seconds; -1: not within the days
  double endVisitors = 0;
  int purchases = 0;
  std::vector<Step> plan;  // the purchases in order
};

struct SearchResult {
  PaperRun greedy;  // the greedy rule (Planner, Rule::Greedy) on paper, one-second ticks
  PaperRun best;    // the fastest purchase order the beam search found (greedy's own when
                    // it found none faster: fromGreedy)
  bool fromGreedy = false;
  long long statesExpanded = 0;
  double wallSeconds = 0;
};

// Both runs under the balance in force.
SearchResult searchFastest(const SearchOptions& options);
// The greedy rule alone on paper.
PaperRun paperGreedy(const SearchOptions& options);

}  // namespace zoo::sim
