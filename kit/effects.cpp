#include "kit/effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/clip.h"
#include "kit/ui.h"

namespace zoo::fx {

namespace {

constexpr double kCoinSize = 46, kCoinArriveSize = 30;
constexpr double kBurstRadius = 110;
constexpr double kBurstFanDegrees = 30;
constexpr double kFloatRise = 70;
constexpr double kTextBoxW = 420;
constexpr Color kTextOutline = 0x3a2a1add;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smooth(double u) { return u * u * (3 - 2 * u); }

// A clip of `frames` states that calls `step` with the progress (0 on its first state, 1 on
// its last) and takes itself off the stage after the last.
class Tween : public Clip {
 public:
  Tween(int frames, std::function<void(Tween&, double)> step, bool swell = false)
      : Clip({}, std::max(frames, 2)), step_(std::move(step)), swell_(swell) {
    mouseEnabled = false;
    setHitArea(Rect{});  // never a tap target, whatever it draws
  }
  bool swell() const { return swell_; }
  // Starts over from the first state (a swell asked for again).
  void restart() { gotoAndPlay(1); }

 protected:
  void onEnterState(int state) override {
    play();
    const double t = static_cast<double>(state - 1) / (totalStates() - 1);
    step_(*this, t);
    if (state == totalStates()) {
      stop();
      if (DisplayObject* p = parent()) p->removeChild(*this);
    }
  }

