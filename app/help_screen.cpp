/*
 * Puts a language button on each help page and, when a release lands on it, switches the language
 * and refills the page on show. The choice goes to the root first, then to the save, then into the
 * rebuilt page.
 */
#include "app/help_screen.h"

#include "app/app_root.h"
#include "kit/texts.h"
#include "kit/ui.h"
#include "save/save_keys.h"

namespace zoo {

namespace {
// The language button: top right, clear of the pages' own signs.
constexpr double kButtonX = 478, kButtonY = 22, kButtonW = 140, kButtonH = 54, kButtonText = 26;

// Has to match the name buildStoryPanel gives a page.
std::string panelName(int state) { return "panel" + std::to_string(state); }
}  // namespace

HelpScreen::HelpScreen(Runtime& rt, AppRoot& root) : StoryScreen(rt, root, "help", StoryKind::Help, "game") {}

void HelpScreen::onPanel(int state) { addLanguageButton(state); }

void HelpScreen::addLanguageButton(int state) {
  DisplayObject* panel = child(panelName(state));
  // A page that already has its button is left as it is.
  if (!panel || panel->child(kLanguageButton)) return;
  auto b = std::make_unique<ui::PressButton>(kLanguageButton, tx(T::LanguageButton), kButtonW, kButtonH,
                                             ui::kBlueButton, kButtonText);
  b->x = kButtonX;
  b->y = kButtonY;
  panel->addChild(std::move(b));
}

DisplayObject* HelpScreen::languageButton() const {
  const DisplayObject* panel = child(panelName(currentState()));
  return panel ? panel->child(kLanguageButton) : nullptr;
}

bool HelpScreen::takesRelease() {
  const DisplayObject* button = languageButton();
  if (!button) return false;
  // The release may land on a part of the button, such as its text, so the search climbs through
  // the parents.
  for (const DisplayObject* o = rt_.stage.releaseTarget(); o; o = o->parent()) {
    if (o == button) {
      switchLanguage();
      return true;
    }
  }
  return false;
}

void HelpScreen::switchLanguage() {
  const Lang next = currentLanguage() == Lang::Zh ? Lang::En : Lang::Zh;
  // This must precede the rebuild, which takes its words from the current language.
  if (parentObject) parentObject->useLanguage(next);
  so.writeInt(kLanguageKey, next == Lang::En ? kLanguageEn : kLanguageZh);
  so.flush();
  // The page again, in the new words: the same panel object, its contents made anew.
  const int state = currentState();
  DisplayObject* panel = child(panelName(state));
  if (!panel) return;
  while (panel->numChildren() > 0) panel->removeChild(*panel->childAt(panel->numChildren() - 1));
  std::unique_ptr<DisplayObject> fresh = buildStoryPanel(StoryKind::Help, state);
  while (fresh->numChildren() > 0) panel->addChild(fresh->releaseChild(*fresh->childAt(0)));
  // Emptying the panel removed the button too.
  addLanguageButton(state);
}

}  // namespace zoo
