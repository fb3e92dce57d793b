/*
 * Turns each language's entry list once into an array indexed by key; tx() reads the array of the
 * chosen language and falls back to the Chinese one. The current language is one static value that
 * setLanguage() writes and that tx(key) and txf() read on each call, so a text fetched earlier
 * does not change with it. parseLanguage() only translates a name and leaves that value alone.
 */
#include "kit/texts.h"

#include <array>
#include <cctype>

namespace zoo {

std::span<const TextEntry> zhTexts();
std::span<const TextEntry> enTexts();

namespace {

using Column = std::array<const char*, kTextCount>;

// Slots that no entry names stay null, which is how tx() notices a missing text. If a key comes
// twice, the later entry wins.
Column column(std::span<const TextEntry> entries) {
  Column c{};
  for (const TextEntry& e : entries) {
    const int k = static_cast<int>(e.key);
    if (k >= 0 && k < kTextCount) c[static_cast<size_t>(k)] = e.text;
  }
  return c;
}

const Column& zhColumn() {
  static const Column c = column(zhTexts());
  return c;
}

const Column& enColumn() {
  static const Column c = column(enTexts());
  return c;
}

Lang& current() {
  static Lang lang = Lang::Zh;
  return lang;
}

// head must be in lower case, since only s is lowered: "EN_us" matches "en", while "english" fails
// because a "g" follows the two letters.
bool startsWith(std::string_view s, std::string_view head) {
  if (s.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != head[i]) return false;
  // The language part ends there: "en", "en_US", "en-GB", "en.UTF-8", "en@euro".
  return s.size() == head.size() || s[head.size()] == '_' || s[head.size()] == '-' || s[head.size()] == '.' ||
         s[head.size()] == '@';
}

}  // namespace

std::span<const TextEntry> textTable(Lang lang) { return lang == Lang::En ? enTexts() : zhTexts(); }

const char* tx(T key, Lang lang) {
  const int k = static_cast<int>(key);
  if (k < 0 || k >= kTextCount) return "";
  const size_t i = static_cast<size_t>(k);
  const char* s = lang == Lang::En ? enColumn()[i] : nullptr;
  if (!s) s = zhColumn()[i];
  return s ? s : "";
}

const char* tx(T key) { return tx(key, current()); }

// Inserted words are not searched again, so a "{}" inside an argument stays as it is. "{} / {}"
// with the one argument "3" gives "3 / {}".
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  auto next = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next != args.end()) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string txf(T key, std::initializer_list<std::string_view> args) { return fillIn(tx(key), args); }

Lang currentLanguage() { return current(); }
void setLanguage(Lang lang) { current() = lang; }

const char* languageCode(Lang lang) { return lang == Lang::En ? "en" : "zh"; }

bool parseLanguage(std::string_view name, Lang& out) {
  if (startsWith(name, "en")) {
    out = Lang::En;
    return true;
  }
  if (startsWith(name, "zh")) {
    out = Lang::Zh;
    return true;
  }
  return false;
}

}  // namespace zoo
