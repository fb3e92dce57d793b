// The program's command line: the option table's parser (getopt_long), the ranges of its
// numbers, and what the program does with its output and its script.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "build_settings.h"
#include "program/command_args.h"
#include "program/options.h"
#include "program/program.h"

namespace fs = std::filesystem;

namespace zoo {
namespace {

TEST(CommandLine, BadOptionsAndValuesAreRefusedWithAMessageNamingThem) {
  const struct {
    std::vector<std::string> args;
    const char* message;  // a piece of the error
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--scale"}, "--scale needs a value"},
      {{"--scale", "0"}, "above 0 and at most 8"},
      {{"--scale", "x"}, "got 'x'"},
      {{"--fullscreen=1"}, "--fullscreen takes no value"},
      {{"--s"}, "is ambiguous: --scale, --save-dir"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--headless", "--frames", "-1"}, "from 0 to 2147483647"},
      {{"--headless", "--frames", "1.5"}, "got '1.5'"},
      // Once cast to 32 bits these ran 0 and 16 frames.
      {{"--headless", "--frames", "3000000000"}, "from 0 to 2147483647, got '3000000000'"},
      {{"--headless", "--frames", "4294967312"}, "got '4294967312'"},
      // 80,000,000 s are 2.4 billion frames at 30 a second: past what a run counts.
      {{"--headless", "--seconds", "80000000"}, "from 0 to 71582788 at 30 frames a second"},
      {{"--headless", "--fps", "60", "--seconds", "40000000"}, "from 0 to 35791394 at 60 frames a second"},
      {{"--headless", "--seconds", "inf"}, "--seconds"},
      {{"--headless", "--fps", "0"}, "from 1 to 240"},
      {{"--clock-start", "soon"}, "--clock-start"},
      {{"--dump", "x.json"}, "need --headless"},
      {{"--fps", "60"}, "need --headless"},
      {{"--save-dir", ""}, "--save-dir needs a name, got an empty one"},
      {{"--save-dir="}, "--save-dir needs a name"},
      {{"--headless", "--script", ""}, "--script needs a name"},
      {{"--lang", "fr"}, "--lang is en or zh, got 'fr'"},
      {{"--scale", std::string(500, '9')}, "…'"},
  };
  // The message is matched as a fragment, so the wording around it is free. The length limit
  // matters for the 500-digit scale: its value has to be cut, which the row's expected ending of
  // an ellipsis and a closing quote shows.
  for (const auto& c : cases) {
    const ParseResult r = parseOptions(c.args);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << c.args[0] << ": " << r.error;
    EXPECT_LT(r.error.size(), 200u) << r.error;
  }
}

TEST(CommandLine, GoodLinesInTheirLongShortenedAndEqualsForms) {
  // A repeated --save-set adds to the list instead of replacing the earlier one, hence two
  // entries. Without --fps the frame rate falls back to the default from the settings.
  ParseResult ok = parseOptions({"--headless", "--clock-start", "1700000000000", "--frames", "16", "--dump", "d.json",
                                 "--screenshot", "s.png", "--save-set", "ft=true", "--save-set", "coin=1"});
  // Stops the test here on a parse error, since the next line dereferences an optional that would
  // then be empty.
  ASSERT_TRUE(ok.error.empty()) << ok.error;
  EXPECT_EQ(*ok.options.frames, 16);
  EXPECT_EQ(ok.options.saveSet.size(), 2u);
  EXPECT_EQ(ok.options.frameRate(), settings::kFrameRate);

  // Each shortened name must fit just one option. "--save-d" has to reach the "d" because
  // --save-set and --save-list share everything before it.
  ok = parseOptions({"--scale=2", "--full", "--off", "--lang=en", "--save-d", "/tmp/z"});
  ASSERT_TRUE(ok.error.empty()) << ok.error;
  EXPECT_EQ(ok.options.scale, 2);
  EXPECT_TRUE(ok.options.fullscreen);
  EXPECT_TRUE(ok.options.offline);
  EXPECT_EQ(ok.options.lang, "en");
  EXPECT_EQ(ok.options.saveDir, "/tmp/z");

  // The largest accepted run: 35791394 s at 60 frames a second is 2147483640 frames, 7 below
  // INT_MAX. One second more would pass it.
  ok = parseOptions({"--head", "--fps=60", "--seconds", "35791394", "--frames", std::to_string(INT_MAX)});
  ASSERT_TRUE(ok.error.empty()) << ok.error;
  EXPECT_EQ(ok.options.frameRate(), 60);
  EXPECT_EQ(*ok.options.frames, INT_MAX);

  EXPECT_TRUE(parseOptions({"-h"}).options.help);
  // A parse starts afresh each time (getopt keeps its place between calls unless told).
  EXPECT_TRUE(parseOptions({"--version"}).options.version);
  // Parsed right after a line that set the flag, so a version request carried over from the
  // previous call would show here.
  EXPECT_FALSE(parseOptions({}).options.version);
}

TEST(CommandLine, HelpListsEveryOptionOfTheTable) {
  const std::string help = usageText();
  for (const CommandOption& option : optionTable()) {
    // A null value marks an option that takes none, so its form is the bare name. The two spaces
    // searched for after the form make sure the name or value ends there and is not the start of a
    // longer one.
    std::string form = std::string("  --") + option.name + (option.value ? std::string(" ") + option.value : "");
    EXPECT_NE(help.find(form + "  "), std::string::npos) << option.name;
    EXPECT_NE(help.find(option.help), std::string::npos) << option.name;
  }
}

TEST(CommandLine, QuotingCutsLongTextWithoutSplittingACharacter) {
  EXPECT_EQ(quotedPrefix("abc"), "'abc'");
  // The limit is 40 bytes of text: the 41st is replaced by the ellipsis.
  EXPECT_EQ(quotedPrefix(std::string(41, 'x')), "'" + std::string(40, 'x') + "…'");
  // 13 characters of three bytes each: the cut falls inside the 14th and backs off before it.
  std::string chinese;
  // Twenty characters make 60 bytes. Thirteen fill 39, and byte 40 would be only the first of the
  // next character, so it is dropped too.
  for (int i = 0; i < 20; ++i) chinese += "园";
  std::string cut;
  for (int i = 0; i < 13; ++i) cut += "园";
  EXPECT_EQ(quotedPrefix(chinese), "'" + cut + "…'");
  // The length is given because a plain C string would end at the zero byte. The zero byte and the
  // newline each become one question mark, keeping the quoted text on a single line.
  EXPECT_EQ(quotedPrefix(std::string("a\0b\n", 4)), "'a?b?'");
}

TEST(CommandLine, NumbersAreReadWholeAndInRange) {
  const struct {
    const char* text;
    bool ok;
    long long value;
  } wholes[] = {{"0", true, 0},
                {"+7", true, 7},
                {"10", true, 10},
                {"11", false, 0},
                {"-1", false, 0},
                {"1e1", false, 0},
                {"1.0", false, 0},
                {"", false, 0},
                {"+", false, 0},
                {"+-1", false, 0},
                {"99999999999999999999", false, 0}};
  for (const auto& c : wholes) {
    // Preset to a value outside 0 to 10, so a call that reports success without storing its result
    // fails the comparison. After a refusal the content is not checked.
    long long n = -5;
    EXPECT_EQ(parseWhole(c.text, 0, 10, n), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(n, c.value) << c.text;
    }
  }
  double d = 0;
  EXPECT_TRUE(parseReal("+1.5e3", d));
  EXPECT_EQ(d, 1500);
  // The C library's strtod would take "nan", "inf" and the leading space, and turn 1e400 into
  // infinity, so these need refusing beyond a plain conversion.
  for (const char* bad : {"nan", "inf", "1e400", "", "1,5", " 1"}) EXPECT_FALSE(parseReal(bad, d)) << bad;
}

// The program in-process: what it writes, and its exit code.
struct ProgramRun {
  int rc;
  std::string out;
  std::string err;
};
// The program name is passed separately, so the arguments hold options only, without the usual
// leading argv entry. Both streams are captured as strings for the checks.
ProgramRun run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int rc = runProgram(args, "sevenday-zoo", out, err);
  return {rc, out.str(), err.str()};
}

TEST(Program, VersionNamesTheCopyrightAndTheLicences) {
  const ProgramRun r = run({"--version"});
  EXPECT_EQ(r.rc, kExitOk);
  // The first line is what packaging checks read; then the copyright and both licences.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), std::string("sevenday-zoo ") + settings::kVersion);
  for (const char* part : {"Copyright 2026 the Seven-Day Zoo developers", "MIT", "SIL OFL 1.1"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

TEST(Program, OutputThatCannotBeWrittenFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* option : {"--help", "--version"}) {
    // /dev/full opens normally and fails only when bytes reach it. Short text can wait in the
    // stream's buffer, so the failure shows only once the output is flushed. Each option gets a
    // new stream because a failed one keeps its error state.
    std::ofstream full("/dev/full");
    std::ostringstream err;
    EXPECT_EQ(runProgram({option}, "sevenday-zoo", full, err), kExitFailed) << option;
    EXPECT_NE(err.str().find("could not write"), std::string::npos) << option;
  }
}

TEST(Program, ScriptsThatAreNotFilesOfLinesAreRefused) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("zoo-script-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ofstream(dir / "long.txt") << std::string(10000, 'w') << "\n";
    std::ofstream(dir / "bad.txt") << "wait 1\nwait 1e10\n";
  }
  // /dev/zero never delivers a newline or an end of file, so its row finishes only if reading
  // stops at the length limit instead of collecting the whole line first.
  const struct {
    std::string script;
    const char* message;
  } cases[] = {
      {dir.string(), "is a folder"},
      {(dir / "missing.txt").string(), "cannot read the script"},
      {"/dev/zero", "/dev/zero:1: the line is longer than 4096 characters"},
      {(dir / "long.txt").string(), "long.txt:1: the line is longer than 4096 characters: 'wwww"},
      {(dir / "bad.txt").string(), "bad.txt:2: wait: needs a whole number of frames from 0 to 2147483647, got '1e10'"},
  };
  for (const auto& c : cases) {
    const ProgramRun r = run({"--headless", "--clock-start", "1700000000000", "--script", c.script});
    EXPECT_EQ(r.rc, kExitBadUsage) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The message carries the script's path and a shortened quote, so even the line of 10000
    // characters must stay under this size.
    EXPECT_LT(r.err.size(), 300u) << c.script;
  }
  // Reached even when a check above fails, because EXPECT macros record the failure and carry on.
  fs::remove_all(dir);
}

TEST(Program, AnEmptySaveFolderIsRefusedInEveryMode) {
  // The same refusal is expected for a normal start, for listing the save and for a headless run.
  // The first row has no --headless, so the program must return with the error before it starts
  // playing.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--save-dir", ""}, {"--save-dir", "", "--save-list"}, {"--headless", "--save-dir", ""}}) {
    const ProgramRun r = run(args);
    EXPECT_EQ(r.rc, kExitBadUsage);
    EXPECT_NE(r.err.find("--save-dir needs a name"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace zoo
