// The browser's file types: what a Save dialog of the stand-in lists, what a confirmed one
// writes for the type chosen, and how its file-name box follows a change of type.
#pragma once

#include <string>
#include <vector>

#include "standin/standin_settings.h"

namespace kembro::standin {

struct FileType {
  std::string description;
  std::string extension;  // without the dot
};

// The types of a dialog of this kind, in the order the dialog lists them.
std::vector<FileType> TypesOf(const Settings& settings, DialogKind kind);

// Writes what the browser saves for this type at `path` (see standin_settings.h); false when a
// file could not be written.
bool WriteSaved(const Settings& settings, const FileType& type, const std::string& path);

// The file-name box's text after the type has changed to `type`, by the TypeChange setting:
// unchanged for keep; an extension the name has made the type's for replace; and for set also
// the type's extension added to a name without one.
std::string NameAfterTypeChange(const Settings& settings, const std::string& name, const FileType& type);

}  // namespace kembro::standin
