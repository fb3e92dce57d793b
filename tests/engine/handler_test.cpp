/*
 * Checks that a Signal keeps one handler per owner and key, calls handlers in the order they were
 * attached, and tolerates changes made while it is emitting. A handler leaves through detach() or
 * when its owner's life ends. Counters and name lists record what ran.
 */
#include <gtest/gtest.h>

#include "engine/handler.h"

namespace zoo {
namespace {

// Lets a test end the owner's life while the object itself still exists, which destruction alone
// could not show.
struct Owner : HandlerOwner {
  void die() { endLife(); }
};

TEST(Signal, AttachingTwiceKeepsOneAndDetachingAnAbsentOneDoesNothing) {
  Signal<> s;
  Owner o;
  int calls = 0;
  s.detach(o, "h");  // absent: nothing
  s.attach(o, "h", [&] { ++calls; });
  s.attach(o, "h", [&] { calls += 100; });  // same identity: no further effect
  s.emit();
  // 1 means the first handler stayed: a replacement would give 100, and both running 101.
  EXPECT_EQ(calls, 1);
  s.detach(o, "h");
  s.detach(o, "h");
  s.emit();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(s.empty());
}

TEST(Signal, IdentityIsOwnerAndKey) {
  Signal<int> s;
  Owner a, b;
  std::vector<std::string> seen;
  s.attach(a, "x", [&](int v) { seen.push_back("ax" + std::to_string(v)); });
  s.attach(a, "y", [&](int v) { seen.push_back("ay" + std::to_string(v)); });
  s.attach(b, "x", [&](int v) { seen.push_back("bx" + std::to_string(v)); });
  s.emit(7);
  EXPECT_EQ(seen, (std::vector<std::string>{"ax7", "ay7", "bx7"}));
}

TEST(Signal, ChangesDuringDispatchAreSafe) {
  Signal<> s;
  Owner o;
  std::vector<std::string> seen;
  s.attach(o, "first", [&] {
    seen.push_back("first");
    s.detach(o, "second");                                 // does not run in this emit
    s.attach(o, "late", [&] { seen.push_back("late"); });  // runs from the next emit
    s.detach(o, "first");                                  // detaching itself mid-call is fine
  });
  s.attach(o, "second", [&] { seen.push_back("second"); });
  s.emit();
  EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
  s.emit();
  // The list is not cleared between emits, so the second one added "late" alone.
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "late"}));
}

TEST(Signal, AnOwnerThatEndsItsLifeIsSilenced) {
  Signal<> s;
  int calls = 0;
  {
    // Destroyed at the closing brace while the signal lives on, so the later emit must not reach
    // its handler.
    Owner gone;
    s.attach(gone, "h", [&] { ++calls; });
  }
  Owner ended;
  s.attach(ended, "h", [&] { ++calls; });
  ended.die();
  s.emit();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(s.empty());
}

}  // namespace
}  // namespace zoo
