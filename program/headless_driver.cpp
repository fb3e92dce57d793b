#include "program/headless_driver.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/app_root.h"
#include "build_settings.h"
#include "game/game_screen.h"
#include "kit/number_text.h"
#include "program/save_tool.h"

namespace zoo {

namespace {
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool number(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  if (b != e && *b == '+') ++b;
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string jsonNumber(double v) { return std::isfinite(v) ? numberText(v) : "null"; }

const char* kindName(DisplayObject::Kind k) {
  switch (k) {
    case DisplayObject::Kind::Clip: return "clip";
    case DisplayObject::Kind::Text: return "text";
    case DisplayObject::Kind::Bitmap: return "bitmap";
    case DisplayObject::Kind::Shape: return "shape";
    default: return "container";
  }
}

void dumpTree(const DisplayObject& node, const std::string& path, bool& first, std::ostream& out) {
  const bool named = !node.name.empty();
  const bool interesting = named && (node.kind() == DisplayObject::Kind::Clip || node.kind() == DisplayObject::Kind::Text ||
                                     node.hasHitArea());
  if (interesting) {
    out << (first ? "\n    " : ",\n    ") << "{\"path\": " << jsonString(path) << ", \"kind\": \"" << kindName(node.kind())
        << "\", \"visible\": " << (node.visible ? "true" : "false") << ", \"onScreen\": " << (node.onScreen() ? "true" : "false")
        << ", \"x\": " << jsonNumber(node.x) << ", \"y\": " << jsonNumber(node.y);
    if (node.kind() == DisplayObject::Kind::Clip) {
      const auto& c = static_cast<const Clip&>(node);
      out << ", \"state\": " << c.currentState() << ", \"label\": " << jsonString(c.currentLabel());
    }
    if (node.kind() == DisplayObject::Kind::Text) out << ", \"text\": " << jsonString(static_cast<const Text&>(node).text);
    out << "}";
    first = false;
  }
  for (int i = 0; i < node.numChildren(); ++i) {
    const DisplayObject& ch = *node.childAt(i);
    // An unnamed child is known by its index: "#3".
    std::string childPath = path + ".";
    if (ch.name.empty()) childPath.append("#").append(std::to_string(i));
    else childPath.append(ch.name);
    dumpTree(ch, childPath, first, out);
  }
}
}  // namespace

HeadlessDriver::HeadlessDriver(HeadlessWorld& world, AppRoot& root) : world_(world), root_(root) {}

DisplayObject* HeadlessDriver::resolve(const std::string& path) const {
  std::string p = path;
  if (p.rfind("overlay.", 0) == 0) return world_.stage.overlay().find(p.substr(8));
  if (p.rfind("root.", 0) == 0) p = p.substr(5);
  if (DisplayObject* o = root_.find(p)) return o;
  if (DisplayObject* s = root_.screen()) return s->find(p);
  return nullptr;
}

bool HeadlessDriver::runLine(const std::string& line, std::string& error) {
  std::vector<std::string> w = words(line);
  if (w.empty()) return true;
  const std::string& cmd = w[0];
  auto argc = w.size() - 1;
  auto needArgs = [&](size_t n, const char* form) {
    if (argc != n) {
      error = std::string("'") + cmd + "' takes: " + form;
      return false;
    }
    return true;
  };
  double a = 0, b = 0;
  if (cmd == "wait" || cmd == "frames") {
    if (!needArgs(1, "N (frames)") || !number(w[1], a) || a < 0) return error.empty() ? (error = "bad frame count", false) : false;
    world_.frames(static_cast<int>(a));
  } else if (cmd == "seconds") {
    if (!needArgs(1, "S (seconds)") || !number(w[1], a) || a < 0) return error.empty() ? (error = "bad seconds", false) : false;
    world_.seconds(a);
  } else if (cmd == "tap") {
    if (argc == 2 && number(w[1], a) && number(w[2], b)) {
      world_.stage.doPointerDown(a, b);
      world_.stage.doPointerUp(a, b);
    } else if (argc == 1) {
      DisplayObject* o = resolve(w[1]);
      if (!o) {
        error = "no object at '" + w[1] + "'";
        return false;
      }
      if (!world_.stage.tapObject(*o)) {
        error = "'" + w[1] + "' is not on screen";
        return false;
      }
    } else {
      error = "'tap' takes: X Y, or an instance path";
      return false;
    }
  } else if (cmd == "press" || cmd == "move" || cmd == "release") {
    if (!needArgs(2, "X Y") || !number(w[1], a) || !number(w[2], b)) return error.empty() ? (error = "bad point", false) : false;
    if (cmd == "press") world_.stage.doPointerDown(a, b);
    if (cmd == "move") world_.stage.doPointerMove(a, b);
    if (cmd == "release") world_.stage.doPointerUp(a, b);
  } else if (cmd == "swipe") {
    if (!needArgs(1, "-1 or +1") || !number(w[1], a)) return error.empty() ? (error = "bad direction", false) : false;
    world_.stage.doSwipe(a > 0 ? 1 : (a < 0 ? -1 : 0));
  } else if (cmd == "back") {
    world_.stage.doKey(Key::Back);
  } else if (cmd == "key") {
    if (!needArgs(1, "left|right|back")) return false;
    world_.stage.doKey(w[1] == "left" ? Key::Left : w[1] == "right" ? Key::Right : w[1] == "back" ? Key::Back : w[1] == "enter" ? Key::Enter : Key::Other);
  } else if (cmd == "deactivate") {
    world_.stage.deactivate.emit();
  } else if (cmd == "activate") {
    world_.stage.activate.emit();
  } else if (cmd == "clock") {
    if (!needArgs(1, "+MS, -MS or =MS")) return false;
    const std::string& v = w[1];
    if (v.size() > 1 && v[0] == '=' && number(v.substr(1), a)) {
      world_.clock.setWall(a);
    } else if (number(v, a)) {
      world_.clock.shiftWall(a);
    } else {
      error = "bad clock value '" + v + "'";
      return false;
    }
  } else if (cmd == "raise") {
    if (argc < 2 || argc > 3) {
      error = "'raise' takes: union|ads CODE [LEVEL]";
      return false;
    }
    const char* ext = w[1] == "union" ? settings::kUnionExtensionId : w[1] == "ads" ? settings::kAdExtensionId : nullptr;
    if (!ext) {
      error = "'raise' names union or ads";
      return false;
    }
    world_.extensions.raise(ext, w[2], argc == 3 ? w[3] : "");
  } else if (cmd == "net") {
    if (!needArgs(1, "up|down")) return false;
    if (w[1] != "up" && w[1] != "down") {
      error = "'net' takes up or down";
      return false;
    }
    world_.connectivity.report(w[1] == "up");
  } else if (cmd == "save-set") {
    std::vector<std::string> assigns(w.begin() + 1, w.end());
    if (!setRecordKeys(world_.record(), assigns, error)) return false;
  } else if (cmd == "screenshot") {
    if (!needArgs(1, "FILE")) return false;
    if (!screenshot) {
      error = "screenshots are not available";
      return false;
    }
    if (!screenshot(w[1], error)) return false;
  } else if (cmd == "dump") {
    if (!needArgs(1, "FILE")) return false;
    std::ofstream f(w[1]);
    if (!f) {
      error = "cannot write '" + w[1] + "'";
      return false;
    }
    dump(f);
  } else {
    error = "unknown command '" + cmd + "'";
    return false;
  }
  return true;
}

bool HeadlessDriver::runScript(std::istream& in, ScriptError& err) {
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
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
  out << "{\n  \"rootState\": " << jsonString(root_.currentLabel()) << ",\n  \"frame\": " << world_.stage.frame()
      << ",\n  \"wallMs\": " << jsonNumber(world_.clock.wallMs()) << ",\n  \"volume\": " << jsonNumber(world_.sound.volume())
      << ",\n  \"appExited\": " << (world_.app.exited() ? "true" : "false");
  if (auto* g = dynamic_cast<GameScreen*>(root_.screen())) {
    out << ",\n  \"game\": {\"count\": " << jsonNumber(g->count) << ", \"gest\": " << jsonNumber(g->gest)
        << ", \"coin\": " << jsonNumber(g->coin) << ", \"megest\": " << jsonNumber(g->megest) << ", \"ki\": " << g->ki
        << ", \"cflag\": " << (g->cflag ? "true" : "false") << ", \"p\": " << g->p
        << ", \"videobtnisok\": " << (g->videobtnisok ? "true" : "false") << "}";
  }
  out << ",\n  \"objects\": [";
  bool first = true;
  dumpTree(root_, "root", first, out);
  out << "\n  ],\n  \"save\": {";
  KeyValueStore& rec = world_.record();
  bool firstKey = true;
  for (const auto& k : rec.keys()) {
    auto v = rec.get(k);
    if (!v) continue;
    out << (firstKey ? "\n    " : ",\n    ") << jsonString(k) << ": ";
    if (std::holds_alternative<bool>(*v)) {
      out << (std::get<bool>(*v) ? "true" : "false");
    } else if (std::holds_alternative<std::int64_t>(*v)) {
      out << std::get<std::int64_t>(*v);
    } else {
      out << jsonNumber(std::get<double>(*v));
    }
    firstKey = false;
  }
  out << "\n  }\n}\n";
}

}  // namespace zoo
