// Reads the action records of one script from its bytes.
//
// A script is read from a copy of its bytes (a DoAction tag body, an
// action list of a clip or button), not from the movie's reader: a script
// that cannot be read must not mark the movie as broken.
#pragma once

#include <cstdint>
#include <span>

#include "as2/action_record.h"
#include "base/string.h"

namespace orvex::as2 {

// Why reading stopped before the end of the bytes.
struct ReadProblem {
  bool failed = false;
  uint32_t offset = 0;  // where the record that could not be read starts
  String what;
  // An End action came before the problem: the bytes at `offset` lie after
  // the end of the script.
  bool afterEnd = false;
};

// A cursor over the bytes of a script: little-endian fields, strings in
// the movie's encoding, and a limit that nested reads narrow.
class ActionReader {
 public:
  // `swfVersion` decides how strings are decoded (ANSI up to version 5,
  // UTF-8 from 6 on).
  ActionReader(std::span<const uint8_t> bytes, uint8_t swfVersion);

  uint32_t position() const { return position_; }
  uint32_t limit() const { return limit_; }
  void setLimit(uint32_t limit) { limit_ = limit; }
  uint32_t remaining() const { return limit_ - position_; }
  std::span<const uint8_t> bytes() const { return bytes_; }
  // Set by a read past the limit; reads then return zeros.
  bool failed() const { return failed_; }
  void clearFailure() { failed_ = false; }

  uint8_t u8();
  uint16_t u16();
  uint32_t u32();
  // A NUL-terminated string; a missing terminator fails.
  String string();
  // Moves to `position` (at most the limit).
  void seek(uint32_t position);

 private:
  bool take(uint32_t n);

  std::span<const uint8_t> bytes_;
  uint8_t version_;
  uint32_t position_ = 0;
  uint32_t limit_;
  bool failed_ = false;
};

// Reads records from the reader's position up to its limit into `set`.
// An End action is kept as a record and reading goes on after it (branches
// may lead past it); reading stops at the first action that cannot be
// read, which `problem` then describes. Function bodies are read into
// their records' own sets.
void readRecords(ActionReader& reader, RecordSet& set, ReadProblem& problem);

}  // namespace orvex::as2
