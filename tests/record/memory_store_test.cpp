// The in-memory record: what the headless platform and the game's own tests save into.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "record/memory_store.h"

namespace {

using zoo::MemoryStore;
using zoo::Record;
using zoo::StoreValue;

// Keys come back in plain character order, not order of insertion. Capital letters sort before
// small ones, so Area_2 leads although it was set last, and coins appears once although it was set
// twice.
TEST(MemoryStore, KeepsTheLastValueOfEachKeyInKeyOrder) {
  MemoryStore store;
  EXPECT_EQ(store.get("coins"), std::nullopt);
  EXPECT_TRUE(store.keys().empty());
  // The explicit std::int64_t picks the integer kind of StoreValue, which the comparisons below
  // tell apart from a real or a bool.
  store.set("zebra_food", std::int64_t{2});
  store.set("coins", std::int64_t{5});
  store.set("coins", 5.5);  // a key may change its type
  store.set("Area_2", true);
  EXPECT_EQ(store.get("coins"), StoreValue{5.5});
  EXPECT_EQ(store.keys(), (std::vector<std::string>{"Area_2", "coins", "zebra_food"}));
}

TEST(MemoryStore, RefusesKeysAndValuesAFileCouldNotHoldAndSaysSoOncePerKey) {
  // Six calls are refused but only four keys are involved: NaN and infinity both fall on coins,
  // and "bad key" is tried twice. That gives four messages, one of them about a value that must be
  // finite.
  MemoryStore store("zoo");
  store.set("coins", std::int64_t{5});
  testing::internal::CaptureStderr();
  store.set("coins", std::numeric_limits<double>::quiet_NaN());
  store.set("coins", std::numeric_limits<double>::infinity());
  store.set("bad key", true);
  store.set("bad key", false);
  store.set(std::string(65, 'k'), true);
  // The length of 4 covers c, t, l and the control byte.
  store.set(std::string("ctl\x01", 4), true);
  const std::string said = testing::internal::GetCapturedStderr();
  // A refused write leaves the earlier value in place, so coins is still the integer 5.
  EXPECT_EQ(store.get("coins"), StoreValue{std::int64_t{5}});
  EXPECT_EQ(store.keys(), std::vector<std::string>{"coins"});

  auto count = [&](const std::string& piece) {
    std::size_t n = 0;
    for (auto p = said.find(piece); p != std::string::npos; p = said.find(piece, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("refused key"), 4u) << said;
  EXPECT_EQ(count("must be finite"), 1u) << said;
  EXPECT_EQ(count("\"bad key\""), 1u) << said;
  EXPECT_EQ(count("ctl\\x01"), 1u) << said;  // shown escaped, not raw
}

TEST(MemoryStore, CountsWriteOutsAndShowsTheRecordAtEach) {
  MemoryStore store;
  std::vector<Record> seen;
  // The vector takes a copy of the record at each write-out, so later calls to set cannot change
  // what was seen earlier.
  store.onFlush = [&](const MemoryStore& s) { seen.push_back(s.record()); };
  EXPECT_TRUE(store.flush());
  store.set("day", std::int64_t{1});
  EXPECT_TRUE(store.flush());
  store.set("day", std::int64_t{2});
  store.setFlushFails(true);
  // A failing flush still runs onFlush and still counts, which is why three snapshots and a count
  // of 3 are expected below although one call returned false.
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(store.get("day"), StoreValue{std::int64_t{2}});  // kept in memory all the same
  EXPECT_EQ(store.flushCount(), 3);
  EXPECT_EQ(seen, (std::vector<Record>{Record{}, Record{{"day", std::int64_t{1}}}, Record{{"day", std::int64_t{2}}}}));
}

TEST(MemoryStoreProvider, OneStorePerNameForTheRun) {
  zoo::MemoryStoreProvider provider;
  MemoryStore& zoo = provider.open("zoo.sevenday.game");
  zoo.set("coins", std::int64_t{9});
  // Comparing addresses proves that it is the same store; a second store with equal contents would
  // fail here.
  EXPECT_EQ(&provider.open("zoo.sevenday.game"), &zoo);
  EXPECT_EQ(provider.open("zoo.sevenday.game").get("coins"), StoreValue{std::int64_t{9}});
  MemoryStore& other = provider.open("settings");
  EXPECT_NE(&other, &zoo);
  EXPECT_EQ(other.get("coins"), std::nullopt);
  EXPECT_EQ(other.name(), "settings");
  // The local variable zoo does not get in the way, because a name before :: is looked up among
  // namespaces and types only.
  zoo::StoreProvider& asProvider = provider;
  EXPECT_EQ(&asProvider.open("zoo.sevenday.game"), &zoo);
}

}  // namespace