 private:
  std::function<void(Tween&, double)> step_;
  bool swell_;
};

// A weak handle on an object that may end its life before the effect does.
struct Handle {
  DisplayObject* obj = nullptr;
  std::weak_ptr<char> life;
  explicit Handle(DisplayObject* o) : obj(o), life(o ? o->lifeToken() : std::weak_ptr<char>()) {}
  DisplayObject* get() const { return obj && !life.expired() && !obj->removed() ? obj : nullptr; }
};

void layerPoint(const DisplayObject& layer, double gx, double gy, double& lx, double& ly) {
  // The layers the game uses are neither scaled nor mirrored: a shift is enough.
  double ox = 0, oy = 0;
  layer.localToGlobal(0, 0, ox, oy);
  lx = gx - ox;
  ly = gy - oy;
}

std::unique_ptr<Text> outlinedText(std::string text, double size, Color color) {
  const double h = size * 1.5;
  auto t = ui::makeText({}, std::move(text), -kTextBoxW / 2, -h / 2, kTextBoxW, h, size, color);
  t->outline = kTextOutline;
  t->outlineWidth = std::max(2.0, size / 12);
  t->mouseEnabled = false;
  return t;
}

void landOn(const Handle& landing) {
  if (DisplayObject* l = landing.get(); l && l->onScreen()) pop(*l, 0.12);
}

}  // namespace

void globalPoint(const DisplayObject& obj, double lx, double ly, double& gx, double& gy) {
  obj.localToGlobal(lx, ly, gx, gy);
}

bool globalCentre(const DisplayObject& obj, double& gx, double& gy) {
  Rect b;
  if (!obj.localBounds(b)) {
    obj.localToGlobal(0, 0, gx, gy);
    return false;
  }
  obj.localToGlobal(b.x + b.w / 2, b.y + b.h / 2, gx, gy);
  return true;
}

void coinBurst(DisplayObject& layer, double fromX, double fromY, double toX, double toY, int coins,
               DisplayObject* landing) {
  coins = std::max(coins, 1);
  double ax, ay, bx, by;
  layerPoint(layer, fromX, fromY, ax, ay);
  layerPoint(layer, toX, toY, bx, by);
  const int frames = (coins - 1) * kBurstStagger + kBurstFlight + 1;
  Handle land(landing);
  auto step = [pics = std::make_shared<std::vector<Bitmap*>>(), coins, ax, ay, bx, by, land](Tween& self, double t) {
    if (pics->empty()) {
      for (int i = 0; i < coins; ++i) {
        auto pic = ui::makePicture("emoji/coin", ax, ay, kCoinSize, kCoinSize);
        pic->mouseEnabled = false;
        pic->visible = false;
        pics->push_back(&self.add(std::move(pic)));
      }
    }
    const double frame = t * (self.totalStates() - 1);
    for (int i = 0; i < coins; ++i) {
      Bitmap* c = (*pics)[static_cast<size_t>(i)];
      const double u = (frame - i * kBurstStagger) / kBurstFlight;
      c->visible = u >= 0 && u < 1;
      if (!c->visible) continue;
      // Out along a fan first, then in to the target: a curve through a control point.
      const double angle = (-90 + (i - (coins - 1) / 2.0) * kBurstFanDegrees) * std::numbers::pi / 180;
      const double cx = ax + std::cos(angle) * kBurstRadius * 2, cy = ay + std::sin(angle) * kBurstRadius * 2;
      // Quick out of the price, quicker still into the read-out.
      const double e = clamp01(u) * (0.6 + 0.4 * clamp01(u));
      c->x = (1 - e) * (1 - e) * ax + 2 * e * (1 - e) * cx + e * e * bx;
      c->y = (1 - e) * (1 - e) * ay + 2 * e * (1 - e) * cy + e * e * by;
      c->w = c->h = kCoinSize + (kCoinArriveSize - kCoinSize) * e;
    }
    if (t >= 1) landOn(land);  // the last coin has just arrived
  };
  layer.addChild(std::make_unique<Tween>(frames, std::move(step)));
}

void floatText(DisplayObject& layer, std::string text, double x, double y, double size, Color color) {
  double lx, ly;
  layerPoint(layer, x, y, lx, ly);
  auto step = [made = false, text = std::move(text), lx, ly, size, color](Tween& self, double t) mutable {
    if (!made) {
      self.addChild(outlinedText(text, size, color));
      made = true;
    }
    // Springs up to full size in the first frames, then rises and fades in the last part.
    const double grow = clamp01(t / 0.15);
    const double s = grow < 1 ? 0.5 + 0.65 * grow : 1.15 - 0.15 * clamp01((t - 0.15) / 0.15);
    self.scaleX = self.scaleY = s;
    self.x = lx;
    self.y = ly - kFloatRise * smooth(t);
    self.alpha = t < 0.6 ? 1.0 : 1.0 - (t - 0.6) / 0.4;
  };
  layer.addChild(std::make_unique<Tween>(kFloatFrames, std::move(step)));
}

void flyText(DisplayObject& layer, std::string text, double fromX, double fromY, double toX, double toY, double size,
             Color color, DisplayObject* landing) {
  double ax, ay, bx, by;
  layerPoint(layer, fromX, fromY, ax, ay);
  layerPoint(layer, toX, toY, bx, by);
  constexpr double kArrive = 0.75;  // the share of the flight spent travelling; the rest shrinking in
  Handle land(landing);
  auto step = [made = false, landed = false, text = std::move(text), ax, ay, bx, by, size, color, land](
                  Tween& self, double t) mutable {
    if (!made) {
      self.addChild(outlinedText(text, size, color));
      made = true;
    }
    const double u = smooth(clamp01(t / kArrive));
    // A slight lift on the way, so the text arcs up into the read-out.
    self.x = ax + (bx - ax) * u;
    self.y = ay + (by - ay) * u - std::sin(u * std::numbers::pi) * 40;
    const double in = clamp01((t - kArrive) / (1 - kArrive));
    self.scaleX = self.scaleY = (t < 0.12 ? 0.7 + 2.5 * t : 1.0) * (1 - 0.6 * in);
    self.alpha = 1 - in;
    if (!landed && t >= kArrive) {
      landed = true;
      landOn(land);
    }
  };
  layer.addChild(std::make_unique<Tween>(kFlyFrames, std::move(step)));
}

namespace {
Tween* swellOf(const DisplayObject& target) {
  for (const auto& c : target.children())
    if (auto* t = dynamic_cast<Tween*>(c.get()); t && t->swell() && !t->removed()) return t;
  return nullptr;
}
}  // namespace

void pop(DisplayObject& target, double amount) {
  if (Tween* running = swellOf(target)) {
    running->restart();
    return;
  }
  Rect b;
  const bool hasBox = target.localBounds(b);
  const double cx = hasBox ? b.x + b.w / 2 : 0, cy = hasBox ? b.y + b.h / 2 : 0;
  const double restX = target.x, restY = target.y, restSX = target.scaleX, restSY = target.scaleY;
  auto step = [&target, restX, restY, restSX, restSY, cx, cy, amount](Tween&, double t) {
    const double k = 1 + amount * std::sin(std::numbers::pi * t);
    target.scaleX = restSX * k;
    target.scaleY = restSY * k;
    // Keep the centre where it stands: grow about it, not about the top-left corner.
    target.x = restX + cx * restSX * (1 - k);
    target.y = restY + cy * restSY * (1 - k);
    if (t >= 1) {
      target.scaleX = restSX;
      target.scaleY = restSY;
      target.x = restX;
      target.y = restY;
    }
  };
  // The swell lives inside its target, so it can never outlast it.
  target.addChild(std::make_unique<Tween>(kPopFrames, std::move(step), true));
}

bool popping(const DisplayObject& target) { return swellOf(target) != nullptr; }

int running(const DisplayObject& layer) {
  int n = 0;
  for (const auto& c : layer.children())
    if (auto* t = dynamic_cast<Tween*>(c.get()); t && !t->swell() && !t->removed()) ++n;
  return n;
}

double beat(unsigned long long frame, int frames) {
  if (frames <= 0) return 0;
  const auto step = static_cast<double>(frame % static_cast<unsigned long long>(frames));
  return std::sin(2 * std::numbers::pi * step / frames);
}

}  // namespace zoo::fx
