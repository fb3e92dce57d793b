// The game's words, one table per language: Chinese (the game's own, and the default) and
// English. Every text a player reads goes through tx(); the texts with a number in them are
// templates where "{}" stands for each number in turn (txf). The current language is one
// choice for the whole game, made by the app root at start-up and by the help screen's
// language button.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zoo {

enum class Lang { Zh, En };

// Every text of the tables. Keep the groups in the order the screens come in.
enum class T : int {
  // The title and the boot screen.
  AppTitle,
  BootSubtitle,
  // The home page: the gate's signs and the read-outs.
  GateSign,
  GateSignBig,
  VisitorsSoFar,  // {} visitors so far
  VisitorsToGo,   // {} visitors still to come
  DaysLeft,       // {} days to the deadline
  GoalReached,
  MissionDone,
  VisitorsPerSecond,  // {} visitors a second (home page and area pages)
  // The game screen: coins and the two panels above it.
  CoinsInHand,      // {} coins
  WelcomeBackCame,  // {} visitors came while away, {} coins
  WelcomeBackQuiet,
  Tip1,
  Tip2,
  Tip3,
  Tip4,
  VideoReady,
  VideoCountdown,  // video {} (the time left, mm:ss)
  VideoNeedsNetwork,
  // The areas' names.
  Area1,
  Area2,
  Area3,
  Area4,
  Area5,
  Area6,
  Area7,
  Area8,
  Area9,
  Area10,
  Area11,
  Area12,
  Area13,
  Area14,
  Area15,
  // An area page and its windows.
  LevelUpButton,
  TierButton,
  AddAnimalButton,
  AddAnimalHint,
  BuyButton,
  CloseButton,
  NotEnoughCoins,
  CoinPrice,  // {} coins
  LevelUpTitle,
  LevelCaption,  // level {}
  LevelTag,      // level {}, the short form on the level button
  FirstAnimalTitle,
  FirstAnimalEffect,
  TierTitle,          // tier {}
  UnlockAtLevel,      // unlocked at level {}
  UnlockAtLevelLast,  // the same, in the last area's wording
  TierMax,
  TierMaxLast,
  TierEffect2,
  TierEffect10,
  TierEffect20,
  TierEffect100,
  TierUpBanner,
  NewAnimalBanner,
  // The story screens: tap hints and the final count.
  HintNext,
  HintStartGame,
  HintBackToZoo,
  HintKeepPlaying,
  HintStartAgain,
  FinalCount,  // {} visitors
  LanguageButton,
  // The opening.
  Opening1,
  Opening2,
  Opening3,
  Opening4,
  Opening4Bubble,
  Opening5,
  Opening5Goal,
  Opening6,
  Opening6Bubble,
  Opening7,
  Opening8,
  Opening9,
  Opening10,
  Opening10Sign,
  Opening11,
  Opening11Sign,
  Opening12,
  Opening13,
  // The help pages.
  Help1,
  Help1Rate,
  Help1Sum,
  Help2,
  Help2Title,
  Help2Price,
  Help3,
  Help3Level10,
  Help3Level20,
  Help3Level100,
  Help3Level200,
  Help3Button,
  Help4,
  Help4Button,
  Help5,
  Help5Away,
  Help5Mute,
  Help5Again,
  Help5Video,
  Help6,
  // The ending.
  Ending1,
  Ending1Sign,
  Ending2,
  Ending2Bubble,
  Ending3,
  Ending4,
  // The game over.
  GameOver1,
  GameOver2,
  GameOver2Sign,
  GameOver3,
  GameOver4,
  GameOver4Bubble,
  GameOver5,
  GameOver6,
  GameOver6Sign,
  // The simulated services' overlays.
  ExitQuestion,
  ExitConfirm,
  ExitCancel,
  BannerAd,
  VideoAdCountdown,  // ad {} (seconds left)
  VideoAdCaption,
  // The record: while saves fail, when they work again, and why a game does not start.
  SaveFailingTitle,
  SaveFailingText,
  SaveBackText,
  AlreadyRunning,
  RecordUnreadable,
  ProblemOk,
  kCount
};

inline constexpr int kTextCount = static_cast<int>(T::kCount);

struct TextEntry {
  T key;
  const char* text;
};

// The tables as written (texts_zh.cpp, texts_en.cpp): each key once, in any order.
std::span<const TextEntry> textTable(Lang lang);

// The text of a key in the current language, or in the one asked for. A key a table lacks
// reads as the Chinese text.
const char* tx(T key);
const char* tx(T key, Lang lang);
// A template with each "{}" replaced by the next of args (the rest stays "{}" if too few).
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string txf(T key, std::initializer_list<std::string_view> args);
inline std::string txf(T key, std::string_view arg) { return txf(key, {arg}); }

Lang currentLanguage();
void setLanguage(Lang lang);

// "zh" / "en", as the command line and the record's tests name them.
const char* languageCode(Lang lang);
// A language name as a platform gives it: a command-line code ("en", "zh"), a locale name
// ("en_US.UTF-8", "zh_CN") or a browser tag ("en-GB", "zh-Hans-CN"). English for English,
// Chinese for Chinese; false for anything else (the caller keeps its default).
bool parseLanguage(std::string_view name, Lang& out);

// A text of a screen's table: a key of the language tables, or words that read the same in
// every language (digits, arrows, page numbers).
class Words {
 public:
  constexpr Words(T key) : key_(key), keyed_(true) {}  // NOLINT: a key reads as its words
  constexpr Words(const char* same) : same_(same) {}   // NOLINT: so do plain words
  std::string str() const { return keyed_ ? tx(key_) : std::string(same_); }
  bool empty() const { return !keyed_ && same_.empty(); }

 private:
  T key_ = T::AppTitle;
  std::string_view same_;
  bool keyed_ = false;
};

}  // namespace zoo
