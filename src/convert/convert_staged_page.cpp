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

  // Both converters are ANSI programs. A staging folder whose path the code page cannot write
  // reaches them only as their current folder, with the help project's paths relative to it;
  // the help compiler writes a document whose path the code page cannot write under an ASCII
  // name beside the staging folder, which is then moved to the document's own name.
  Codepage& codepage = seams.codepage;
  const bool inStagingFolder = !codepage.Utf8ToAnsiExactly(staging).has_value();
  const bool moved = helpCompiler && !codepage.Utf8ToAnsiExactly(documentPath).has_value();
  const std::string compilePath = moved ? CompileName(fs, staging, converter->extension) : documentPath;

  // The file list is taken before the project file exists, so it never names it.
  ConverterProject project =
      helpCompiler
          ? BuildHelpProject(staging, inStagingFolder ? "..\\" + FileNamePart(compilePath) : compilePath, historyTitle,
                             request.chmOptions,
                             inStagingFolder ? ListStagedFilesRelative(fs, staging) : ListStagedFiles(fs, staging))
          : BuildIsiloList(staging, documentPath, historyTitle, request.isiloOptions);
  if (inStagingFolder) NameProjectByFileName(project);
  if (helpCompiler) InjectOnErrorScript(fs, staging);
  fs.WriteWhole(project.projectPath, ProjectFileBytes(project, codepage));

  seams.run.RunAndWait(ConverterCommandLine(request.programFolder, converter->fileName, project.argumentText),
                       kConverterShowState, inStagingFolder ? staging : "");
  if (!FileExists(fs, compilePath)) return StagedPagePath(staging);
  // The move never replaces: a name taken meanwhile fails it like any other failure, which
  // leaves no compiled file behind and the staged page in its place.
  if (compilePath != documentPath && (fs.Exists(documentPath) || !fs.MoveReplacing(compilePath, documentPath))) {
    fs.Delete(compilePath);
    return StagedPagePath(staging);
  }
  seams.run.RemoveFolderTree(staging);
  return documentPath;
}

}  // namespace kembro
