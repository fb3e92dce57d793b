// The fuzz target's seed corpus (fuzz/corpus/: save files the game wrote at different points
// of play, and a few edge cases made by hand) replayed in the normal suite: each seed loads,
// keeps the round-trip law the fuzzer checks (fuzz/record_property.h), as it is and resealed,
// and the game starts from each and plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/record_property.h"
#include "game/game_screen.h"
#include "record/record_codec.h"
#include "tests/harness/game_harness.h"

namespace zoo {
namespace {

namespace fs = std::filesystem;

struct Seed {
  std::string name;
  std::string bytes;
};

std::vector<Seed> corpus() {
  std::vector<Seed> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(ZOO_SOURCE_DIR) / "fuzz" / "corpus", ec)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    out.push_back({e.path().filename().string(), s.str()});
  }
  std::sort(out.begin(), out.end(), [](const Seed& a, const Seed& b) { return a.name < b.name; });
  return out;
}

TEST(RecordCorpus, EverySeedLoadsAndKeepsTheRoundTripLaw) {
  const auto seeds = corpus();
  ASSERT_GE(seeds.size(), 8u) << "fuzz/corpus is missing or nearly empty";
  for (const Seed& s : seeds) {
    SCOPED_TRACE(s.name);
    const auto raw = fuzzing::checkRoundTrip(s.bytes);
    EXPECT_TRUE(raw.loaded) << "a seed that does not load teaches the fuzzer little";
    EXPECT_EQ(raw.broken, "");
    const auto resealed = fuzzing::checkRoundTrip(fuzzing::resealed(s.bytes));
    EXPECT_TRUE(resealed.loaded);
    EXPECT_EQ(resealed.broken, "");
  }
}

TEST(RecordCorpus, TheGameStartsFromEverySeedAndPlaysOn) {
  for (const Seed& s : corpus()) {
    SCOPED_TRACE(s.name);
    const auto rec = record::decode(s.bytes);
    ASSERT_TRUE(rec.has_value());
    testing::GameHarness h;
    for (const auto& [key, value] : *rec) h.record().set(key, value);
    h.record().set("ft", true);
    h.boot();
    h.seconds(3);
    // A seed past its deadline ends at once; any other plays on with sound totals.
    const std::string state = h.rootState();
    ASSERT_TRUE(state == "game" || state == "gameover" || state == "ending") << state;
    if (GameScreen* g = h.game()) {
      EXPECT_TRUE(std::isfinite(g->coin) && g->coin >= 0) << g->coin;
      EXPECT_TRUE(std::isfinite(g->gest) && g->gest >= 0) << g->gest;
    }
  }
}

}  // namespace
}  // namespace zoo
