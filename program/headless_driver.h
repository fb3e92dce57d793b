// The headless driver: runs the game on a virtual clock from a script of timed inputs and
// writes out what came of it (a JSON dump, a screenshot).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/headless/headless_world.h"

namespace zoo {

class AppRoot;

struct ScriptError {
  int line = 0;
  std::string message;
};

class HeadlessDriver {
 public:
  // One script command: its name, how its arguments are written (one entry a form, "" for
  // none; the docs list every form), how many words of arguments it takes (maxArgs -1: any),
  // its line of help, and what it does.
  struct Command {
    const char* name;
    std::vector<const char*> forms;
    int minArgs;
    int maxArgs;
    const char* help;
    bool (*run)(HeadlessDriver& driver, const std::vector<std::string>& args, std::string& error);
  };
  static const std::vector<Command>& commands();

  // A longer script line is refused (a script that is not one, such as /dev/zero, ends there).
  static constexpr size_t kMaxLineLength = 4096;

  HeadlessDriver(HeadlessWorld& world, AppRoot& root);

  // Draws the stage into a PNG; set by the program (the SDL renderer).
  std::function<bool(const std::string& path, std::string& error)> screenshot;

  // Runs a whole script; false with the first error (its line) on a bad line.
  bool runScript(std::istream& in, ScriptError& error);
  // Runs one script line (no comment handling); false with a message on a bad line.
  bool runLine(const std::string& line, std::string& error);

  // The state as JSON: the root's state, every named clip and text along its instance path,
  // the game's totals and the save record.
  void dump(std::ostream& out) const;

 private:
  DisplayObject* resolve(const std::string& path) const;
  HeadlessWorld& world_;
  AppRoot& root_;
};

}  // namespace zoo
