/*
 * Plays a make-believe video: one timer keeps a drawn scene moving while a second counts the
 * remaining seconds down. The constructor builds the scene back to front, keeps pointers to the
 * parts that change, then starts both timers. The countdown reaching zero and a tap on the close
 * button both lead to finish(), which stops the timers and emits finished once. The panel stays in
 * the tree until its listener removes it.
 */
#include "desktop/video_ad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "desktop/desktop_look.h"
#include "engine/stage.h"

namespace zoo {

namespace {
constexpr Color kNight = 0x26344dff, kNightBottom = 0x121a29ff;
constexpr Color kTrack = 0xffffff40;
constexpr double kCardX = 40, kCardY = 170, kCardSize = 560, kCardRadius = 40;
constexpr double kTvX = 320, kTvY = 440, kTvSize = 300, kTvBob = 8;
constexpr double kShowX = 300, kShowY = 470, kShowSize = 96, kShowBob = 10;  // the bear on the screen
constexpr double kClapX = 120, kClapY = 640, kClapSize = 110, kClapHop = 60;
constexpr double kCaptionY = 750, kCaptionH = 70, kCaptionSize = 44;
constexpr double kTrackX = 60, kTrackY = 850, kTrackW = 520, kTrackH = 14;
constexpr double kPillX = 24, kPillY = 28, kPillW = 150, kPillH = 52, kPillText = 26;
constexpr double kCloseSize = 64, kCloseText = 44;
constexpr double kSparkleSize = 50;
constexpr double kSparkleAt[3][2] = {{510, 250}, {120, 300}, {530, 600}};
constexpr int kStepsPerBeat = 20;  // one bob a second
}  // namespace

VideoAd::VideoAd(Stage& stage) : DisplayObject(kName), secondTimer_(stage, kSecondMs), animTimer_(stage, kAnimStepMs) {
  // The backdrop takes every tap that misses the close button.
  addChild(desk::makeBackdrop(kNight, kNightBottom));
  auto card = std::make_unique<Shape>(kCardSize, kCardSize, desk::kSky, kCardRadius);
  card->fillBottom = desk::kSkyLight;
  card->x = kCardX;
  card->y = kCardY;
  addChild(std::move(card));
  for (int i = 0; i < 3; ++i)
    sparkles_[i] =
        &addChild(desk::makePicture("emoji/sparkles", kSparkleAt[i][0], kSparkleAt[i][1], kSparkleSize, kSparkleSize));
  tv_ = &addChild(desk::makePicture("emoji/tv", kTvX, kTvY, kTvSize, kTvSize, "tv"));
  // Added after the set, so the bear is drawn in front of the screen.
  performer_ = &addChild(desk::makePicture("emoji/bear", kShowX, kShowY, kShowSize, kShowSize, "performer"));
  clapper_ = &addChild(desk::makePicture("emoji/video", kClapX, kClapY, kClapSize, kClapSize, "clapper"));
  auto caption =
      desk::makeLabel("caption", tx(kCaption), 0, kCaptionY, Stage::kWidth, kCaptionH, kCaptionSize, desk::kWhite);
  caption->outline = desk::kOutline;
  caption->outlineWidth = 3;
  addChild(std::move(caption));

  auto track = std::make_unique<Shape>(kTrackW, kTrackH, kTrack, kTrackH / 2);
  track->x = kTrackX;
  track->y = kTrackY;
  addChild(std::move(track));
  auto bar = std::make_unique<Shape>(kTrackH, kTrackH, desk::kAccent, kTrackH / 2, "progress");
  bar->x = kTrackX;
  bar->y = kTrackY;
  progress_ = &add(std::move(bar));

  auto pill = std::make_unique<Shape>(kPillW, kPillH, desk::kSmoke, kPillH / 2);
  pill->x = kPillX;
  pill->y = kPillY;
  addChild(std::move(pill));
  auto cd = desk::makeLabel("countdown", txf(kCountdown, std::to_string(left_)), kPillX, kPillY, kPillW, kPillH,
                            kPillText, desk::kWhite);
  countdown = cd.get();
  addChild(std::move(cd));

  auto close = std::make_unique<DisplayObject>("closeBtn");
  close->x = Stage::kWidth - kPillX - kCloseSize;
  // Lines up the centres of button and pill: 28 - (64 - 52) / 2 = 22, which puts both centres at
  // 54.
  close->y = kPillY - (kCloseSize - kPillH) / 2;
  auto ring = std::make_unique<Shape>(kCloseSize, kCloseSize, desk::kSmoke, kCloseSize / 2);
  ring->stroke = desk::kWhite;
  ring->strokeWidth = 3;
  close->addChild(std::move(ring));
  close->addChild(desk::makeLabel("label", kCloseLabel, 0, 0, kCloseSize, kCloseSize, kCloseText, desk::kWhite));
  close->setHitArea(Rect{0, 0, kCloseSize, kCloseSize});
  // Closing early takes the same path as a full run; finished carries no mark of which it was.
  close->click.attach(*this, "closeClick", [this] { finish(); });
  closeBtn = &addChild(std::move(close));

  secondTimer_.tick.attach(*this, "second", [this] { secondTick(); });
  animTimer_.tick.attach(*this, "anim", [this] { animate(); });
  // Started last, when the pointers used by the handlers are set.
  secondTimer_.start();
  animTimer_.start();
}

// Shows the new number before calling finish(), whose listener may remove the panel.
void VideoAd::secondTick() {
  if (over_) return;
  left_ = std::max(0, left_ - 1);
  countdown->text = txf(kCountdown, std::to_string(left_));
  if (left_ == 0) finish();
}

// Positions are worked out afresh from the step count, not added up, so no drift builds. At step 5
// the phase is a quarter turn and the set stands at 440 + 8 = 448.
void VideoAd::animate() {
  ++animSteps_;
  const double phase = 2 * std::numbers::pi * animSteps_ / kStepsPerBeat;
  tv_->y = kTvY + kTvBob * std::sin(phase);
  // The first sine repeats the set's bob, so the bear stays with its screen; the second adds four
  // small hops to each beat of 20 steps.
  performer_->y = kShowY + kTvBob * std::sin(phase) - kShowBob * std::fabs(std::sin(phase * 2));
  // Half the phase gives one hop a beat: 640 at step 0, 580 at step 10, 640 again at step 20.
  clapper_->y = kClapY - kClapHop * std::fabs(std::sin(phase / 2));
  // Alpha swings between 0.1 and 1; an offset of 2.1 is about a third of a turn, so the three
  // sparkle one after another.
  for (int i = 0; i < 3; ++i) sparkles_[i]->alpha = 0.55 + 0.45 * std::sin(phase + i * 2.1);
  // Time is counted in steps, not read from a clock. Halfway through, the bar is 14 + 506 * 0.5 =
  // 267 wide, and min() keeps it within the 520 of the track.
  const double shownMs = animSteps_ * kAnimStepMs;
  // Never narrower than its own rounding: a dot at the start, the whole track at the end.
  progress_->w = kTrackH + (kTrackW - kTrackH) * std::min(1.0, shownMs / (kSeconds * kSecondMs));
}

// over_ is set before the emit, so a tap on the close button and the last tick cannot both report.
void VideoAd::finish() {
  if (over_) return;
  over_ = true;
  secondTimer_.stop();
  animTimer_.stop();
  finished.emit();
}

}  // namespace zoo
