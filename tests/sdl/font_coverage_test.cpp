// Every character the game writes in its texts must be in the bundled font subset; a missing
// one shows as an empty box. The subset is cut by tools/assets/make_font_subset.sh.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "kit/texts.h"

namespace {

namespace fs = std::filesystem;

// Code points of a UTF-8 text (invalid bytes are skipped).
std::set<char32_t> codePoints(const std::string& s) {
  std::set<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xE4 >> 4 is 14, so three bytes. A continuation
    // byte or any other value gives 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text is skipped a byte at a time too, so the loop
    // always moves on.
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload and each later byte adds six bits. For E4 B8 AD: 0xE4
    // & 0x0f is 4, then 0x138, then 0x4E2D.
    char32_t cp = len == 1 ? c : c & (0xff >> (len + 1));
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
    out.insert(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

// Pictographs are drawn from the emoji sprites, never from the font.
bool drawnAsPicture(char32_t cp) { return cp >= 0x1F000 || (cp >= 0x2600 && cp <= 0x27BF) || cp == 0xFE0F; }

TEST(FontSubset, CoversEveryCharacterOfTheGamesTexts) {
  ASSERT_EQ(TTF_Init(), 0);
  const fs::path root = ZOO_SOURCE_DIR;
  TTF_Font* font = TTF_OpenFont((root / "assets/fonts/zoo-sans.otf").c_str(), 24);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  std::set<char32_t> used;
  for (const char* dir : {"app", "game", "kit", "balance", "areas", "animals", "services", "desktop"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      // The whole source is scanned, comments included, so a character used only in a comment must
      // be in the font as well. ASCII is left out here, since code is full of it; the language
      // tables below check it.
      for (char32_t cp : codePoints(text.str()))
        if (cp >= 0x80 && !drawnAsPicture(cp)) used.insert(cp);
    }
  }
  std::string missing;
  for (char32_t cp : used) {
    if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) missing += "U+" + std::to_string(cp) + " ";
  }
  EXPECT_TRUE(missing.empty()) << "not in the font (run tools/assets/make_font_subset.sh): " << missing;
  // Guards against passing because the scan found next to nothing, for instance after a change in
  // how texts are written.
  EXPECT_GT(used.size(), 100u);
  TTF_CloseFont(font);
  TTF_Quit();
}

TEST(FontSubset, CoversEveryCharacterOfBothLanguageTables) {
  ASSERT_EQ(TTF_Init(), 0);
  TTF_Font* font = TTF_OpenFont((fs::path(ZOO_SOURCE_DIR) / "assets/fonts/zoo-sans.otf").c_str(), 24);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  for (zoo::Lang lang : {zoo::Lang::Zh, zoo::Lang::En}) {
    // A set for each language, so a failure names the table it comes from and the size check below
    // holds for both.
    std::set<char32_t> used;
    for (const zoo::TextEntry& e : zoo::textTable(lang))
      for (char32_t cp : codePoints(e.text))
        if (cp >= 0x20 && !drawnAsPicture(cp)) used.insert(cp);  // Latin letters and digits too
    std::string missing;
    for (char32_t cp : used)
      if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) missing += "U+" + std::to_string(cp) + " ";
    EXPECT_TRUE(missing.empty()) << zoo::languageCode(lang)
                                 << ": not in the font (run tools/assets/make_font_subset.sh): " << missing;
    EXPECT_GT(used.size(), 40u);
  }
  // The font is closed while the library is still initialized; TTF_Quit comes last.
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
