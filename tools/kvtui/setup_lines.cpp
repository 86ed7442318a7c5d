#include "setup_lines.h"

#include <map>

namespace kvt::ui {
namespace {

// The arguments of each set-up verb, one letter each: i an item (number), n a number, t a quoted
// text, v a number or a quoted text, w a word, s a store of the non-device data (printer or file),
// a an item assignment <item>=<number>, g the word "given"; a trailing '*' repeats the letter before
// it any number of times; '|' parts a verb's other forms.
const std::map<std::string, std::string> kSetupVerbs = {
    {"printer-data", "iv"},       // an item of the printer data the printer stores
    {"printer-password", "it"},   // a password item of the printer data, held as that item holds it
    {"devmode", "iv"},            // an item of the devmode the application hands to the sheet
    {"preconfig", "t"},           // a line of the model's pre-configuration file
    {"form", "tnn"},              // a form of the spooler: name, width, length (0.1 mm)
    {"user-paper", "nnnt"},       // slot 1-20, width, length (0.1 mm), display name ("" for none)
    {"paper-margins", "nnnnn"},   // paper, left, top, right, bottom margin (0.1 mm) of the user
    {"stamp", "tt|ttntnnn"},      // a stamp of the user: name, text [, colour, face, size, bold, italic]
    {"favourite", "tta*"},        // a favourite of the user: name, comment, its settings
    {"fax-sender", "ttttt"},      // a sender of the user: registration, name, company, phone, fax
    {"fax-form", "t"},            // a cover-sheet form path in the user's recent list
    {"adc", "wv"},                // the auto-configuration add-on's answer: <key>[#<index>], value
    {"fonts", "tt*"},             // the TrueType faces the system has
    {"nondev", "siv"},            // an item of the stored non-device data
    {"nondev-destination", "sttt"},  // a fax destination kept with them: number, name, company
    {"nondev-settings", "st"},    // the hidden-mark add-on's settings kept with them, in hexadecimal
    {"fax-send-list", "ttt"},     // a destination of the printer's own list: number, name, company
    {"font-substitution", "tt"},  // a pair of the TrueType substitution table: face, device font ("" removes)
    {"favourite-order", "nn*"},   // the order of the user's favourites by index ("UserIndex")
    {"faxrecip", "nt*|ngn*"},     // the recipient library's next answer: result, recipients (3 texts each) or "given" [count]
    {"phone-book", "tt*"},        // a phone book of the user's: path, individuals (name, reading, fax number each)
    {"model", "t"},               // an overlay of the session's sample model, YAML in the line
    {"model-file", "t"},          // the same from a YAML file beside the script
};

bool Fits(char kind, const Argument& argument) {
  switch (kind) {
    case 'i': return argument.isNumber && argument.number > 0 && argument.number <= 0xFFFF;
    case 'n': return argument.isNumber;
    case 't': return argument.quoted;
    case 'v': return argument.quoted || argument.isNumber;
    case 'w': return !argument.quoted && !argument.isNumber;
    case 'g': return !argument.quoted && argument.word == "given";
    case 's': return !argument.quoted && (argument.word == "printer" || argument.word == "file");
    case 'a': {
      if (argument.quoted) return false;
      const size_t equals = argument.word.find('=');
      if (equals == std::string::npos) return false;
      try {
        size_t used = 0;
        const long long item = std::stoll(argument.word.substr(0, equals), &used, 0);
        if (used != equals || item <= 0 || item > 0xFFFF) return false;
        std::stoll(argument.word.substr(equals + 1), &used, 0);
        return used == argument.word.size() - equals - 1;
      } catch (const std::exception&) {
        return false;
      }
    }
  }
  return false;
}

// Whether the arguments fit one form of a verb; false with the reason.
bool FitsForm(const SetupLine& line, const std::string& pattern, std::string* why) {
  size_t at = 0;
  for (size_t p = 0; p < pattern.size(); ++p) {
    const bool repeated = p + 1 < pattern.size() && pattern[p + 1] == '*';
    if (repeated) {
      while (at < line.arguments.size() && Fits(pattern[p], line.arguments[at])) ++at;
      ++p;
      continue;
    }
    if (at >= line.arguments.size() || !Fits(pattern[p], line.arguments[at])) {
      *why = "\"" + line.verb + "\" is missing or has a bad argument";
      return false;
    }
    ++at;
  }
  if (at < line.arguments.size()) {
    *why = "\"" + line.verb + "\" has more arguments than it takes";
    return false;
  }
  return true;
}

}  // namespace

bool IsSetupVerb(const std::string& verb) { return kSetupVerbs.count(verb) != 0; }

bool CheckSetupLine(const SetupLine& line, std::string* why) {
  const std::string& forms = kSetupVerbs.at(line.verb);
  // A line that fits no form is told by its first form's reason.
  std::string first;
  for (size_t start = 0;;) {
    const size_t end = forms.find('|', start);
    std::string reason;
    if (FitsForm(line, forms.substr(start, end == std::string::npos ? std::string::npos : end - start), &reason)) return true;
    if (first.empty()) first = reason;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  *why = first;
  return false;
}

}  // namespace kvt::ui
