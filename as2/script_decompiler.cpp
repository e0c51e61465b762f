#include "as2/script_decompiler.h"

#include "as2/action_reader.h"
#include "as2/decompiler.h"
#include "as2/record_listing.h"

namespace orvex::as2 {
namespace {

// The name of the record that starts at `offset` in `set` or a function
// body within it; empty when none does.
std::u16string_view nameAt(const RecordSet& set, uint32_t offset) {
  const RecordSet* in = &set;
  for (;;) {
    if (in->empty()) return {};
    const int32_t i = in->indexAt(0, static_cast<int64_t>(offset) - (*in)[0].start);
    if (i < in->size() && (*in)[i].start == offset) return actionName((*in)[i].code);
    // The record before may be a function whose body holds the offset.
    if (i == 0) return {};
    const ActionRecord& before = (*in)[i - 1];
    if (!before.definesFunction() || before.end <= offset)
      return {};
    in = &before.as<ActionDefineFunction>().body;
  }
}

}  // namespace

DecompileResult decompileActions(std::span<const uint8_t> actions, uint8_t swfVersion, Statement& root) {
  ActionReader reader(actions, swfVersion);
  RecordSet records;
  ReadProblem readProblem;
  readRecords(reader, records, readProblem);

  Session session(static_cast<int64_t>(actions.size()));
  {
    Decompiler decompiler(session, root, records, nullptr);
    Task task = decompiler.process();
    session.scheduler().run(task);
  }

  DecompileResult result;
  // Bytes after the end of the script that do not read as actions are no
  // loss: nothing runs them.
  const bool readFailed = readProblem.failed && !readProblem.afterEnd;
  if (!session.failed() && !readFailed) return result;

  result.complete = false;
  const uint32_t stop = session.failed() ? session.failureOffset() : readProblem.offset;
  String reason = session.failed() ? session.failureReason() : readProblem.what;
  std::u16string_view name = nameAt(records, stop);
  result.problem = name.empty() ? String::format(u"decompiling stopped at offset 0x%04X: %s", stop, reason)
                                : String::format(u"decompiling stopped at offset 0x%04X (%s): %s", stop, name, reason);
  root.appendChild(makeComment(result.problem + u"; the actions from there on:"));
  for (String& line : listRecordsFrom(records, stop)) root.appendChild(makeComment(std::move(line)));
  if (readProblem.failed) {
    if (!readFailed) root.appendChild(makeComment(u"after the end of the script:"));
    for (String& line : listBytes(actions, readProblem.offset)) root.appendChild(makeComment(std::move(line)));
  }
  return result;
}

}  // namespace orvex::as2
