/*
 * Runs script lines against a HeadlessWorld and writes the resulting state as JSON. runScript
 * reads bounded lines and strips comments, runLine splits a line into words and finds its row in
 * the table from commands(), and the row's function acts on the world. A failure travels back the
 * same way: the function writes the cause, runLine puts the command's name before it and runScript
 * adds the line number. Lines take effect in order, and nothing is undone when a later one fails.
 * dump walks the display tree under root_ and adds the record.
 */
#include "program/headless_driver.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/app_root.h"
#include "build_settings.h"
#include "engine/json_writer.h"
#include "game/game_screen.h"
#include "program/command_args.h"
#include "program/save_tool.h"

namespace zoo {

namespace {
// Splits on whitespace with no quoting, so an argument cannot hold a space, and the carriage
// return of a CRLF line end is dropped.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// "takes X Y, or PATH"
std::string usageOf(const HeadlessDriver::Command& c) {
  // Commands without arguments still carry one empty form, which would print as a bare "takes ".
  if (c.maxArgs == 0) return "takes nothing";
  std::string out = "takes";
  for (size_t i = 0; i < c.forms.size(); ++i) out += std::string(i == 0 ? " " : ", or ") + c.forms[i];
  return out;
}

// Reads one line of at most `limit` characters into line. False at the end of the input, and
// with tooLong set when a line goes on past the limit.
bool boundedLine(std::istream& in, std::string& line, size_t limit, bool& tooLong) {
  line.clear();
  tooLong = false;
  // Kept as int_type, since a char could not tell the byte 0xFF from the end of the input.
  std::istream::int_type c;
  bool any = false;
  while ((c = in.get()) != std::istream::traits_type::eof()) {
    any = true;
    if (c == '\n') return true;
    // Tested only when one more character has come, so a line of exactly limit characters before
    // its newline passes. The rest of a longer line stays unread in the stream.
    if (line.size() == limit) {
      tooLong = true;
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
  // A last line without a newline still counts; only an input with nothing left gives false.
  return any;
}

const char* kindName(DisplayObject::Kind k) {
  switch (k) {
    case DisplayObject::Kind::Clip: return "clip";
    case DisplayObject::Kind::Text: return "text";
    case DisplayObject::Kind::Bitmap: return "bitmap";
    case DisplayObject::Kind::Shape: return "shape";
    default: return "container";
  }
}

void dumpTree(const DisplayObject& node, const std::string& path, JsonWriter& json) {
  const bool named = !node.name.empty();
  // An object left out of the list is still descended into, so a named clip under an unnamed
  // container appears. Parents come before their children.
  const bool interesting = named && (node.kind() == DisplayObject::Kind::Clip ||
                                     node.kind() == DisplayObject::Kind::Text || node.hasHitArea());
  if (interesting) {
    json.beginObject().key("path").string(path).key("kind").string(kindName(node.kind()));
    json.key("visible").boolean(node.visible).key("onScreen").boolean(node.onScreen());
    json.key("x").number(node.x).key("y").number(node.y);
    if (node.kind() == DisplayObject::Kind::Clip) {
      // The cast relies on kind(): an object that reports Clip must be a Clip. The same holds for
      // Text below.
      const auto& c = static_cast<const Clip&>(node);
      json.key("state").integer(c.currentState()).key("label").string(c.currentLabel());
    }
    if (node.kind() == DisplayObject::Kind::Text) json.key("text").string(static_cast<const Text&>(node).text);
    json.endObject();
  }
  for (int i = 0; i < node.numChildren(); ++i) {
    const DisplayObject& ch = *node.childAt(i);
    // An unnamed child is known by its index: "#3".
    std::string childPath = path + ".";
    if (ch.name.empty()) childPath.append("#").append(std::to_string(i));
    else childPath.append(ch.name);
    dumpTree(ch, childPath, json);
  }
}
}  // namespace

HeadlessDriver::HeadlessDriver(HeadlessWorld& world, AppRoot& root) : world_(world), root_(root) {}

// Finds the object at a path, or gives nullptr. The prefix "root." is dropped, so "root.a.b" asks
// root_ for "a.b"; if root_ has nothing there, the current screen is asked, which lets a path
// start at the screen. A path under "overlay." is looked up in the overlay alone.
DisplayObject* HeadlessDriver::resolve(const std::string& path) const {
  std::string p = path;
  if (p.rfind("overlay.", 0) == 0) return world_.stage.overlay().find(p.substr(8));
  if (p.rfind("root.", 0) == 0) p = p.substr(5);
  if (DisplayObject* o = root_.find(p)) return o;
  if (DisplayObject* s = root_.screen()) return s->find(p);
  return nullptr;
}

// The table is built once and shared by all drivers. Each run is a plain function pointer, so the
// lambdas capture nothing and get the driver as a parameter; the two helpers are static so that
// they can be used without a capture. runLine checks the argument count before it calls run, which
// is what keeps a[0] and a[1] in range here.
const std::vector<HeadlessDriver::Command>& HeadlessDriver::commands() {
  using Args = std::vector<std::string>;
  static const auto runFrames = [](HeadlessDriver& d, const Args& a, std::string& error) {
    long long n = 0;
    if (!parseWhole(a[0], 0, kMaxFrames, n)) {
      error = "needs a whole number of frames from 0 to " + std::to_string(kMaxFrames) + ", got " + quotedPrefix(a[0]);
      return false;
    }
    // The range check above keeps n within int, so the cast loses nothing.
    d.world_.frames(static_cast<int>(n));
    return true;
  };
  // act is a Stage member function, so press, move and release share this parsing. With its extra
  // parameter the lambda does not fit Command::run, so each of their rows wraps it.
  static const auto runPointer = [](HeadlessDriver& d, const Args& a, std::string& error, auto act) {
    double x = 0, y = 0;
    if (!parseReal(a[0], x) || !parseReal(a[1], y)) {
      error = "needs a stage point X Y, got " + quotedPrefix(a[0] + " " + a[1]);
      return false;
    }
    (d.world_.stage.*act)(x, y);
    return true;
  };
  static const std::vector<Command> table = {
      {"wait", {"N"}, 1, 1, "run N frames", runFrames},
      {"frames", {"N"}, 1, 1, "run N frames (the same as wait)", runFrames},
      {"seconds",
       {"S"},
       1,
       1,
       "run S seconds of frames",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         double s = 0;
         // The frame rate is worked back from the frame's length, rounded because that length may
         // be inexact: 40 ms gives 25, and 33.33 ms gives 30.003, hence 30.
         const int rate = static_cast<int>(std::lround(1000.0 / d.world_.frameMs()));
         if (!parseReal(a[0], s) || !secondsFit(s, rate)) {
           error = "needs a number of seconds from 0 to " + std::to_string(maxSecondsAt(rate)) + ", got " +
                   quotedPrefix(a[0]);
           return false;
         }
         d.world_.seconds(s);
         return true;
       }},
      {"tap",
       {"X Y", "PATH"},
       1,
       2,
       "a tap at a stage point, or on the object at an instance path",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         double x = 0, y = 0;
         // The count alone decides between a point and a path, so "tap 10" looks for an object at
         // the path "10".
         if (a.size() == 2) {
           if (!parseReal(a[0], x) || !parseReal(a[1], y)) {
             error = "needs a stage point X Y, got " + quotedPrefix(a[0] + " " + a[1]);
             return false;
           }
           // Down and up follow each other with no frame between; a held finger needs press, wait
           // and release.
           d.world_.stage.doPointerDown(x, y);
           d.world_.stage.doPointerUp(x, y);
           return true;
         }
         DisplayObject* o = d.resolve(a[0]);
         if (!o) {
           error = "no object at " + quotedPrefix(a[0]);
           return false;
         }
         // Finding the object is not enough: when tapObject refuses it, the line fails, so the
         // script does not run on without its tap.
         if (!d.world_.stage.tapObject(*o)) {
           error = quotedPrefix(a[0]) + " is not on screen";
           return false;
         }
         return true;
       }},
      {"press",
       {"X Y"},
       2,
       2,
       "put a finger down at a stage point",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         return runPointer(d, a, error, &Stage::doPointerDown);
       }},
      {"move",
       {"X Y"},
       2,
       2,
       "move the finger to a stage point",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         return runPointer(d, a, error, &Stage::doPointerMove);
       }},
      {"release",
       {"X Y"},
       2,
       2,
       "lift the finger at a stage point",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         return runPointer(d, a, error, &Stage::doPointerUp);
       }},
      {"swipe",
       {"-1", "+1"},
       1,
       1,
       "a whole swipe: to the next page (-1) or the previous one (+1)",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         double dir = 0;
         if (!parseReal(a[0], dir)) {
           error = "needs a direction, -1 or +1, got " + quotedPrefix(a[0]);
           return false;
         }
         // Only the sign counts: "+1" and "0.5" both give 1.
         d.world_.stage.doSwipe(dir > 0 ? 1 : (dir < 0 ? -1 : 0));
         return true;
       }},
      {"back",
       {""},
       0,
       0,
       "the device's back key",
       [](HeadlessDriver& d, const Args&, std::string&) {
         d.world_.stage.doKey(Key::Back);
         return true;
       }},
      {"key",
       {"left", "right", "back", "up", "down", "enter", "space", "backspace", "f1", "u", "t", "x", "v", "h", "m", "l"},
       1,
       1,
       "a key press (the keyboard's keys: docs/keyboard.md)",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         // These names repeat the forms above, which the usage message prints, so a new key goes
         // into both lists. The match is exact: "Left" is unknown.
         static constexpr std::pair<std::string_view, Key> kKeys[] = {
             {"left", Key::Left}, {"right", Key::Right}, {"back", Key::Back},   {"up", Key::Up},
             {"down", Key::Down}, {"enter", Key::Enter}, {"space", Key::Space}, {"backspace", Key::Backspace},
             {"f1", Key::F1},     {"u", Key::U},         {"t", Key::T},         {"x", Key::X},
             {"v", Key::V},       {"h", Key::H},         {"m", Key::M},         {"l", Key::L}};
         for (const auto& [name, key] : kKeys) {
           if (a[0] == name) {
             d.world_.stage.doKey(key);
             return true;
           }
         }
         error = "no key named " + quotedPrefix(a[0]);
         return false;
       }},
      {"deactivate",
       {""},
       0,
       0,
       "the app goes to the background",
       [](HeadlessDriver& d, const Args&, std::string&) {
         d.world_.stage.deactivate.emit();
         return true;
       }},
      {"activate",
       {""},
       0,
       0,
       "the app comes back to the front",
       [](HeadlessDriver& d, const Args&, std::string&) {
         d.world_.stage.activate.emit();
         return true;
       }},
      {"clock",
       {"+MS", "-MS", "=MS"},
       1,
       1,
       "move or set the wall clock only",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         const std::string& v = a[0];
         double ms = 0;
         // "=5000" sets the clock to 5000, while "+5000", "-5000" and a bare "5000" shift it. A
         // lone "=" or "=abc" falls through to the second test, where parseReal refuses the '='
         // and the error follows.
         if (v.size() > 1 && v[0] == '=' && parseReal(v.substr(1), ms)) {
           d.world_.clock.setWall(ms);
         } else if (parseReal(v, ms)) {
           d.world_.clock.shiftWall(ms);
         } else {
           error = "bad clock value " + quotedPrefix(v);
           return false;
         }
         return true;
       }},
      {"raise",
       {"union CODE [LEVEL]", "ads CODE [LEVEL]"},
       2,
       3,
       "a status event of the store's or the ad network's extension",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         // The script's short names stand for the extension ids of the build settings; another
         // word leaves ext null and is refused below.
         const char* ext = a[0] == "union" ? settings::kUnionExtensionId
                           : a[0] == "ads" ? settings::kAdExtensionId
                                           : nullptr;
         if (!ext) {
           error = "takes union or ads, got " + quotedPrefix(a[0]);
           return false;
         }
         d.world_.extensions.raise(ext, a[1], a.size() == 3 ? a[2] : "");
         return true;
       }},
      {"net",
       {"up", "down"},
       1,
       1,
       "the connectivity probe reports the address reachable or not",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         // Both words are tested first, so that a slip such as "upp" is an error and does not
         // count as down.
         if (a[0] != "up" && a[0] != "down") {
           error = "takes up or down, got " + quotedPrefix(a[0]);
           return false;
         }
         d.world_.connectivity.report(a[0] == "up");
         return true;
       }},
      {"save-set",
       {"KEY=VALUE …"},
       0,
       -1,
       "write keys of the record and write it out",
       [](HeadlessDriver& d, const Args& a, std::string& error) { return setRecordKeys(d.world_.record(), a, error); }},
      {"dump",
       {"FILE"},
       1,
       1,
       "write the JSON dump now",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         std::ofstream f(a[0]);
         if (f) {
           d.dump(f);
           // Flushed before the state is tested, so that a write that fails late, as on a full
           // disk, is reported; the stream's destructor could not report it.
           f.flush();
         }
         if (!f) {
           error = "cannot write " + quotedPrefix(a[0]);
           return false;
         }
         return true;
       }},
      {"screenshot",
       {"FILE"},
       1,
       1,
       "write a PNG of the stage now",
       [](HeadlessDriver& d, const Args& a, std::string& error) {
         // The hook is empty until the program sets it, and calling an empty std::function throws.
         if (!d.screenshot) {
           error = "screenshots are not available";
           return false;
         }
         return d.screenshot(a[0], error);
       }},
  };
  return table;
}

