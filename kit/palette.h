// The game's one palette (0xRRGGBBAA): the screens, the windows and the simulated outside
// services' panels all take their colours from here, so they sit well beside each other.
#pragma once

#include "engine/draw_kit.h"

namespace zoo::palette {

inline constexpr Color kSky = 0x8fd3f4ff;
inline constexpr Color kSkyLight = 0xd8f1fcff;
inline constexpr Color kGrass = 0x7cc65aff;
inline constexpr Color kGrassDark = 0x5aa63fff;
inline constexpr Color kSand = 0xf3d9a4ff;
inline constexpr Color kCream = 0xfffbeeff;
inline constexpr Color kWood = 0x9b6a3cff;
inline constexpr Color kWoodDark = 0x6e4523ff;
inline constexpr Color kPanel = 0xffffffff;
inline constexpr Color kPanelEdge = 0xe8d2b0ff;
inline constexpr Color kShadow = 0x00000040;
inline constexpr Color kAccent = 0xff8a1fff;
inline constexpr Color kAccentDark = 0xd9680bff;
inline constexpr Color kGreenButton = 0x3fae55ff;
inline constexpr Color kBlueButton = 0x3f8fdcff;
inline constexpr Color kBlueButtonDark = 0x2f6fb0ff;
inline constexpr Color kDisabled = 0xb5b5b5ff;
inline constexpr Color kInk = 0x3a2a1aff;
inline constexpr Color kWhite = 0xffffffff;
// The veil behind the game's own windows, and the darker one behind the services' overlays.
inline constexpr Color kDim = 0x00000070;
inline constexpr Color kOverlayDim = 0x00000088;
inline constexpr Color kSmoke = 0x00000080;
inline constexpr Color kOutline = 0x00000055;

}  // namespace zoo::palette
