// The demo updater's script reader: what each line turns into, and the lines
// it refuses (with the line number, so a test author finds the mistake).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "updater/update_script.h"

namespace {

using updater::Op;
using updater::ParseUpdateScript;

// Nine lines give seven commands: the comment, behind its byte order mark, and the empty line
// yield none. CRLF and LF endings are mixed on purpose.
TEST(ToolsUpdateScript, ReadsCommandsWithTheirArguments) {
  updater::ParsedScript parsed = ParseUpdateScript(
      "\xEF\xBB\xBF# a comment\r\n"
      "\n"
      "  set login_url http://127.0.0.1:9/login.aspx  \r\n"
      "item 1500 Checking   files\n"
      "ramp 10 -5 0\n"
      "await go 1 250\n"
      "message \\sPatch\\t1\\x21\\\\\\n\n"
      "message\n"
      "exit\n");
  ASSERT_TRUE(parsed.ok) << parsed.error;
  // Stops the test here when the count is off, because the checks below index up to commands[6].
  ASSERT_EQ(parsed.commands.size(), 7u);
  EXPECT_EQ(parsed.commands[0].op, Op::kSet);
  EXPECT_EQ(parsed.commands[0].line, 3);
  EXPECT_EQ(parsed.commands[0].word, "login_url");
  EXPECT_EQ(parsed.commands[0].text, "http://127.0.0.1:9/login.aspx");
  EXPECT_EQ(parsed.commands[1].op, Op::kItem);
  EXPECT_EQ(parsed.commands[1].numbers, std::vector<int>{1500});
  // Blanks around a line are dropped, but the run of three inside the text stays.
  EXPECT_EQ(parsed.commands[1].text, "Checking   files");
  EXPECT_EQ(parsed.commands[2].numbers, (std::vector<int>{10, -5, 0}));
  EXPECT_EQ(parsed.commands[3].word, "go");
  // The second word stays text even when it looks like a number; only 250 lands in numbers.
  EXPECT_EQ(parsed.commands[3].word2, "1");
  EXPECT_EQ(parsed.commands[3].numbers, std::vector<int>{250});
  // \s gives a leading space that trimming would otherwise take, \x21 gives '!', and the last two
  // escapes give a backslash and a line feed.
  EXPECT_EQ(parsed.commands[4].text, " Patch\t1!\\\n");
  EXPECT_EQ(parsed.commands[5].text, "");
  EXPECT_EQ(parsed.commands[6].op, Op::kExit);
  EXPECT_TRUE(parsed.commands[6].numbers.empty());
}

TEST(ToolsUpdateScript, RefusesLinesThatDoNotFit) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"total 1\nbogus 3\n", "line 2: unknown command 'bogus'"},
      {"total\n", "line 1: total: an argument is missing"},
      {"percent 12x\n", "line 1: percent: '12x' is not a whole number"},
      {"state 99999999999\n", "line 1: state: '99999999999' is not a whole number"},
      {"wait -1\n", "line 1: wait: a duration cannot be negative"},
      {"done 1 2\n", "line 1: done: too many arguments"},
      {"ready now\n", "line 1: ready: too many arguments"},
      {"set colour blue\n", "line 1: set: no setting named 'colour'"},
      {"message 100\\%\n", "line 1: unknown escape \\%"},
      {"message end\\\n", "line 1: a lone '\\' at the end of the text"},
      {"message \\x4\n", "line 1: \\x needs two hexadecimal digits"},
  };
  for (const Case& c : cases) {
    updater::ParsedScript parsed = ParseUpdateScript(c.script);
    EXPECT_FALSE(parsed.ok) << c.script;
    // One bad line voids the whole script: in the first case the valid "total 1" before it is
    // dropped too.
    EXPECT_TRUE(parsed.commands.empty()) << c.script;
    EXPECT_EQ(parsed.error, c.error) << c.script;
  }
}

}  // namespace
