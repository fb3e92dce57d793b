#include "animals/body_motion.h"

#include <array>
#include <cmath>
#include <numbers>

#include "animals/animal_art.h"

namespace zoo {

namespace {
constexpr double kBobHeight = 4;        // units the body rises at the top of a step
constexpr double kWaddle = 1.5;         // units it sways sideways
constexpr double kStepSquash = 0.04;    // how much it squashes when a foot lands
constexpr double kBreathDepth = 0.018;  // how much it grows on a breath in
// The breath moves through this many sizes each way from rest, not a new size every state:
// a breath in is a few pixels at any screen scale, and each size an animal shows is a scaled
// copy the window keeps (the walk's squash takes three sizes the same way).
constexpr int kBreathSteps = 3;

struct Pose {
  double x, y, sx, sy;
};

// The poses are computed once; a state change then only copies four numbers.
template <int N, class F>
std::array<Pose, N> poseTable(F f) {
  std::array<Pose, N> t{};
  for (int i = 0; i < N; ++i) t[static_cast<size_t>(i)] = f(static_cast<double>(i) / N);
  return t;
}

const std::array<Pose, BodyMotion::kWalkStates>& walkPoses() {
  static const auto table = poseTable<BodyMotion::kWalkStates>([](double t) {
    const double a = 2 * std::numbers::pi * t;
    const double lift = std::fabs(std::sin(a));  // two bobs per stride
    // The squash of a landing foot in halves: a landed foot, one half down, none (three sizes).
    const double squash = std::round(2 * (1 - lift)) / 2;
    return Pose{kWaddle * std::sin(a), -kBobHeight * lift, 1 + kStepSquash * squash * 0.5, 1 - kStepSquash * squash};
  });
  return table;
}

const std::array<Pose, BodyMotion::kBreatheStates>& breathePoses() {
  static const auto table = poseTable<BodyMotion::kBreatheStates>([](double t) {
    const double b = std::round(kBreathSteps * std::sin(2 * std::numbers::pi * t)) / kBreathSteps;
    return Pose{0, 0, 1 + kBreathDepth * 0.4 * b, 1 + kBreathDepth * b};
  });
  return table;
}
}  // namespace

BodyMotion::BodyMotion(Kind kind, std::unique_ptr<DisplayObject> body)
    : Clip("motion", kind == Kind::Walk ? kWalkStates : kBreatheStates), kind_(kind) {
  body_ = &addChild(std::move(body));
  mouseEnabled = false;
  if (kind_ != Kind::Walk) return;
  if (Bitmap* pic = bodyPicture(*body_)) {
    second_ = strideFrame(pic->picture);
    if (!second_.empty()) {
      picture_ = pic;
      first_ = pic->picture;
    }
  }
}

void BodyMotion::onEnterState(int state) {
  if (state == 1) play();
  const auto i = static_cast<size_t>(state - 1);
  const Pose& p = kind_ == Kind::Walk ? walkPoses()[i] : breathePoses()[i];
  body_->x = p.x;
  body_->y = p.y;
  body_->scaleX = p.sx;
  body_->scaleY = p.sy;
  if (picture_) picture_->picture = state <= kWalkStates / 2 ? first_ : second_;
}

}  // namespace zoo
