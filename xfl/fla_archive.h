// A written project folder packed into one archive, <name>.fla, laid out as
// the authoring tool saves its projects: the project marker first, the
// LIBRARY/ and META-INF/ folders, DOMDocument.xml, the metadata, the
// publish settings, the library's files in the order they were written,
// and the "mimetype" entry last. XML files and PNG pictures are deflated,
// everything else is stored as it is.
#pragma once

#include <filesystem>
#include <vector>

#include "base/string.h"
#include "platform/error_code.h"

namespace orvex {

// Packs the project `name` in `projectFolder`, whose files `written` lists
// in the order they were written (files outside the folder are left out),
// into `archive`. Returns 0 or the error; a failed archive is not left
// behind.
ErrorCode packProjectArchive(const std::filesystem::path& projectFolder, const String& name,
                             const std::vector<std::filesystem::path>& written, const std::filesystem::path& archive);

}  // namespace orvex
