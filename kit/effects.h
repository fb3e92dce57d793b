// Short effects that answer the player: coins flying into the coin read-out, a gain that
// floats up and fades, a text that flies into place, and a swell of a button. Each is a
// self-running clip that removes itself when done; none reads or changes anything of the
// game, and none draws on the random source, so play goes on exactly as without them.
//
// Points are in stage coordinates; the effect is drawn on `layer` (any object on the stage).
#pragma once

#include <string>

#include "engine/display.h"

namespace zoo::fx {

// Lengths, in frames.
inline constexpr int kBurstStagger = 1;  // between two coins of a burst
inline constexpr int kBurstFlight = 16;  // one coin, from the source to the target
inline constexpr int kFloatFrames = 40;  // a floating gain
inline constexpr int kFlyFrames = 34;    // a text flying into place
inline constexpr int kPopFrames = 10;    // a swell

// Stage coordinates of a point of `obj`'s own space, and of the centre of its box.
void globalPoint(const DisplayObject& obj, double lx, double ly, double& gx, double& gy);
bool globalCentre(const DisplayObject& obj, double& gx, double& gy);

// `coins` coins burst out of (fromX, fromY) and fly one after another to (toX, toY); when the
// last arrives, `landing` (if given and still on the stage) swells.
void coinBurst(DisplayObject& layer, double fromX, double fromY, double toX, double toY, int coins = 8,
               DisplayObject* landing = nullptr);

// A gain ("+2%") centred at (x, y) that springs up, rises and fades.
void floatText(DisplayObject& layer, std::string text, double x, double y, double size, Color color);

// A text that flies from (fromX, fromY) to (toX, toY), shrinks into it, and makes `landing`
// swell on arrival.
void flyText(DisplayObject& layer, std::string text, double fromX, double fromY, double toX, double toY, double size,
             Color color, DisplayObject* landing = nullptr);

// `target` swells a little about its centre and settles back where it stood. A swell asked
// for while one runs starts it over from the same resting place.
void pop(DisplayObject& target, double amount = 0.14);

// True while `target` is swelling.
bool popping(const DisplayObject& target);

// Effects still running under `layer` (their own clips, not counting swells).
int running(const DisplayObject& layer);

// A steady beat for a sign that calls for attention, from -1 to 1 along a sine that repeats
// exactly every `frames` frames: the sign takes the same handful of sizes over and over, each
// drawn from a texture made once, rather than a new size (and texture) every frame.
double beat(unsigned long long frame, int frames);

}  // namespace zoo::fx
