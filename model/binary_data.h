// A DefineBinaryData item: opaque bytes kept as they are.
#pragma once

#include <cstdint>
#include <vector>

#include "model/symbol.h"

namespace orvex {

class BinaryData : public Symbol {
 public:
  explicit BinaryData(std::vector<uint8_t> data) : Symbol(SymbolKind::BinaryData, String()), data(std::move(data)) {}

  std::vector<uint8_t> data;
};

}  // namespace orvex
