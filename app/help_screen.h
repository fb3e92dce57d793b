// HelpScreen: the screen of the app root's "help" state, opened by the home page's help
// button. Its pages teach the game; tapped through, the root goes back to "game", where a new
// game screen starts from the save. A small button at the top of every page switches the
// game's language; the choice is kept in the record.
#pragma once

#include "app/story_screen.h"

namespace zoo {

class HelpScreen : public StoryScreen {
 public:
  static constexpr const char* kLanguageButton = "langBtn";

  HelpScreen(Runtime& rt, AppRoot& root);

  // The language button of the page on show (nullptr before the first page).
  DisplayObject* languageButton() const;
  // Switches Chinese <-> English, keeps the choice and shows the page again in the new language.
  void switchLanguage();

 protected:
  void onPanel(int state) override;
  bool takesRelease() override;

 private:
  void addLanguageButton(int state);
};

}  // namespace zoo
