// Converts a movie file into a document, as the import does before writing.
#pragma once

#include <filesystem>

#include "model/document.h"
#include "platform/error_code.h"

namespace orvex::test {

// 0 when the movie converted, else the file's own error (a failed open or
// read) or the converter's code.
ErrorCode convertMovie(const std::filesystem::path& swf, Document& document);

}  // namespace orvex::test
