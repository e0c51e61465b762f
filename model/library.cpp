/*
 * Holds symbols by number and keeps nextNumber above each number added.
 */
#include "model/library.h"

namespace orvex {

LibraryNumber Library::add(LibraryNumber number, std::unique_ptr<Symbol> symbol) {
  if (number == 0) number = nextNumber_;
  symbols_.try_emplace(number, std::move(symbol));
  // Given 10 while next is 3, next becomes 11; smaller numbers leave it.
  if (number >= nextNumber_) nextNumber_ = static_cast<LibraryNumber>(number + 1);
  return number;
}

Symbol* Library::find(LibraryNumber number) const {
  auto it = symbols_.find(number);
  return it == symbols_.end() ? nullptr : it->second.get();
}

std::unique_ptr<Symbol> Library::remove(LibraryNumber number) {
  auto it = symbols_.find(number);
  if (it == symbols_.end()) return nullptr;
  // Moved out first; erasing the entry would delete the symbol.
  std::unique_ptr<Symbol> symbol = std::move(it->second);
  symbols_.erase(it);
  return symbol;
}

}  // namespace orvex
