// docs/headless-driver.md against the code's tables: every option and every script command,
// with the way its arguments are written, in both, and nothing in one that the other lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "program/headless_driver.h"
#include "program/options.h"

namespace zoo {
namespace {

// The `...` spans of the first cell of every row of the doc's tables headed "| HEADER |".
std::set<std::string> firstCellForms(const std::string& doc, const std::string& header) {
  std::istringstream in(doc);
  std::set<std::string> out;
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    // The match is on the start of the line, so the columns after the first one do not matter. The
    // header row itself is skipped and gives no forms.
    if (line.rfind("| " + header + " |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.empty() || line[0] != '|') {
      inTable = false;
      continue;
    }
    if (line.rfind("|---", 0) == 0) continue;
    // In a row such as "| x | y |" the second bar is at index 4, so the cell is the 3 characters
    // from index 1. Without a second bar the cell runs to the end of the line.
    const std::string cell = line.substr(1, line.find('|', 1) - 1);
    for (size_t a = cell.find('`'); a != std::string::npos; a = cell.find('`', a + 1)) {
      const size_t b = cell.find('`', a + 1);
      if (b == std::string::npos) break;
      out.insert(cell.substr(a + 1, b - a - 1));
      // Goes on behind the closing backtick; otherwise the text between two forms would be taken
      // for a form as well.
      a = b;
    }
  }
  return out;
}

std::string readDoc() {
  // A file that cannot be opened gives empty text, which the table tests notice because they
  // insist on finding at least one form.
  std::ifstream in(std::string(ZOO_SOURCE_DIR) + "/docs/headless-driver.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Docs, TheOptionTableMatchesTheParsersTable) {
  std::set<std::string> code;
  // An option whose value is null is listed bare, the others as "--name value", so a changed
  // placeholder fails the comparison just as a changed name does.
  for (const CommandOption& option : optionTable())
    code.insert(std::string("--") + option.name + (option.value ? std::string(" ") + option.value : ""));
  const std::set<std::string> doc = firstCellForms(readDoc(), "option");
  ASSERT_FALSE(doc.empty()) << "no option table in the doc";
  for (const auto& form : code) EXPECT_TRUE(doc.count(form)) << form << " is not in docs/headless-driver.md";
  for (const auto& form : doc) EXPECT_TRUE(code.count(form)) << form << " of the doc is not an option";
}

TEST(Docs, TheCommandTableMatchesTheDriversTable) {
  std::set<std::string> code;
  // A command with several forms gives one entry for each, and an empty form gives the bare name.
  for (const auto& c : HeadlessDriver::commands())
    for (const char* form : c.forms) code.insert(*form ? std::string(c.name) + " " + form : std::string(c.name));
  const std::set<std::string> doc = firstCellForms(readDoc(), "command");
  ASSERT_FALSE(doc.empty()) << "no command table in the doc";
  for (const auto& form : code) EXPECT_TRUE(doc.count(form)) << form << " is not in docs/headless-driver.md";
  for (const auto& form : doc) EXPECT_TRUE(code.count(form)) << form << " of the doc is not a script command";
}

TEST(Docs, FirstCellFormsReadEveryBacktickedFormOfATablesRows) {
  const std::string doc =
      "text `--not` here\n"
      "| command | effect |\n"
      "|---|---|\n"
      "| `wait N`, `frames N` | run `N` frames |\n"
      "| `back` | the key |\n"
      "\n"
      "| other | x |\n"
      "| `--no` | y |\n";
  // Backticks in running text, in a second cell and under another header must all stay out of the
  // result.
  EXPECT_EQ(firstCellForms(doc, "command"), (std::set<std::string>{"wait N", "frames N", "back"}));
}

}  // namespace
}  // namespace zoo