bool HeadlessDriver::runLine(const std::string& line, std::string& error) {
  std::vector<std::string> w = words(line);
  // A blank line, or one that held only a comment, succeeds and does nothing.
  if (w.empty()) return true;
  const auto& table = commands();
  const auto c = std::find_if(table.begin(), table.end(), [&](const Command& k) { return w[0] == k.name; });
  if (c == table.end()) {
    error = "unknown command " + quotedPrefix(w[0]);
    return false;
  }
  const std::vector<std::string> args(w.begin() + 1, w.end());
  const int n = static_cast<int>(args.size());
  // A negative maxArgs lifts the upper bound, as for save-set. A lone "wait" has n = 0, below its
  // minArgs of 1, and gives "wait: takes N".
  if (n < c->minArgs || (c->maxArgs >= 0 && n > c->maxArgs)) {
    error = std::string(c->name) + ": " + usageOf(*c);
    return false;
  }
  if (c->run(*this, args, error)) return true;
  // "wait x" ends up as "wait: needs a whole number of frames from 0 to 2147483647, got 'x'".
  error = std::string(c->name) + ": " + error;
  return false;
}

bool HeadlessDriver::runScript(std::istream& in, ScriptError& err) {
  std::string line;
  int n = 0;
  bool tooLong = false;
  while (boundedLine(in, line, kMaxLineLength, tooLong)) {
    // Blank and comment lines count too, so the number in an error matches what an editor shows.
    ++n;
    // This comes before the comment is cut off, so an overlong comment is refused as well.
    if (tooLong) {
      err.line = n;
      err.message = "the line is longer than " + std::to_string(kMaxLineLength) + " characters: " + quotedPrefix(line);
      return false;
    }
    // The first '#' ends the line even inside a word, so no argument in a script can hold one.
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::string msg;
    if (!runLine(line, msg)) {
      err.line = n;
      err.message = msg;
      return false;
    }
  }
  return true;
}

void HeadlessDriver::dump(std::ostream& out) const {
  JsonWriter json(JsonWriter::Layout::Readable);
  json.beginObject(true).key("rootState").string(root_.currentLabel()).key("frame").integer(world_.stage.frame());
  json.key("wallMs").number(world_.clock.wallMs()).key("volume").number(world_.sound.volume());
  json.key("appExited").boolean(world_.app.exited());
  // On a screen that is not a GameScreen, or with no screen at all, the cast gives null and the
  // "game" member is absent.
  if (auto* g = dynamic_cast<GameScreen*>(root_.screen())) {
    json.key("game").beginObject().key("count").number(g->count).key("gest").number(g->gest);
    json.key("coin").number(g->coin).key("megest").number(g->megest).key("ki").integer(g->ki);
    json.key("cflag").boolean(g->cflag).key("p").integer(g->p).key("videobtnisok").boolean(g->videobtnisok);
    json.endObject();
  }
  json.key("objects").beginArray(true);
  dumpTree(root_, "root", json);
  json.endArray();
  json.key("save").record(world_.record(), true);
  json.endObject();
  // The text is complete before any of it reaches out.
  out << json.text() << "\n";
}

}  // namespace zoo
