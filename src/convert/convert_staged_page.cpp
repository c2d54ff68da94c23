#include "convert/convert_staged_page.h"

#include "convert/converter.h"
#include "convert/converter_project.h"
#include "convert/page_script.h"
#include "convert/staging.h"
#include "paths/paths.h"
#include "platform/file_helpers.h"

namespace kembro {

void WaitForStagingToSettle(ConvertSeams seams, const ConvertRequest& request) {
  WaitForSettledTree(seams.clock, request.timeoutMs,
                     [&] { return FolderTreeSize(seams.fs, request.stagingFolder); });
}

std::string ConvertStagedPage(ConvertSeams seams, const ConvertRequest& request, std::string& pageName,
                              std::string& historyTitle) {
  WaitForStagingToSettle(seams, request);
  return ConvertSettledPage(seams, request, pageName, historyTitle);
}

std::string ConvertSettledPage(ConvertSeams seams, const ConvertRequest& request, std::string& pageName,
                               std::string& historyTitle) {
  FileSystem& fs = seams.fs;
  const std::string& staging = request.stagingFolder;
  const ConverterInfo* converter = FindConverter(request.converter);
  if (converter == nullptr) return StagedPagePath(staging);

  pageName = OutputBaseName(request.methodAll, pageName, request.textName, historyTitle);
  const bool helpCompiler = converter->preparesPages;
  if (helpCompiler) historyTitle = HelpCompilerTitle(historyTitle);
  const std::string documentPath =
      UniqueFileName(fs, WithTrailingBackslash(request.targetFolder) + pageName + converter->extension);

  // The file list is taken before the project file exists, so it never names it.
  const ConverterProject project =
      helpCompiler ? BuildHelpProject(staging, documentPath, historyTitle, request.chmOptions,
                                      ListStagedFiles(fs, staging))
                   : BuildIsiloList(staging, documentPath, historyTitle, request.isiloOptions, seams.codepage);
  if (helpCompiler) InjectOnErrorScript(fs, staging);
  fs.WriteWhole(project.projectPath, project.projectText);

  seams.run.RunAndWait(ConverterCommandLine(request.programFolder, converter->fileName, project.argumentText),
                       kConverterShowState);
  if (!FileExists(fs, documentPath)) return StagedPagePath(staging);
  seams.run.RemoveFolderTree(staging);
  return documentPath;
}

}  // namespace kembro
