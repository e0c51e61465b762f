// One line of text per action record, for the part of a script that could
// not be decompiled: its offset, name and payload, so that nothing of the
// byte code is lost from the project.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "as2/action_record.h"
#include "base/string.h"

namespace orvex::as2 {

// "0x001A Push "a", 1, r:2" — strings quoted and escaped so that the text
// stays on one line.
String describeRecord(const ActionRecord& record);

// The lines of every record of `set` (and of the bodies of its functions)
// that starts at or after `from`, in stream order.
std::vector<String> listRecordsFrom(const RecordSet& set, uint32_t from);

// Bytes that could not be read as actions, 16 to a line, each line headed
// by the offset of its first byte.
std::vector<String> listBytes(std::span<const uint8_t> bytes, uint32_t from);

}  // namespace orvex::as2
