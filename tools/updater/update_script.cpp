/*
 * Turns script text into a list of commands, all or nothing. ParseUpdateScript cuts the text into
 * lines, finds each first word in kGrammar and lets ParseArguments fill a Command as that row's
 * argument letters say. The first bad line ends the parse and empties the list, so a script with
 * an error runs none of its commands. The string views point into the caller's text, while the
 * commands hold their own copies.
 */
#include "updater/update_script.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "updater/updater_settings.h"

namespace updater {
namespace {

// Argument kinds: n a number, d a duration (number >= 0), w a word, t the
// rest of the line as text, o an optional duration, e an optional number.
struct Grammar {
  std::string_view word;
  Op op;
  std::string_view arguments;
};

// The runner reads numbers by position, so changing a row's letters means changing Execute too. A
// t must come last, because it takes the rest of the line.
constexpr Grammar kGrammar[] = {
    {"set", Op::kSet, "wt"},
    {"total", Op::kTotal, "n"},
    {"state", Op::kState, "n"},
    {"percent", Op::kPercent, "n"},
    {"message", Op::kMessage, "t"},
    {"error", Op::kError, "t"},
    {"ramp", Op::kRamp, "nnd"},
    {"item", Op::kItem, "dt"},
    {"wait", Op::kWait, "d"},
    {"value", Op::kValue, "wt"},
    {"ready", Op::kReady, ""},
    {"await", Op::kAwait, "wwo"},
    {"done", Op::kDone, "n"},
    {"write_server_list", Op::kWriteServerList, ""},
    {"write_game_version", Op::kWriteGameVersion, ""},
    {"write_file", Op::kWriteFile, "wt"},
    {"delete_file", Op::kDeleteFile, "w"},
    {"log", Op::kLog, "t"},
    {"exit", Op::kExit, "e"},
    {"crash", Op::kCrash, ""},
    {"hang", Op::kHang, ""},
};

// Includes '\r', so lines ending in CR LF lose the CR; '\n' is left out because lines are already
// cut at it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Takes the first word off `rest`; empty when nothing is left.
std::string_view TakeWord(std::string_view& rest) {
  rest = Trim(rest);
  size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  rest = Trim(rest.substr(end));
  return word;
}

bool ParseNumber(std::string_view word, int& value) {
  if (word.empty()) return false;
  // Copied because strtoll needs a terminating null, which a view does not promise.
  std::string text(word);
  char* end = nullptr;
  errno = 0;
  long long parsed = std::strtoll(text.c_str(), &end, 10);
  // The whole word must be used up, so 12ms is refused, and errno catches values beyond long long.
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(parsed);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string& out, std::string& error) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 >= text.size()) {
      error = "a lone '\\' at the end of the text";
      return false;
    }
    char escape = text[++i];
    switch (escape) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      case 'x': {
        // Bounds are checked for each digit, so \x4 at the end of the text is an error.
        int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
          error = "\\x needs two hexadecimal digits";
          return false;
        }
        // \x41 gives 4 * 16 + 1 = 65, the letter A.
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        error = std::string("unknown escape \\") + escape;
        return false;
    }
  }
  return true;
}

const Grammar* FindGrammar(std::string_view word) {
  for (const Grammar& grammar : kGrammar) {
    if (grammar.word == word) return &grammar;
  }
  return nullptr;
}

// Fills `command` from the arguments in `rest`; false with `error` set when
// they do not fit the command's grammar.
bool ParseArguments(const Grammar& grammar, std::string_view rest, Command& command, std::string& error) {
  int words = 0;
  for (char kind : grammar.arguments) {
    if (kind == 't') {
      if (!Unescape(rest, command.text, error)) return false;
      rest = {};
      continue;
    }
    bool optional = kind == 'o' || kind == 'e';
    std::string_view word = TakeWord(rest);
    if (word.empty()) {
      // A missing optional number leaves numbers empty, which the runner takes as the sign to use
      // its default.
      if (optional) continue;
      error = std::string(grammar.word) + ": an argument is missing";
      return false;
    }
    if (kind == 'w') {
      (words++ == 0 ? command.word : command.word2) = std::string(word);
      continue;
    }
    int number = 0;
    if (!ParseNumber(word, number)) {
      error = std::string(grammar.word) + ": '" + std::string(word) + "' is not a whole number";
      return false;
    }
    // The runner casts durations to unsigned types, where a wait of -1 would become a sleep
    // without end.
    if ((kind == 'd' || kind == 'o') && number < 0) {
      error = std::string(grammar.word) + ": a duration cannot be negative";
      return false;
    }
    command.numbers.push_back(number);
  }
  if (!rest.empty()) {
    error = std::string(grammar.word) + ": too many arguments";
    return false;
  }
  if (command.op == Op::kSet) {
    // A throwaway copy, used only to check the name; the value is stored when the command runs.
    UpdaterSettings probe;
    if (!FindSetting(probe, command.word)) {
      error = "set: no setting named '" + command.word + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

ParsedScript ParseUpdateScript(std::string_view script) {
  ParsedScript result;
  int line_number = 0;
  while (!script.empty()) {
    size_t end = script.find('\n');
    std::string_view line = script.substr(0, end);
    // A last line without a newline gives npos, so it takes all the text that is left and the loop
    // ends.
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    // Blank and comment lines count too, so the number matches an editor's.
    ++line_number;

    line = Trim(line);
    // Drops a UTF-8 byte order mark, which would otherwise become part of the first command word.
    if (line_number == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line = Trim(line.substr(3));
    if (line.empty() || line.front() == '#') continue;

    std::string_view rest = line;
    std::string_view word = TakeWord(rest);
    const Grammar* grammar = FindGrammar(word);
    std::string error;
    Command command;
    command.line = line_number;
    command.source = std::string(line);
    if (!grammar) {
      error = "unknown command '" + std::string(word) + "'";
    } else {
      command.op = grammar->op;
      // The result can be ignored, since each false comes with error set.
      ParseArguments(*grammar, rest, command, error);
    }
    if (!error.empty()) {
      result.commands.clear();
      result.error = "line " + std::to_string(line_number) + ": " + error;
      return result;
    }
    result.commands.push_back(std::move(command));
  }
  result.ok = true;
  return result;
}

}  // namespace updater
