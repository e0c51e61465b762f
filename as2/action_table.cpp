/*
 * Fills a 256-row action table at compile time by expanding the TESSAPORT_AS2_ACTIONS list once
 * per listed action. Lookups then index that table by code.
 */
#include "as2/action_table.h"

#include <array>

#include "as2/evaluate.h"

namespace orvex::as2 {
namespace {

using O = OperatorCode;

struct Meaning {
  OperatorCode op = OperatorCode::Assign;
  std::u16string_view function;
};
constexpr Meaning none() { return {}; }
constexpr Meaning op(OperatorCode code) { return {code, {}}; }
// fn leaves op at Assign and sets only the name, while op() leaves the name empty.
constexpr Meaning fn(std::u16string_view name) { return {OperatorCode::Assign, name}; }

constexpr Evaluator evaluatorOf(SimpleEvaluator f) { return {f, nullptr}; }
constexpr Evaluator evaluatorOf(NestingEvaluator f) { return {nullptr, f}; }

constexpr ActionInfo row(std::u16string_view name, Payload payload, Evaluator evaluator, Meaning meaning) {
  return {name, payload, evaluator, meaning.op, meaning.function};
}

constexpr std::array<ActionInfo, 256> makeTable() {
  std::array<ActionInfo, 256> t{};
  // Each row first gets evaluate::unknown, so unlisted codes still have an evaluator. Listed rows
  // overwrite it below.
  for (ActionInfo& entry : t) entry.evaluator = evaluatorOf(&evaluate::unknown);
// #name is stringized and joined to u"", so the row Push becomes u"Push".
#define TESSAPORT_AS2_ACTION_ROW(name, code, payload, evaluator, meaning) \
  t[code] = row(u"" #name, Payload::payload, evaluatorOf(&evaluate::evaluator), meaning);
  TESSAPORT_AS2_ACTIONS(TESSAPORT_AS2_ACTION_ROW)
#undef TESSAPORT_AS2_ACTION_ROW
  return t;
}

constexpr std::array<ActionInfo, 256> kActions = makeTable();

}  // namespace

const ActionInfo& actionInfo(uint8_t code) { return kActions[code]; }

}  // namespace orvex::as2
