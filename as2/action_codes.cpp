/*
 * Builds, at compile time, a 256-entry table that maps each action code byte to its name as the
 * format gives it, and answers a lookup by indexing that table with the code. The names are string
 * literals, so the returned views stay valid for the whole run. Codes that are not set below keep
 * an empty view.
 */
#include "as2/action_codes.h"

#include <array>

namespace orvex::as2 {
namespace {

// Being constexpr, the whole table is filled in by the compiler. No work happens at run time and
// none on first use.
constexpr std::array<std::u16string_view, 256> makeNames() {
  // The braces value-initialize the array, so each of the 256 views starts empty. An empty view is
  // what a lookup of an unset code returns.
  std::array<std::u16string_view, 256> n{};
  // The lambda indexes by the enum's underlying byte, so ActionCode::Push (0x96) lands at index
  // 150. A uint8_t index is always within 0..255, so no call can write past the array. If a code
  // were set twice, the later name would win.
  auto set = [&n](ActionCode code, std::u16string_view name) { n[static_cast<uint8_t>(code)] = name; };
  set(ActionCode::End, u"End");
  set(ActionCode::NextFrame, u"NextFrame");
  set(ActionCode::PreviousFrame, u"PreviousFrame");
  set(ActionCode::Play, u"Play");
  set(ActionCode::Stop, u"Stop");
  set(ActionCode::ToggleQuality, u"ToggleQuality");
  set(ActionCode::StopSounds, u"StopSounds");
  set(ActionCode::Add, u"Add");
  set(ActionCode::Subtract, u"Subtract");
  set(ActionCode::Multiply, u"Multiply");
  set(ActionCode::Divide, u"Divide");
  set(ActionCode::Equals, u"Equals");
  set(ActionCode::Less, u"Less");
  set(ActionCode::And, u"And");
  set(ActionCode::Or, u"Or");
  set(ActionCode::Not, u"Not");
  set(ActionCode::StringEquals, u"StringEquals");
  set(ActionCode::StringLength, u"StringLength");
  set(ActionCode::StringExtract, u"StringExtract");
  set(ActionCode::Pop, u"Pop");
  set(ActionCode::ToInteger, u"ToInteger");
  set(ActionCode::GetVariable, u"GetVariable");
  set(ActionCode::SetVariable, u"SetVariable");
  set(ActionCode::SetTarget2, u"SetTarget2");
  set(ActionCode::StringAdd, u"StringAdd");
  set(ActionCode::GetProperty, u"GetProperty");
  set(ActionCode::SetProperty, u"SetProperty");
  set(ActionCode::CloneSprite, u"CloneSprite");
  set(ActionCode::RemoveSprite, u"RemoveSprite");
  set(ActionCode::Trace, u"Trace");
  set(ActionCode::StartDrag, u"StartDrag");
  set(ActionCode::EndDrag, u"EndDrag");
  set(ActionCode::StringLess, u"StringLess");
  set(ActionCode::Throw, u"Throw");
  set(ActionCode::CastOp, u"CastOp");
  set(ActionCode::ImplementsOp, u"ImplementsOp");
  set(ActionCode::RandomNumber, u"RandomNumber");
  set(ActionCode::MBStringLength, u"MBStringLength");
  set(ActionCode::CharToAscii, u"CharToAscii");
  set(ActionCode::AsciiToChar, u"AsciiToChar");
  set(ActionCode::GetTime, u"GetTime");
  set(ActionCode::MBStringExtract, u"MBStringExtract");
  set(ActionCode::MBCharToAscii, u"MBCharToAscii");
  set(ActionCode::MBAsciiToChar, u"MBAsciiToChar");
  set(ActionCode::Delete, u"Delete");
  set(ActionCode::Delete2, u"Delete2");
  set(ActionCode::DefineLocal, u"DefineLocal");
  set(ActionCode::CallFunction, u"CallFunction");
  set(ActionCode::Return, u"Return");
  set(ActionCode::Modulo, u"Modulo");
  set(ActionCode::NewObject, u"NewObject");
  set(ActionCode::DefineLocal2, u"DefineLocal2");
  set(ActionCode::InitArray, u"InitArray");
  set(ActionCode::InitObject, u"InitObject");
  set(ActionCode::TypeOf, u"TypeOf");
  set(ActionCode::TargetPath, u"TargetPath");
  set(ActionCode::Enumerator, u"Enumerator");
  set(ActionCode::Add2, u"Add2");
  set(ActionCode::Less2, u"Less2");
  set(ActionCode::Equals2, u"Equals2");
  set(ActionCode::ToNumber, u"ToNumber");
  set(ActionCode::ToString, u"ToString");
  set(ActionCode::PushDuplicate, u"PushDuplicate");
  set(ActionCode::StackSwap, u"StackSwap");
  set(ActionCode::GetMember, u"GetMember");
  set(ActionCode::SetMember, u"SetMember");
  set(ActionCode::Increment, u"Increment");
  set(ActionCode::Decrement, u"Decrement");
  set(ActionCode::CallMethod, u"CallMethod");
  set(ActionCode::NewMethod, u"NewMethod");
  set(ActionCode::InstanceOf, u"InstanceOf");
  set(ActionCode::Enumerator2, u"Enumerator2");
  set(ActionCode::BitAnd, u"BitAnd");
  set(ActionCode::BitOr, u"BitOr");
  set(ActionCode::BitXor, u"BitXor");
  set(ActionCode::BitLShift, u"BitLShift");
  set(ActionCode::BitRShift, u"BitRShift");
  set(ActionCode::BitURShift, u"BitURShift");
  set(ActionCode::StrictEquals, u"StrictEquals");
  set(ActionCode::Greater, u"Greater");
  set(ActionCode::StringGreater, u"StringGreater");
  set(ActionCode::Extends, u"Extends");
  set(ActionCode::GotoFrame, u"GotoFrame");
  set(ActionCode::GetURL, u"GetURL");
  set(ActionCode::StoreRegister, u"StoreRegister");
  set(ActionCode::ConstantPool, u"ConstantPool");
  set(ActionCode::WaitForFrame, u"WaitForFrame");
  set(ActionCode::SetTarget, u"SetTarget");
  set(ActionCode::GotoLabel, u"GotoLabel");
  set(ActionCode::WaitForFrame2, u"WaitForFrame2");
  set(ActionCode::DefineFunction2, u"DefineFunction2");
  set(ActionCode::Try, u"Try");
  set(ActionCode::With, u"With");
  set(ActionCode::Push, u"Push");
  set(ActionCode::Jump, u"Jump");
  set(ActionCode::GetURL2, u"GetURL2");
  set(ActionCode::DefineFunction, u"DefineFunction");
  set(ActionCode::If, u"If");
  set(ActionCode::Call, u"Call");
  set(ActionCode::GotoFrame2, u"GotoFrame2");
  // The array is returned by value out of the constant evaluation and copied into kNames below.
  return n;
}

// As a constexpr variable, kNames is constant-initialized. Code in other translation units that
// runs during static initialization therefore already sees a filled table.
constexpr std::array<std::u16string_view, 256> kNames = makeNames();

}  // namespace

// Every uint8_t value is a valid index into the 256 entries, so the lookup needs no bounds check.
// A code with no name, such as 0x01, yields an empty view.
std::u16string_view actionName(uint8_t code) { return kNames[code]; }

}  // namespace orvex::as2
