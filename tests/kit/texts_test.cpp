// The two language tables: complete, each key once, the same numbers in the same places, and
// the little parts the choosing of a language rests on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/texts.h"

namespace zoo {
namespace {

int placeholders(std::string_view s) {
  int n = 0;
  for (size_t i = s.find("{}"); i != std::string_view::npos; i = s.find("{}", i + 2)) ++n;
  return n;
}

TEST(TextTables, EachLanguageHasEveryKeyOnceAndNothingEmpty) {
  for (Lang lang : {Lang::Zh, Lang::En}) {
    SCOPED_TRACE(languageCode(lang));
    std::vector<int> seen(static_cast<size_t>(kTextCount), 0);
    for (const TextEntry& e : textTable(lang)) {
      const int k = static_cast<int>(e.key);
      ASSERT_TRUE(k >= 0 && k < kTextCount);
      ++seen[static_cast<size_t>(k)];
      ASSERT_NE(e.text, nullptr);
      EXPECT_STRNE(e.text, "") << "key " << k;
    }
    for (int k = 0; k < kTextCount; ++k) EXPECT_EQ(seen[static_cast<size_t>(k)], 1) << "key " << k;
  }
}

TEST(TextTables, BothLanguagesTakeTheSameNumbersAndLineCounts) {
  for (int k = 0; k < kTextCount; ++k) {
    const std::string zh = tx(static_cast<T>(k), Lang::Zh), en = tx(static_cast<T>(k), Lang::En);
    SCOPED_TRACE(zh + " / " + en);
    EXPECT_EQ(placeholders(zh), placeholders(en));
    // Story captions stay within three lines; no English text needs more lines than the box had room for.
    EXPECT_LE(std::count(en.begin(), en.end(), '\n'), 2);
    EXPECT_NE(zh, en) << "an untranslated text";
  }
}

TEST(TextTables, TheCurrentLanguageChoosesTheTable) {
  setLanguage(Lang::En);
  EXPECT_STREQ(tx(T::BuyButton), "Buy");
  EXPECT_EQ(txf(T::VisitorsSoFar, "1,234"), "Visitors: 1,234");
  EXPECT_EQ(txf(T::CoinsInHand, "3,000"), "Coins 3,000");
  setLanguage(Lang::Zh);
  EXPECT_STREQ(tx(T::BuyButton), "购买");
  EXPECT_EQ(txf(T::VisitorsSoFar, "1,234"), "到场者1,234人");
  EXPECT_EQ(txf(T::WelcomeBackCame, {"2", "100"}), "欢迎回来！离开期间来了2人\n获得100金币");
  EXPECT_EQ(Words(T::Help5Mute).str(), "静音");
  EXPECT_EQ(Words("1 / 16").str(), "1 / 16");
  EXPECT_TRUE(Words("").empty());
  EXPECT_FALSE(Words(T::Help5Mute).empty());
}

TEST(TextTables, FillInPutsEachNumberInItsPlace) {
  struct Case {
    const char* pattern;
    std::vector<std::string_view> args;
    const char* want;
  };
  const Case cases[] = {
      {"{} coins", {"5"}, "5 coins"},
      {"+{} visitors, +{} coins", {"1", "50"}, "+1 visitors, +50 coins"},
      {"no number", {"7"}, "no number"},
      {"{} and {}", {"1"}, "1 and {}"},
      {"{", {"1"}, "{"},
      {"", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string out = c.pattern;
    for (auto a : c.args) out = fillIn(out, {a});  // one at a time: each takes the first "{}" left
    EXPECT_EQ(out, c.want);
  }
  EXPECT_EQ(fillIn("+{} visitors, +{} coins", {"1", "50"}), "+1 visitors, +50 coins");
}

TEST(TextTables, LanguageNamesFromEveryPlatform) {
  struct Case {
    const char* name;
    bool known;
    Lang lang;
  };
  const Case cases[] = {
      {"en", true, Lang::En},           {"zh", true, Lang::Zh},       {"en_US.UTF-8", true, Lang::En},
      {"en_GB", true, Lang::En},        {"EN-gb", true, Lang::En},    {"zh_CN.UTF-8", true, Lang::Zh},
      {"zh-Hans-CN", true, Lang::Zh},   {"zh_TW", true, Lang::Zh},    {"en@quot", true, Lang::En},
      {"fr_FR.UTF-8", false, Lang::Zh}, {"C.UTF-8", false, Lang::Zh}, {"", false, Lang::Zh},
      {"eng", false, Lang::Zh},         {"zhx", false, Lang::Zh},     {"e", false, Lang::Zh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lang got = Lang::Zh;
    EXPECT_EQ(parseLanguage(c.name, got), c.known);
    if (c.known) {
      EXPECT_EQ(got, c.lang);
    }
  }
  EXPECT_STREQ(languageCode(Lang::En), "en");
  EXPECT_STREQ(languageCode(Lang::Zh), "zh");
}

// Chinese words written straight into a screen would stay Chinese in English: every text of the
// game's folders comes from the tables (kit/texts_zh.cpp, kit/texts_en.cpp), so no string literal
// elsewhere holds a Chinese character.
TEST(TextTables, NoScreenWritesChineseOfItsOwn) {
  namespace fs = std::filesystem;
  const fs::path root = ZOO_SOURCE_DIR;
  std::string found;
  for (const char* dir : {"app", "game", "areas", "animals", "services", "desktop", "kit"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const auto ext = entry.path().extension();
      const std::string name = entry.path().filename().string();
      if ((ext != ".cpp" && ext != ".h") || name == "texts_zh.cpp" || name == "texts_en.cpp") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string src = text.str();
      // Walk the source: skip comments and character literals, and look inside string literals
      // for the lead bytes of Chinese characters and their punctuation (0xE3..0xE9 in UTF-8).
      int line = 1;
      for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] == '\n') ++line;
        if (src.compare(i, 2, "//") == 0) {
          i = src.find('\n', i) - 1;
        } else if (src.compare(i, 2, "/*") == 0) {
          const size_t end = src.find("*/", i);
          line += static_cast<int>(
              std::count(src.begin() + static_cast<long>(i), src.begin() + static_cast<long>(end), '\n'));
          i = end + 1;
        } else if (src[i] == '\'' && i + 2 < src.size()) {
          i += src[i + 1] == '\\' ? 3 : 2;
        } else if (src[i] == '"') {
          size_t j = i + 1;
          bool chinese = false;
          for (; j < src.size() && src[j] != '"'; ++j) {
            if (src[j] == '\\') ++j;
            const auto b = static_cast<unsigned char>(src[j]);
            if (b >= 0xE3 && b <= 0xE9) chinese = true;
          }
          if (chinese)
            found += "\n  " + entry.path().lexically_relative(root).string() + ":" + std::to_string(line) + ": " +
                     src.substr(i, j - i + 1);
          i = j;
        }
      }
    }
  }
  EXPECT_TRUE(found.empty()) << "Chinese outside the tables (add a key to kit/texts.h):" << found;
}

// The launcher and the store listing name the game as the game names itself, in both languages.
TEST(TextTables, TheLauncherAndTheMetainfoUseTheGamesTitles) {
  auto read = [](const char* file) {
    std::ifstream in(std::filesystem::path(ZOO_SOURCE_DIR) / "packaging" / file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::string en = tx(T::AppTitle, Lang::En), zh = tx(T::AppTitle, Lang::Zh);
  const std::string launcher = read("zoo.sevenday.SevenDayZoo.desktop");
  EXPECT_NE(launcher.find("\nName=" + en + "\n"), std::string::npos);
  EXPECT_NE(launcher.find("\nName[zh_CN]=" + zh + "\n"), std::string::npos);
  const std::string meta = read("zoo.sevenday.SevenDayZoo.metainfo.xml");
  EXPECT_NE(meta.find("<name>" + en + "</name>"), std::string::npos);
  EXPECT_NE(meta.find("<name xml:lang=\"zh-CN\">" + zh + "</name>"), std::string::npos);
  EXPECT_NE(meta.find("<lang>en</lang>"), std::string::npos);
}

}  // namespace
}  // namespace zoo
