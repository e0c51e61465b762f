// A DefineBinaryData item: opaque bytes kept as they are, held in memory or,
// when large and the import has a scratch folder, in a file there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "model/symbol.h"

namespace orvex {

class BinaryData : public Symbol {
 public:
  explicit BinaryData(std::vector<uint8_t> data) : Symbol(SymbolKind::BinaryData, String()), data(std::move(data)) {}
  BinaryData(std::filesystem::path file, uint64_t size)
      : Symbol(SymbolKind::BinaryData, String()), file(std::move(file)), fileSize(size) {}

  uint64_t size() const { return file.empty() ? data.size() : fileSize; }

  std::vector<uint8_t> data;   // the bytes, when held in memory
  std::filesystem::path file;  // else the file that holds them
  uint64_t fileSize = 0;
};

}  // namespace orvex
