#include "game/key_controls.h"

#include <initializer_list>
#include <string_view>

#include "app/app_root.h"
#include "app/help_screen.h"
#include "areas/area_page.h"
#include "areas/level_up_window.h"
#include "areas/purchase_window.h"
#include "areas/tier_window.h"
#include "game/game_screen.h"
#include "game/home_page.h"
#include "game/mute_toggle.h"
#include "game/nav_bar.h"
#include "game/video_button.h"
#include "kit/ui.h"

namespace zoo {

namespace {

constexpr const char* kKeyHandler = "keyControls";
constexpr const char* kFrameHandler = "keyControlsPanel";

// The buttons of the platform's panels, by their instance names: the leave-the-game question
// has okBtn and cancelBtn, the video its closeBtn.
constexpr std::string_view kConfirm[] = {"okBtn", "closeBtn"};
constexpr std::string_view kCancel[] = {"cancelBtn", "closeBtn"};

// The first visible object named `name` in the tree below node (node included).
DisplayObject* findVisible(DisplayObject& node, std::string_view name) {
  if (!node.visible) return nullptr;
  if (node.name == name) return &node;
  for (const auto& c : node.children())
    if (DisplayObject* hit = findVisible(*c, name)) return hit;
  return nullptr;
}

// The window of the area that is open (at most one is), or nullptr.
PurchaseWindow* openWindow(AreaPage* area) {
  if (!area) return nullptr;
  for (PurchaseWindow* w : {static_cast<PurchaseWindow*>(area->winLev), static_cast<PurchaseWindow*>(area->winBer)})
    if (w && w->flag) return w;
  return nullptr;
}

}  // namespace

KeyControls::KeyControls(Runtime& rt, AppRoot& root) : rt_(rt), root_(root) {
  // A key that pressed a button is the game's: the platform does nothing more with it.
  rt_.stage.keyDown.attach(*this, kKeyHandler, [this](KeyEvent& ev) {
    if (handle(ev.key)) ev.defaultPrevented = true;
  });
  // Frames run after the frame's input, so at a key this tells whether a panel was up before it.
  rt_.stage.enterFrame.attach(*this, kFrameHandler, [this] { panelUp_ = rt_.stage.modal; });
}

KeyControls::~KeyControls() {
  rt_.stage.keyDown.detach(*this, kKeyHandler);
  rt_.stage.enterFrame.detach(*this, kFrameHandler);
}

bool KeyControls::tap(DisplayObject* button) { return button && button->onScreen() && rt_.stage.tapObject(*button); }

bool KeyControls::handle(Key key) {
  if (rt_.stage.modal) return handlePanel(key);
  if (auto* game = dynamic_cast<GameScreen*>(root_.screen())) return handleGame(*game, key);
  // The help screen's language button.
  if (key == Key::L) {
    auto* help = dynamic_cast<HelpScreen*>(root_.screen());
    return help && tap(help->languageButton());
  }
  // A story screen turns its page at any release.
  if (key == Key::Enter || key == Key::Space) {
    rt_.stage.mouseUp.emit();
    return true;
  }
  return false;
}

bool KeyControls::handlePanel(Key key) {
  const std::string_view* names = nullptr;
  if (key == Key::Enter || key == Key::Space) names = kConfirm;
  // The back key that brought the question up must not also answer it.
  else if (key == Key::Backspace || key == Key::X || (key == Key::Back && panelUp_)) names = kCancel;
  if (!names) return false;
  // The topmost panel that has such a button answers.
  DisplayObject& overlay = rt_.stage.overlay();
  for (int i = overlay.numChildren() - 1; i >= 0; --i) {
    DisplayObject& panel = *overlay.childAt(i);
    for (int n = 0; n < 2; ++n)
      if (DisplayObject* button = findVisible(panel, names[n])) return tap(button);
  }
  return false;
}

bool KeyControls::handleGame(GameScreen& game, Key key) {
  if (!game.level1 || !game.st) return false;  // not started yet
  AreaPage* area = game.p >= 2 ? game.areaPage(game.p - 1) : nullptr;
  switch (key) {
    case Key::Up:
    case Key::U: return area && tap(area->levupBtn);
    case Key::Down:
    case Key::T: return area && (tap(area->berupBtn) || tap(area->tuikaBtn));
    case Key::Enter:
    case Key::Space: {
      PurchaseWindow* w = openWindow(area);
      return w && tap(w->bayBtn);
    }
    case Key::Backspace:
    case Key::X: {
      PurchaseWindow* w = openWindow(area);
      return w && tap(w->cmwind_btn);
    }
    case Key::V: return tap(game.st->homeBtn);
    case Key::H:
    case Key::F1: return tap(game.level1->help_btn);
    case Key::M: return tap(game.level1->myuBtn);
    default: return false;
  }
}

}  // namespace zoo
