#include "app/intake.h"

#include "app/command_line.h"
#include "app/options.h"
#include "app/usage.h"
#include "paths/paths.h"
#include "platform/file_helpers.h"

namespace kembro {
namespace {

struct RequestText {
  std::string text;
  std::string ownText;  // of a page file: the text less its settings comment
};

// The request text; sets the request's source. A page file's settings comment is taken out of
// the file here.
RequestText ReadRequestText(const StartFacts& facts, FileSystem& fs, Codepage& codepage, SaveRequest& request) {
  RequestText requestText;
  requestText.text = CommandLineTail(facts.commandLine);
  request.source = RequestSource::CommandLine;

  if (IsDataAddress(request.argument)) {
    request.source = RequestSource::DataAddress;
    requestText.text = codepage.UnescapeUrl(request.argument);
  } else if (HasDrivePathShape(request.argument) && FileExists(fs, request.argument)) {
    request.source = RequestSource::PageFile;
    const std::string content = fs.ReadWhole(request.argument).value_or(std::string());
    PageFileRequest page = ReadPageFileRequest(content, requestText.text);
    requestText.text = std::move(page.requestText);
    requestText.ownText = std::move(page.ownText);
    if (page.newContent) SafeReplaceFile(fs, request.argument, *page.newContent);
  }
  return requestText;
}

// The command-line tail starts, after its blanks, with "/find=": the find option leads, so that
// a text that merely holds it (a page's title given as /text=''...'') is never taken for it.
bool StartsWithFindOption(const std::string& tail) {
  const std::string key = std::string(kFindCommand) + "=";
  const size_t start = tail.find_first_not_of(" \t");
  return start != std::string::npos && tail.compare(start, key.size(), key) == 0;
}

}  // namespace

Intake RunIntake(const StartFacts& facts, FileSystem& fs, Profile& profile, Environment& environment,
                 IntakeHost& host, Codepage& codepage) {
  Intake intake;
  SaveRequest& request = intake.request;
  request.argument = facts.argumentCount == 1 ? facts.argument : std::string();
  if (IsUsageRequest(request.argument)) {
    intake.next = IntakeNext::Usage;
    return intake;
  }

  intake.programFolder = ProgramFolder(facts.programPath);
  intake.settingsPath = SettingsFilePath(facts.programPath);

  const RequestText requestText = ReadRequestText(facts, fs, codepage, request);
  ReadOptions(requestText.text, request);
  ApplyRouteLimits(request, requestText.ownText);

  // A find takes no other option, even one its words happen to spell ("/method=all").
  const bool find = request.source == RequestSource::CommandLine && StartsWithFindOption(requestText.text);
  if (!find && NeedsSingleInstanceGuard(request) && !host.TakeSingleInstanceGuard()) {
    intake.next = IntakeNext::SecondInstance;
    return intake;
  }

  intake.settings = ReadSettings(profile, intake.programFolder, environment);
  intake.settingsRead = true;
  PrepareQuickSaveFolder(fs, intake.settings);
  if (facts.argumentCount == 1 && facts.argument == kIndexCommand) {
    intake.next = IntakeNext::IndexRebuild;
    return intake;
  }
  if (facts.argumentCount == 1 && facts.argument == kFindCommand) {
    intake.next = IntakeNext::FindPagesWindow;
    return intake;
  }
  if (find) {
    intake.next = IntakeNext::Find;
    intake.findQuery = OptionValue(requestText.text, kFindCommand + 1, /*keepQuotes=*/true);
    return intake;
  }

  if (ChooseConverter(request)) {
    const std::string converterPath = intake.programFolder + request.converter;
    if (!FileExists(fs, converterPath)) {
      intake.next = IntakeNext::ConverterMissing;
      intake.message = ConverterMissingMessage(converterPath);
      return intake;
    }
  }
  ApplyDefaultMethod(request);

  intake.next = facts.argumentCount == 0 ? IntakeNext::SettingsWindow : IntakeNext::SaveJob;
  return intake;
}

}  // namespace kembro
