/*
 * Keeps one pointer to the shown dialog for logging, and turns a confirmation into no write, a
 * postponed write or an immediate one.
 */
#include "standin/standin_open_dialog.h"

namespace kembro::standin {
namespace {

OpenDialog* g_shown = nullptr;

}  // namespace

OpenDialog* ShownDialog() { return g_shown; }
void SetShownDialog(OpenDialog* open) { g_shown = open; }

void Note(const std::string& line) {
  if (g_shown && g_shown->log) g_shown->log->Line(line);
}

void WriteAndLog(OpenDialog& open, const FileType& type, const std::string& path) {
  open.log->Line((WriteSaved(*open.settings, type, path) ? "saved " : "failed ") + path);
  // Set after a failed write too.
  open.written = true;
}

void OnConfirmed(OpenDialog& open, const FileType& type, const std::string& path) {
  // Tested first, so WriteSaves=0 wins even when WriteAfterMs is above 0.
  if (!open.settings->writeSaves) {
    open.log->Line("wrote nothing " + path);
    open.written = true;
  } else if (open.settings->writeAfterMs > 0) {
    open.writeLater = true;
  } else {
    WriteAndLog(open, type, path);
  }
}

}  // namespace kembro::standin
