// The desktop's system language, read from the environment as gettext reads it: LANGUAGE's
// first choice, else the first of LC_ALL, LC_MESSAGES and LANG that is set; the C locale names
// no language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/sdl_main.h"

namespace zoo {
namespace {

constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the four variables for one case and puts the old values back afterwards.
class Environment {
 public:
  Environment() {
    for (int i = 0; i < 4; ++i)
      if (const char* v = std::getenv(kVars[i])) saved_[i] = v;
  }
  ~Environment() {
    for (int i = 0; i < 4; ++i) set(kVars[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  static void set(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::optional<std::string> saved_[4];
};

TEST(SystemLanguage, TheEnvironmentAsGettextReadsIt) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* want;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, ""},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en_US.UTF-8"},
      {nullptr, nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh_CN.UTF-8"},
      {nullptr, "en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", "en_GB.UTF-8"},
      {"en_GB:en", "zh_CN.UTF-8", nullptr, nullptr, "en_GB"},
      {"", nullptr, nullptr, "zh_TW.UTF-8", "zh_TW.UTF-8"},
      {nullptr, nullptr, nullptr, "C", ""},
      {nullptr, "POSIX", nullptr, "en_US.UTF-8", ""},
      {nullptr, nullptr, "", "fr_FR.UTF-8", "fr_FR.UTF-8"},
  };
  Environment keep;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language ? c.language : "-") + " " + (c.lcAll ? c.lcAll : "-") + " " +
                 (c.lcMessages ? c.lcMessages : "-") + " " + (c.lang ? c.lang : "-"));
    Environment::set("LANGUAGE", c.language);
    Environment::set("LC_ALL", c.lcAll);
    Environment::set("LC_MESSAGES", c.lcMessages);
    Environment::set("LANG", c.lang);
    EXPECT_EQ(systemMessagesLanguage(), c.want);
  }
}

}  // namespace
}  // namespace zoo
