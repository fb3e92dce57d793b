/*
 * Turns constant tables into the pages of the four stories. buildStoryPanel picks a row by page
 * number and stacks the backdrop, the scene, the caption card and the footer into a new tree that
 * the caller owns. The page number and the hint come from the size of the same table, so adding a
 * row moves them along. Words are looked up while a page is built, so a page has to be built again
 * to follow a change of language.
 */
#include "app/story_panels.h"

#include <algorithm>

#include "engine/stage.h"
#include "kit/texts.h"
#include "kit/ui.h"

namespace zoo {

namespace {

// The caption panel at the bottom of every page, clear of the banner strip below it.
constexpr double kCaptionPanelX = 24, kCaptionPanelY = 686, kCaptionPanelW = 592, kCaptionPanelH = 214;
// The caption sits 20 units inside the card on both sides (592 - 40 = 552) and ends at 848, just
// above the footer at 852.
constexpr double kCaptionX = 44, kCaptionY = 698, kCaptionW = 552, kCaptionH = 150, kCaptionSize = 32;
// The footer ends at 888, still inside the card, which ends at 900.
constexpr double kFooterY = 852, kFooterH = 36, kFooterSize = 24;
// Together they take 500 of the 552 units, so the page number and the hint cannot run into each
// other.
constexpr double kPageNoW = 200, kHintW = 300;
constexpr Color kFooterInk = 0x9a7a58ff;

// Scene texts.
constexpr Color kOutlineDark = 0x00000088;
// makeLabel applies a minimum of 2, which takes over for text smaller than about 22.
constexpr double kOutlineShare = 0.09;  // outline width as a share of the text size
constexpr double kPlateRadius = 22;
constexpr double kPlateShadowDrop = 5;

// Names the optional last field of a figure, so a table row says that it is turned; a row without
// it keeps the picture's own direction.
constexpr bool kMirror = true;

// Shown on every page before the last one the player looks at.
constexpr T kHintNext = T::HintNext;

// The great scene plate behind the final count (the count itself is the screen's gestText).
constexpr double kCountX = 40, kCountY = 300, kCountW = 560, kCountH = 130, kCountSize = 76;

// ---- The introduction: the new keeper, the almost empty zoo, seven days, ten billion. ----
const std::vector<StoryPanel> kOpening = {
    {"bg/story1",
     {{"emoji/keeper", 320, 578, 200}, {"emoji/sparkles", 470, 500, 70}, {"emoji/hippo", 120, 610, 110, kMirror}},
     {{T::AppTitle, 210, 414, 220, 48, 34, ui::kAccentDark}},
     {},
     T::Opening1},
    {"bg/story5",
     {{"emoji/hippo", 320, 590, 100}, {"emoji/keeper", 530, 590, 150}, {"emoji/think", 600, 470, 70}},
     {},
     {},
     T::Opening2},
    {"bg/story2", {{"emoji/boss", 320, 500, 200}, {"emoji/keeper", 530, 570, 160}}, {}, {}, T::Opening3},
    {"bg/story2",
     {{"emoji/boss-sigh", 300, 470, 250, kMirror}},
     {{T::Opening4Bubble, 296, 150, 230, 70, 32, ui::kInk, ui::kPanel}},  // clear of the wall clock
     {},
     T::Opening4},
    {"bg/story6",
     {{"emoji/boss", 560, 590, 140}},
     {{T::Opening5Goal, 110, 184, 420, 60, 40, ui::kWhite, 0, 0xd9583cff},
      {"1", 128, 330, 84, 84, 48, ui::kWoodDark},
      {"2", 228, 330, 84, 84, 48, ui::kWoodDark},
      {"3", 328, 330, 84, 84, 48, ui::kWoodDark},
      {"4", 428, 330, 84, 84, 48, ui::kWoodDark},
      {"5", 178, 480, 84, 84, 48, ui::kWoodDark},
      {"6", 278, 480, 84, 84, 48, ui::kWoodDark},
      {"7", 378, 480, 84, 84, 48, ui::kWoodDark}},
     {},
     T::Opening5},
    {"bg/story2",
     {{"emoji/keeper", 320, 470, 250}, {"emoji/exclaim", 480, 310, 100}, {"emoji/sparkles", 450, 190, 80}},
     {{T::Opening6Bubble, 150, 250, 250, 70, 40, ui::kAccentDark, ui::kPanel}},
     {},
     T::Opening6},
    {"bg/area01",
     {{"emoji/hippo", 340, 430, 240}, {"emoji/keeper", 120, 540, 150, kMirror}, {"emoji/heart", 470, 270, 70}},
     {{T::Area1, 200, 120, 240, 64, 36, ui::kWhite, ui::kWood}},
     {},
     T::Opening7},
    {"bg/area02",
     {{"emoji/peacock", 170, 300, 180},
      {"emoji/kangaroo", 470, 300, 170},
      {"emoji/rhino", 170, 540, 180, kMirror},
      {"emoji/tiger", 470, 540, 180}},
     {},
     {},
     T::Opening8},
    {"bg/area09",
     {{"emoji/lock", 320, 150, 110},
      {"animals/redpanda", 80, 320, 100},
      {"emoji/crocodile", 200, 320, 100},
      {"emoji/gorilla", 320, 320, 100},
      {"emoji/alpaca", 440, 320, 100},
      {"emoji/giraffe", 560, 320, 100},
      {"animals/capybara", 80, 500, 100},
      {"animals/lion", 200, 500, 100},
      {"animals/panda", 320, 500, 100},
      {"emoji/elephant", 440, 500, 100},
      {"animals/bear", 560, 500, 100}},
     {},
     {},
     T::Opening9},
    {"bg/home",
     {{"people/family", 200, 520, 200, kMirror},
      {"people/girl", 420, 560, 200},
      {"people/grandpa", 545, 535, 200},
      {"emoji/ticket", 470, 300, 100}},
     {{T::Opening10Sign, 140, 150, 360, 64, 34, ui::kWoodDark, ui::kPanel}},
     {},
     T::Opening10},
    {"bg/area04",
     {{"people/family", 150, 450, 170, kMirror},
      {"emoji/coin", 430, 400, 130},
      {"emoji/money", 530, 560, 110},
      {"emoji/coin", 360, 570, 80}},
     {{T::Opening11Sign, 250, 200, 360, 80, 44, ui::kWhite, ui::kAccent}},
     {},
     T::Opening11},
    {"bg/story1",
     {{"emoji/keeper", 320, 578, 200},
      {"emoji/hippo", 120, 620, 120, kMirror},
      {"emoji/tiger", 520, 620, 120},
      {"emoji/flag", 450, 380, 90},
      {"emoji/sparkles", 190, 380, 80}},
     {{T::AppTitle, 210, 414, 220, 48, 34, ui::kAccentDark}},
     {},
     T::Opening12},
    {"bg/home", {{"emoji/keeper", 320, 560, 170}, {"emoji/sparkles", 450, 450, 70}}, {}, {}, T::Opening13},
};

// ---- The help pages: what the numbers mean and what the buttons do. ----
const std::vector<StoryPanel> kHelp = {
    {"bg/area01",
     {{"emoji/hippo", 190, 380, 190, kMirror}, {"people/family", 470, 390, 150}, {"emoji/coin", 160, 590, 80}},
     {{T::Help1Rate, 110, 160, 420, 80, 54, ui::kWhite, 0, 0x2b4a1cff},
      {T::Help1Sum, 210, 556, 400, 70, 34, ui::kWhite, ui::kAccent}},
     {},
     T::Help1},
    {"bg/area02",
     {{"emoji/peacock", 320, 260, 190}},
     {{T::Help2Title, 190, 90, 260, 56, 32, ui::kWoodDark, ui::kPanel},
      {T::Help2Price, 210, 560, 220, 56, 32, ui::kWoodDark, ui::kPanel}},
     {{T::LevelUpButton, "emoji/person", 170, 420, 300, 100, ui::kAccent, 38}},
     T::Help2},
    {"bg/area03",
     {{"emoji/kangaroo", 540, 490, 130}, {"emoji/star", 110, 490, 80}},
     {{T::Help3Level10, 50, 130, 260, 84, 40, ui::kWoodDark, ui::kPanel},
      {T::Help3Level20, 330, 130, 260, 84, 40, ui::kWoodDark, ui::kPanel},
      {T::Help3Level100, 50, 240, 260, 84, 40, ui::kWoodDark, ui::kPanel},
      {T::Help3Level200, 330, 240, 260, 84, 40, ui::kWoodDark, ui::kPanel}},
     {{T::Help3Button, "emoji/star", 170, 440, 300, 100, ui::kGreenButton, 38}},
     T::Help3},
    {"bg/area06",
     {{"emoji/lock", 320, 200, 140}, {"animals/redpanda", 470, 250, 110}},
     {{"1 / 16", 200, 575, 240, 50, 32, ui::kWhite, 0, kOutlineDark}},
     {{T::Help4Button, "emoji/paw", 145, 360, 350, 110, ui::kAccent, 46},
      {"◀", "", 40, 560, 110, 66, ui::kBlueButton, 36},
      {"▶", "", 490, 560, 110, 66, ui::kBlueButton, 36}},
     T::Help4},
    {"bg/story3",
     {{"emoji/hourglass", 130, 200, 120}, {"emoji/speaker", 110, 590, 70}, {"emoji/question", 370, 590, 70}},
     {{T::Help5Away, 210, 160, 360, 76, 40, ui::kWhite, 0, kOutlineDark},
      {T::Help5Mute, 160, 564, 140, 52, 30, ui::kWhite, 0, kOutlineDark},
      {T::Help5Again, 420, 564, 180, 52, 30, ui::kWhite, 0, kOutlineDark}},
     {{T::Help5Video, "emoji/video", 150, 340, 340, 100, ui::kAccent, 30}},
     T::Help5},
    {"bg/home", {{"emoji/keeper", 320, 540, 180}, {"emoji/heart", 440, 420, 70}}, {}, {}, T::Help6},
};

// ---- The ending: the goal reached, the boss overjoyed, the animals' party, play goes on. ----
const std::vector<StoryPanel> kEnding = {
    {"bg/story4",
     {{"emoji/trophy", 320, 330, 200}, {"emoji/keeper", 140, 620, 130, kMirror}, {"people/family", 500, 620, 130}},
     {{T::Ending1Sign, 50, 460, 540, 90, 58, ui::kAccent, 0, ui::kWhite}},
     {},
     T::Ending1},
    {"bg/story2",
     {{"emoji/boss", 320, 470, 250}, {"emoji/party", 480, 300, 110}, {"emoji/confetti", 160, 300, 110, kMirror}},
     {{T::Ending2Bubble, 200, 130, 240, 70, 40, ui::kAccentDark, ui::kPanel}},
     {},
     T::Ending2},
    {"bg/story4",
     {{"emoji/hippo", 120, 580, 140, kMirror},
      {"animals/lion", 320, 540, 160},
      {"animals/panda", 520, 580, 140},
      {"emoji/elephant", 220, 400, 120, kMirror},
      {"emoji/giraffe", 430, 390, 130},
      {"emoji/party", 540, 250, 90},
      {"emoji/balloon", 100, 250, 90}},
     {},
     {},
     T::Ending3},
    {"bg/home", {{"emoji/confetti", 320, 400, 140}}, {}, {}, T::Ending4},
};

// ---- The game over: time is up, the final count, goodbyes, and a new start. ----
const std::vector<StoryPanel> kGameOver = {
    {"bg/story5",
     {{"emoji/hourglass", 320, 250, 160}, {"emoji/keeper", 530, 580, 140}, {"emoji/cry", 600, 470, 60}},
     {},
     {},
     T::GameOver1},
    {"bg/story3",
     {{"people/family", 150, 570, 130, kMirror}, {"emoji/ticket", 490, 570, 100}},
     {{T::GameOver2Sign, 90, 200, 460, 64, 40, ui::kWhite, 0, kOutlineDark},
      {"", kCountX, kCountY, kCountW, kCountH, kCountSize, ui::kWhite, ui::kWood}},
     {},
     T::GameOver2},
    {"bg/story2", {{"emoji/boss", 320, 480, 240}, {"emoji/cry", 480, 320, 100}}, {}, {}, T::GameOver3},
    {"bg/story3",
     {{"emoji/hippo", 110, 590, 140, kMirror},
      {"emoji/tiger", 240, 520, 130, kMirror},
      {"animals/panda", 400, 520, 130},
      {"emoji/elephant", 530, 590, 140},
      {"emoji/heart", 320, 380, 80}},
     {{T::GameOver4Bubble, 200, 250, 240, 70, 40, ui::kAccentDark, ui::kPanel}},
     {},
     T::GameOver4},
    {"bg/story1",
     {{"emoji/keeper", 320, 578, 200}, {"emoji/sparkles", 470, 500, 80}, {"emoji/hippo", 120, 620, 110, kMirror}},
     {{T::AppTitle, 210, 414, 220, 48, 34, ui::kAccentDark}},
     {},
     T::GameOver5},
    {"bg/story1",
     {{"emoji/keeper", 320, 560, 180}},
     {{T::GameOver6Sign, 170, 200, 300, 90, 52, ui::kWhite, ui::kAccent}},
     {},
     T::GameOver6},
};

// The hint on the last page a player sees: where the next tap leads.
T leavingHint(StoryKind kind) {
  switch (kind) {
    case StoryKind::Opening: return T::HintStartGame;
    case StoryKind::Help: return T::HintBackToZoo;
    case StoryKind::Ending: return T::HintKeepPlaying;
    case StoryKind::GameOver: return T::HintStartAgain;
  }
  // Reached only by a kind that has no case above.
  return kHintNext;
}

// The pages a player looks at: all but the last state, which hands over at once.
int viewablePages(StoryKind kind) { return std::max(1, static_cast<int>(storyPanels(kind).size()) - 1); }

// The box itself stays at the origin and its parts carry the label's position, so a label's x and
// y are stage units like those of the figures. Plate and text are both optional.
std::unique_ptr<DisplayObject> makeLabel(const StoryLabel& l) {
  auto box = std::make_unique<DisplayObject>();
  // 0 stands for no plate, so the words lie straight on the scene.
  if (l.plate != 0) {
    // The corner radius may not pass half the height: a plate 56 high gets 22, while one 40 high
    // would get 20.
    auto plate = ui::makePanel(l.w, l.h, l.plate, std::min(kPlateRadius, l.h / 2));
    plate->x = l.x;
    plate->y = l.y;
    // A small plate (a speech bubble, a sign) casts its shadow straight down and close: the
    // window panels' deep offset leaves it looking detached to one side.
    if (DisplayObject* shadow = plate->numChildren() > 1 ? plate->childAt(0) : nullptr) {
      // The first child is taken for the shadow only if the panel has another child over it; a
      // panel with a single child keeps its place.
      shadow->x = 0;
      shadow->y = kPlateShadowDrop;
    }
    // The plate goes in before the text, so that it lies behind the words.
    box->addChild(std::move(plate));
  }
  // An empty label still gives its plate. The second game over page relies on this: its plate
  // stays blank and the screen lays the final count over it.
  if (!l.text.empty()) {
    // The text keeps 8 units clear on either side, so a day plate 84 wide leaves 68 for its
    // number.
    auto t = ui::makeText({}, l.text.str(), l.x + 8, l.y, l.w - 16, l.h, l.size, l.color);
    if (l.outline != 0) {
      t->outline = l.outline;
      // A text of size 40 gets an outline of 3.6.
      t->outlineWidth = std::max(2.0, l.size * kOutlineShare);
    }
    box->addChild(std::move(t));
  }
  return box;
}

// A real PressButton is used so that the help shows buttons as they look in the game, but no
// action is attached here. An empty icon, as on the two arrows, is passed on as an empty string.
std::unique_ptr<DisplayObject> makeButtonPicture(const StoryButton& b) {
  auto button = std::make_unique<ui::PressButton>(std::string(), b.label.str(), b.w, b.h, b.face, b.textSize,
                                                  std::string(b.icon));
  button->x = b.x;
  button->y = b.y;
  return button;
}

}  // namespace

// The reference is to a table that lasts for the run, so callers may hold on to it. Page n is
// element n - 1.
const std::vector<StoryPanel>& storyPanels(StoryKind kind) {
  switch (kind) {
    case StoryKind::Opening: return kOpening;
    case StoryKind::Help: return kHelp;
    case StoryKind::Ending: return kEnding;
    case StoryKind::GameOver: return kGameOver;
  }
  // An unlisted kind falls back to a table that has rows, so indexing and counting still work.
  return kOpening;
}

std::string storyPageText(StoryKind kind, int page) {
  const int pages = viewablePages(kind);
  // The last row is not counted, because that state hands over at once. The opening has 13 rows
  // and so 12 pages; state 13 is held at "12 / 12".
  return std::to_string(std::clamp(page, 1, pages)) + " / " + std::to_string(pages);
}

std::string storyHintText(StoryKind kind, int page) {
  // With 5 viewable help pages, page 4 shows the plain hint, while pages 5 and 6 say where the
  // next tap leads.
  return tx(page >= viewablePages(kind) ? leavingHint(kind) : kHintNext);
}

std::unique_ptr<DisplayObject> buildStoryPanel(StoryKind kind, int page) {
  const auto& panels = storyPanels(kind);
  // Pages count from 1 and the vector from 0. A page outside the table is held at the nearest row,
  // so page 0 shows the first. The table must not be empty, or the bounds of the clamp would be
  // the wrong way round.
  const StoryPanel& p = panels[static_cast<size_t>(std::clamp(page, 1, static_cast<int>(panels.size())) - 1)];

  // The name takes the page as it was given, not the clamped one, because HelpScreen looks the
  // panel up by its state number.
  auto root = std::make_unique<DisplayObject>("panel" + std::to_string(page));
  // The first child is drawn lowest, so the backdrop has to go in before everything else.
  root->addChild(std::make_unique<Bitmap>(std::string(p.backdrop), Stage::kWidth, Stage::kHeight, 0, 0, "backdrop"));

  auto scene = std::make_unique<DisplayObject>("scene");
  for (const StoryFigure& f : p.figures) {
    auto pic = ui::makePicture(std::string(f.picture), f.x, f.y, f.size, f.size);
    // The figure is flipped about its own origin and its x stays as in the table.
    if (f.mirror) pic->scaleX = -1;
    scene->addChild(std::move(pic));
  }
  // Labels go in after the figures and buttons after the labels, so a sign or speech bubble covers
  // a figure it overlaps.
  for (const StoryLabel& l : p.labels) scene->addChild(makeLabel(l));
  for (const StoryButton& b : p.buttons) scene->addChild(makeButtonPicture(b));
  root->addChild(std::move(scene));

  auto card = ui::makePanel(kCaptionPanelW, kCaptionPanelH);
  card->x = kCaptionPanelX;
  card->y = kCaptionPanelY;
  // The card follows the scene, so a figure that reached below 686 would pass behind it and leave
  // the caption readable.
  root->addChild(std::move(card));
  root->addChild(
      ui::makeText("caption", p.caption.str(), kCaptionX, kCaptionY, kCaptionW, kCaptionH, kCaptionSize, ui::kInk));
  // Takes the left end of the footer, from 44 to 244.
  root->addChild(ui::makeText("pageNo", storyPageText(kind, page), kCaptionX, kFooterY, kPageNoW, kFooterH, kFooterSize,
                              kFooterInk, Align::Left));
  // The box is set back from the caption's right edge: 44 + 552 - 300 = 296, so the hint ends at
  // 596, in line with the caption above.
  root->addChild(ui::makeText("hint", storyHintText(kind, page), kCaptionX + kCaptionW - kHintW, kFooterY, kHintW,
                              kFooterH, kFooterSize, ui::kAccentDark, Align::Right));
  return root;
}

// Made apart from the page because its number comes from the save. GameOverScreen keeps it hidden,
// fills it in on its count panel and lifts it over the plate there.
std::unique_ptr<Text> makeFinalCountText() {
  // It shares the constants of the blank plate and keeps 12 units clear on each side, so moving
  // the plate moves the count too. The "0" is a starting text that the screen replaces.
  auto t = ui::makeText("gestText", txf(T::FinalCount, "0"), kCountX + 12, kCountY, kCountW - 24, kCountH, kCountSize,
                        ui::kWhite);
  t->outline = ui::kWoodDark;
  // A fixed width, thinner than the share used for labels, which would give almost 7 at size 76.
  t->outlineWidth = 4;
  return t;
}

}  // namespace zoo
