// The request intake: from the facts of the process start to a read request and settings, and
// the decision what the run does next. The system's own parts come in through the seams, so the
// whole sequence runs the same natively and on Windows.
#pragma once

#include <string>

#include "app/request.h"
#include "app/settings.h"
#include "platform/codepage.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/profile.h"

namespace kembro {

// What the process was started with.
struct StartFacts {
  int argumentCount = 0;    // arguments after the program name, as the C runtime counts them
  std::string argument;     // that argument, as the C runtime splits it, when there is exactly one
  std::string commandLine;  // the raw command line
  std::string programPath;  // the executable's full path
};

// What the intake needs of the system besides files, settings, environment and code page.
class IntakeHost {
 public:
  virtual ~IntakeHost() = default;
  // Takes the single-instance guard of method "all" and holds it until the process ends.
  // False when another instance holds it, or it cannot be made.
  virtual bool TakeSingleInstanceGuard() = 0;
};

enum class IntakeNext {
  Usage,             // show the usage box, then end
  SecondInstance,    // another "all" instance runs: end at once, silently
  ConverterMissing,  // show `message` as a stopping failure
  SaveJob,           // run the save job with `request` and `settings`
  SettingsWindow,    // no argument at all: show the settings window
  IndexRebuild,      // the one argument kIndexCommand: rebuild the index of saved pages
  FindPagesWindow,   // the one argument kFindCommand: show the Find window
  Find,              // a command line that starts with kFindCommand "=": find `findQuery` at once
};

// The one argument that asks for a rebuild of the quick-save folder's index of saved pages.
inline constexpr char kIndexCommand[] = "/index";
// The argument that asks to find saved pages by their words: alone it shows the Find window;
// as the option "/find=''words''" (any quoting form of OptionValue, app/options.h) at the start
// of the command line it finds those words at once.
inline constexpr char kFindCommand[] = "/find";

struct Intake {
  IntakeNext next = IntakeNext::Usage;
  SaveRequest request;
  Settings settings;         // read for ConverterMissing, SaveJob and SettingsWindow
  bool settingsRead = false;
  std::string programFolder;  // ends in a backslash
  std::string settingsPath;
  std::string message;        // the converter message
  std::string findQuery;      // for Find: the option's value, as the user's text
};

// Runs the intake steps in order: the one argument and the usage request; the program folder
// and settings path; the request text from the command-line tail, a data: address or a page
// file (whose settings comment is taken out of the file through SafeReplaceFile); the five
// options, less what the route does not let them choose (ApplyRouteLimits); the
// single-instance guard for method "all" (before any setting is read); the
// settings and the quick-save folder; the rebuild and find commands (kIndexCommand, kFindCommand,
// from the command line only); the converter and its presence in the program folder;
// the default method. `profile` is the settings file at SettingsFilePath(programPath);
// `codepage` unescapes a data: address (to UTF-8).
Intake RunIntake(const StartFacts& facts, FileSystem& fs, Profile& profile, Environment& environment,
                 IntakeHost& host, Codepage& codepage);

}  // namespace kembro
