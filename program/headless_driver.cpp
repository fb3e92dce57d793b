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
#include "engine/json_writer.h"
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
  const bool interesting = named && (node.kind() == DisplayObject::Kind::Clip || node.kind() == DisplayObject::Kind::Text ||
                                     node.hasHitArea());
  if (interesting) {
    json.beginObject().key("path").string(path).key("kind").string(kindName(node.kind()));
    json.key("visible").boolean(node.visible).key("onScreen").boolean(node.onScreen());
    json.key("x").number(node.x).key("y").number(node.y);
    if (node.kind() == DisplayObject::Kind::Clip) {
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
    world_.stage.doKey(w[1] == "left" ? Key::Left : w[1] == "right" ? Key::Right : w[1] == "back" ? Key::Back : Key::Other);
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
  JsonWriter json(JsonWriter::Layout::Readable);
  json.beginObject(true).key("rootState").string(root_.currentLabel()).key("frame").integer(world_.stage.frame());
  json.key("wallMs").number(world_.clock.wallMs()).key("volume").number(world_.sound.volume());
  json.key("appExited").boolean(world_.app.exited());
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
  out << json.text() << "\n";
}

}  // namespace zoo
