/*
 * Plays the celebration that follows a tier purchase and draws the area badges that reflect the
 * saved tier. The effect builds one tree of pieces for its whole run, and on each state entered
 * animate() places them from the state number alone. Partway through, the page is told to set
 * itself up again, and the last state returns the effect to rest. The badge works apart from this:
 * it reads the save record when its plain state is entered and moves to the upgraded look if the
 * tier is high enough.
 */
#include "areas/tier_up_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "areas/area_page.h"
#include "balance/area_table.h"
#include "kit/texts.h"
#include "kit/ui.h"
#include "save/save_keys.h"
#include "save/save_record.h"

namespace zoo {

namespace {

constexpr int kRest = 1, kFirstPlayState = 2;
constexpr int kUpgradedFromTier = 2;  // a badge shows its upgraded look from this saved tier on
constexpr int kPlainLook = 1, kUpgradedLook = 2;

// Celebration layout, in page coordinates.
namespace layout {
constexpr double kCentreX = 320, kCentreY = 400;
constexpr double kBannerW = 460, kBannerH = 116;
constexpr int kConfetti = 18;
constexpr int kBurst = 8;
constexpr double kConfettiSize = 46, kBurstSize = 54;
constexpr int kPopStates = 6, kFadeStates = 8;
constexpr double kBadgeSize = 88, kRingSize = 104;
}  // namespace layout

constexpr const char* kConfettiPictures[] = {"emoji/confetti", "emoji/star", "emoji/sparkles", "emoji/balloon",
                                             "emoji/party"};
constexpr T kTierUpText = T::TierUpBanner;
constexpr T kNewAnimalText = T::NewAnimalBanner;

}  // namespace

// --- TierUpEffect -----------------------------------------------------------------------

TierUpEffect::TierUpEffect(Runtime& rt, AreaPage& page) : Clip("winTwitte", kStates), rt_(rt), page_(page) {
  // One placement spans states 2 to 55, so animate() keeps moving the same pieces instead of
  // getting new ones per state.
  place(kFirstPlayState, kStates, [this] { return buildLooks(); });
}

// The returned tree owns the pieces; banner_, bannerText_ and the two vectors only point into it.
// The vectors are emptied first so that a replay does not keep pointers from an earlier run.
std::unique_ptr<DisplayObject> TierUpEffect::buildLooks() {
  using namespace layout;
  auto root = std::make_unique<DisplayObject>("celebration");
  confetti_.clear();
  burst_.clear();
  for (int i = 0; i < kConfetti; ++i) {
    // The five pictures repeat in turn, so pieces 0, 5, 10 and 15 share the first one.
    auto piece = ui::makePicture(kConfettiPictures[static_cast<size_t>(i) % std::size(kConfettiPictures)], 0, 0,
                                 kConfettiSize, kConfettiSize);
    confetti_.push_back(piece.get());
    root->addChild(std::move(piece));
  }
  for (int i = 0; i < kBurst; ++i) {
    auto star = ui::makePicture("emoji/star", kCentreX, kCentreY, kBurstSize, kBurstSize);
    burst_.push_back(star.get());
    root->addChild(std::move(star));
  }
  auto banner = std::make_unique<DisplayObject>("banner");
  // The banner's origin is its middle, and its parts are offset by half its size (-230, -58).
  // Scaling therefore grows it evenly around the centre of the celebration.
  banner->x = kCentreX;
  banner->y = kCentreY;
  auto shadow = std::make_unique<Shape>(kBannerW, kBannerH, ui::kShadow, kBannerH / 2);
  shadow->x = -kBannerW / 2 + 6;
  shadow->y = -kBannerH / 2 + 8;
  banner->addChild(std::move(shadow));
  auto ribbon = std::make_unique<Shape>(kBannerW, kBannerH, 0xffd23fff, kBannerH / 2);
  ribbon->x = -kBannerW / 2;
  ribbon->y = -kBannerH / 2;
  ribbon->fillBottom = ui::kAccent;
  ribbon->stroke = ui::kWhite;
  ribbon->strokeWidth = 5;
  banner->addChild(std::move(ribbon));
  banner->addChild(ui::makePicture("emoji/party", -kBannerW / 2 + 10, -kBannerH / 2 + 6, 76, 76));
  banner->addChild(ui::makePicture("emoji/trophy", kBannerW / 2 - 10, -kBannerH / 2 + 6, 76, 76));
  // The text box is 60 units narrower at each end, running from -170 to 170, which leaves room for
  // the two end pictures.
  auto text = ui::makeText("text", tx(kTierUpText), -kBannerW / 2 + 60, -kBannerH / 2, kBannerW - 120, kBannerH, 54,
                           ui::kWhite);
  text->outline = ui::kAccentDark;
  text->outlineWidth = 4;
  bannerText_ = text.get();
  banner->addChild(std::move(text));
  banner_ = &root->addChild(std::move(banner));
  // The celebration never takes a tap: the page stays usable while it plays.
  root->setHitArea(Rect{});
  return root;
}

// Every value is computed from the state, not added to the previous one, so a piece's place
// depends only on which state is shown.
void TierUpEffect::animate(int state) {
  using namespace layout;
  if (!banner_) return;
  const int k = state - kFirstPlayState;  // 0 .. 53
  const int last = kStates - kFirstPlayState;
  // Opacity stays full up to k = 45, is 0.5 at k = 49 and reaches 0 at k = 53, the last state.
  const double fade = std::clamp((last - k) / static_cast<double>(kFadeStates), 0.0, 1.0);
  // The banner pops in, overshoots a little and settles.
  double scale = 1.0;
  if (k < kPopStates) {
    // The scale runs from about 0.53 at k = 0 to 1.2 at k = 5, then drops through 1.13 and 1.07 to
    // exactly 1 at k = 8.
    scale = 0.4 + 0.8 * (k + 1) / kPopStates;
  } else if (k < kPopStates + 3) {
    scale = 1.2 - 0.2 * (k - kPopStates + 1) / 3.0;
  }
  banner_->scaleX = banner_->scaleY = scale;
  banner_->alpha = fade;
  // Confetti falls from above the page at staggered speeds, swaying side to side.
  for (size_t i = 0; i < confetti_.size(); ++i) {
    // Multiplying the index and taking the remainder scatters the pieces the same way on each run.
    // Piece 3 gets lane 321, speed 20 and delay 9: it waits at y = -60 through k = 9 and is at y =
    // 140 by k = 19.
    const double lane = 30 + static_cast<double>((i * 97) % 580);
    const double speed = 14 + static_cast<double>((i * 5) % 9);
    const double delay = static_cast<double>((i * 7) % 12);
    DisplayObject* piece = confetti_[i];
    piece->x = lane + 18 * std::sin((k + static_cast<double>(i)) * 0.45);
    piece->y = -60 + std::max(0.0, k - delay) * speed;
    piece->alpha = fade;
  }
  // Stars fly out of the banner and fade away.
  for (size_t i = 0; i < burst_.size(); ++i) {
    // Eight stars stand 45 degrees apart. The radius grows by 7 a state from 60, squeezed to 0.8
    // vertically, and the stars are gone at k = 36, before the banner starts to fade.
    const double angle = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(burst_.size());
    const double radius = 60 + k * 7.0;
    burst_[i]->x = kCentreX + radius * std::cos(angle);
    burst_[i]->y = kCentreY + radius * 0.8 * std::sin(angle);
    burst_[i]->alpha = std::clamp(1.0 - k / 36.0, 0.0, 1.0);
  }
}

// The banner's wording is chosen from page_.aniBer at state 2, so the new tier must be stored
// there before the effect starts, well ahead of the SetUP call at state 26. At rest the piece
// pointers are dropped, since the tree is placed only on the playing states.
void TierUpEffect::onEnterState(int state) {
  if (state == kRest) {
    parentObject = &page_;
    stop();
    banner_ = nullptr;
    bannerText_ = nullptr;
    confetti_.clear();
    burst_.clear();
    return;
  }
  if (state == kFirstPlayState) {
    playHenSound();
    play();
    // Tier 1 is reached only by buying a locked area's first animal.
    if (bannerText_) bannerText_->text = tx(page_.aniBer == 1 ? kNewAnimalText : kTierUpText);
  }
  if (state == kApplyState) page_.SetUP();
  animate(state);
  // Going to rest comes after animate(), because entering that state clears the pointers animate()
  // works with.
  if (state == kStates) {
    stop();
    gotoAndStop(kRest);
  }
}

void TierUpEffect::playHenSound() { rt_.sound.playEffect(ui::kTierUpSound); }

// --- TierBadge --------------------------------------------------------------------------

TierBadge::TierBadge(Runtime& rt, int area) : Clip("badge" + std::to_string(area), 2), rt_(rt), area_(area) {
  buildLooks();
}

// Both looks are drawn around the badge's origin. A corner radius of half the side turns each
// square shape into a circle. The factories keep only the emoji pointer, so the string from
// areaInfo must stay valid as long as the badge can build a look.
void TierBadge::buildLooks() {
  using namespace layout;
  const char* emoji = areaInfo(area_).emoji;
  place(kPlainLook, kPlainLook, [emoji] {
    auto look = std::make_unique<DisplayObject>("plain");
    auto disc = std::make_unique<Shape>(kBadgeSize, kBadgeSize, ui::kPanel, kBadgeSize / 2);
    disc->x = disc->y = -kBadgeSize / 2;
    disc->stroke = ui::kWood;
    disc->strokeWidth = 4;
    look->addChild(std::move(disc));
    look->addChild(ui::makePicture(emoji, 0, 2, kBadgeSize * 0.7, kBadgeSize * 0.7));
    return look;
  });
  place(kUpgradedLook, kUpgradedLook, [emoji] {
    auto look = std::make_unique<DisplayObject>("upgraded");
    auto ring = std::make_unique<Shape>(kRingSize, kRingSize, 0xffc933ff, kRingSize / 2);
    ring->x = ring->y = -kRingSize / 2;
    ring->fillBottom = 0xe09a1aff;
    ring->stroke = ui::kWhite;
    ring->strokeWidth = 3;
    look->addChild(std::move(ring));
    // The inner disc is 80 wide inside a ring of 104, leaving a band of 12 visible all round.
    auto disc = std::make_unique<Shape>(kBadgeSize - 8, kBadgeSize - 8, 0xfff6dcff, (kBadgeSize - 8) / 2);
    disc->x = disc->y = -(kBadgeSize - 8) / 2;
    look->addChild(std::move(disc));
    look->addChild(ui::makePicture(emoji, 0, 4, kBadgeSize * 0.66, kBadgeSize * 0.66));
    look->addChild(ui::makePicture("emoji/crown", 0, -kRingSize / 2 - 6, 50, 50));
    look->addChild(ui::makePicture("emoji/sparkles", kRingSize / 2 - 8, kRingSize / 2 - 14, 34, 34));
    return look;
  });
}

void TierBadge::onEnterState(int state) {
  stop();
  // Only the plain state reads the record, so the jump to the upgraded state ends here and does
  // not look again. A saved tier of 1 stays plain and 2 jumps; a tier saved later shows only if
  // the plain state is entered again.
  if (state != kPlainLook) return;
  SaveRecord so = SaveRecord::open(rt_);
  if (so.readInt(areaTierKey(area_)) >= kUpgradedFromTier) gotoAndStop(kUpgradedLook);
}

}  // namespace zoo
