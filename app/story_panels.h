// The looks of the four story screens: one full-screen illustrated panel per state, kept here
// apart from the tap-through rules so the pictures and captions can change without touching
// the screens. Every panel is a backdrop, a little scene of emoji characters, signs and
// button pictures, and a caption on a white panel at the bottom with the page number and a
// tap hint.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display.h"
#include "kit/texts.h"

namespace zoo {

// A character or prop of the scene: picture centred at (x, y), size x size; mirror turns it
// to face right (the artwork faces left).
struct StoryFigure {
  std::string_view picture;
  double x, y, size;
  bool mirror = false;
};

// A text of the scene (a sign, a number, a speech bubble): a box of w x h at (x, y), top-left,
// on a rounded plate of colour plate (0: none) and with an outline of colour outline (0: none).
struct StoryLabel {
  Words text;
  double x, y, w, h, size;
  Color color;
  Color plate = 0;
  Color outline = 0;
};

// A picture of one of the game's own buttons (the real button look), top-left at (x, y).
struct StoryButton {
  Words label;
  std::string_view icon;  // emoji picture left of the label, or empty
  double x, y, w, h;
  Color face;
  double textSize = 34;
};

struct StoryPanel {
  std::string_view backdrop;  // a 640 x 960 picture: "bg/story1" .. "bg/story6", "bg/home", "bg/areaNN"
  std::vector<StoryFigure> figures;
  std::vector<StoryLabel> labels;
  std::vector<StoryButton> buttons;
  Words caption;  // one to three short lines, split at '\n'
};

enum class StoryKind { Opening, Help, Ending, GameOver };

// The panels of one screen, in state order (one per state).
const std::vector<StoryPanel>& storyPanels(StoryKind kind);

// Builds panel `page` (counted from 1) of a screen as the full-screen picture "panel<page>".
std::unique_ptr<DisplayObject> buildStoryPanel(StoryKind kind, int page);

// The page indicator of a panel ("3 / 12"): the pages a player can look at, which are every
// state but the last one (the screen moves on the moment it enters that).
std::string storyPageText(StoryKind kind, int page);

// The tap hint of a panel: "点击继续", and on the last page a player sees, where the next tap
// leads.
std::string storyHintText(StoryKind kind, int page);

// The large read-out of the final visitor count on the game-over screen's second panel.
std::unique_ptr<Text> makeFinalCountText();

}  // namespace zoo
