// The library: every symbol of a document under its library number.
#pragma once

#include <map>
#include <memory>

#include "model/symbol.h"

namespace orvex {

class Library {
 public:
  using Map = std::map<LibraryNumber, std::unique_ptr<Symbol>>;

  // Inserts `symbol` under `number`, or under nextNumber() when number is 0.
  // A number that is already present keeps its first symbol (the new one is
  // dropped). Returns the number used.
  LibraryNumber add(LibraryNumber number, std::unique_ptr<Symbol> symbol);
  Symbol* find(LibraryNumber number) const;
  // Takes the symbol out of the library and hands it to the caller.
  std::unique_ptr<Symbol> remove(LibraryNumber number);

  LibraryNumber nextNumber() const { return nextNumber_; }
  size_t size() const { return symbols_.size(); }
  // Iteration in increasing number.
  Map::const_iterator begin() const { return symbols_.begin(); }
  Map::const_iterator end() const { return symbols_.end(); }

 private:
  Map symbols_;
  LibraryNumber nextNumber_ = 1;
};

}  // namespace orvex
