// Which function evaluates which action.
#include <array>

#include "as2/evaluate.h"

namespace orvex::as2 {
namespace {

using A = ActionCode;
namespace e = evaluate;

// makeTable fills one slot per action byte, so a code is looked up by indexing and never by
// search. An Evaluator holds either a simple or a nesting function, with the other member set to
// nullptr. Both helpers overwrite the whole slot, so registering a code a second time replaces its
// first evaluator.
constexpr std::array<Evaluator, 256> makeTable() {
  std::array<Evaluator, 256> t{};
  // Every code starts at e::unknown. A byte that nothing below registers still resolves to a
  // callable evaluator instead of an empty slot.
  for (Evaluator& entry : t) entry.simple = e::unknown;
  // The cast keeps the index within 0 to 255, so no registration can write outside the 256 slots.
  auto simple = [&t](A code, SimpleEvaluator f) { t[static_cast<uint8_t>(code)] = {f, nullptr}; };
  auto nesting = [&t](A code, NestingEvaluator f) { t[static_cast<uint8_t>(code)] = {nullptr, f}; };

  // These seven actions all go to the one function e::movieCall, and so do the groups in the other
  // loops below. Such a shared function receives the same evaluator for every code in its group.
  for (A code : {A::NextFrame, A::PreviousFrame, A::Play, A::Stop, A::ToggleQuality, A::StopSounds, A::EndDrag})
    simple(code, e::movieCall);
  simple(A::GotoFrame, e::gotoFrame);
  simple(A::GotoLabel, e::gotoLabel);
  simple(A::GotoFrame2, e::gotoFrame2);
  simple(A::GetURL, e::getURL);
  simple(A::GetURL2, e::getURL2);
  simple(A::SetTarget, e::setTarget);
  simple(A::SetTarget2, e::setTarget2);
  simple(A::Call, e::call);
  simple(A::Trace, e::trace);
  simple(A::RemoveSprite, e::removeSprite);
  simple(A::CloneSprite, e::cloneSprite);
  simple(A::StartDrag, e::startDrag);

  for (A code : {A::Add, A::Add2, A::StringAdd, A::Subtract, A::Multiply, A::Divide, A::Modulo, A::Equals, A::Equals2,
                 A::StringEquals, A::StrictEquals, A::Less, A::Less2, A::StringLess, A::Greater, A::StringGreater,
                 A::And, A::Or, A::BitAnd, A::BitOr, A::BitLShift, A::BitRShift, A::BitURShift, A::InstanceOf})
    simple(code, e::binaryOperator);
  // BitXor has its own entry, separate from the other bitwise operators, which are in the
  // e::binaryOperator list above.
  simple(A::BitXor, e::bitXor);
  simple(A::Not, e::logicalNot);
  simple(A::Increment, e::increment);
  // Decrement is registered with e::increment, the same function as Increment. Pairs such as
  // DefineLocal and DefineLocal2, or the two StringExtract actions, likewise share one function.
  simple(A::Decrement, e::increment);
  simple(A::TypeOf, e::typeOf);
  for (A code : {A::ToInteger, A::CharToAscii, A::AsciiToChar, A::MBCharToAscii, A::MBAsciiToChar, A::StringLength,
                 A::MBStringLength, A::TargetPath, A::RandomNumber})
    simple(code, e::builtinFunction);
  simple(A::StringExtract, e::stringExtract);
  simple(A::MBStringExtract, e::stringExtract);
  simple(A::GetTime, e::getTime);
  simple(A::ToNumber, e::conversion);
  simple(A::ToString, e::conversion);
  simple(A::CastOp, e::castOp);

  simple(A::Push, e::push);
  simple(A::Pop, e::pop);
  simple(A::PushDuplicate, e::pushDuplicate);
  simple(A::StackSwap, e::stackSwap);
  simple(A::ConstantPool, e::constantPool);
  simple(A::GetVariable, e::getVariable);
  simple(A::SetVariable, e::setVariable);
  simple(A::DefineLocal, e::defineLocal);
  simple(A::DefineLocal2, e::defineLocal);
  simple(A::GetMember, e::getMember);
  simple(A::SetMember, e::setMember);
  simple(A::GetProperty, e::getProperty);
  simple(A::SetProperty, e::setProperty);
  simple(A::StoreRegister, e::storeRegister);

  simple(A::CallFunction, e::callFunction);
  simple(A::CallMethod, e::callMethod);
  simple(A::NewObject, e::newObject);
  simple(A::NewMethod, e::newMethod);
  simple(A::Delete, e::deleteMember);
  simple(A::Delete2, e::deleteName);
  simple(A::InitArray, e::initArray);
  simple(A::InitObject, e::initObject);
  simple(A::Extends, e::extends);
  simple(A::ImplementsOp, e::implementsOp);
  simple(A::Return, e::returnValue);
  simple(A::Throw, e::throwValue);

  // From here on the codes take the NestingEvaluator signature through `nesting`, which sets the
  // simple member to nullptr.
  nesting(A::With, e::with);
  nesting(A::WaitForFrame, e::waitForFrame);
  nesting(A::WaitForFrame2, e::waitForFrame);
  nesting(A::Try, e::tryBlock);
  nesting(A::DefineFunction, e::defineFunction);
  nesting(A::DefineFunction2, e::defineFunction);
  nesting(A::If, e::branchIf);
  nesting(A::Jump, e::jump);
  nesting(A::Enumerator, e::enumerate);
  nesting(A::Enumerator2, e::enumerate);
  return t;
}

// Because this is constexpr, the table is built at compile time, and makeTable must stay usable in
// a constant expression.
constexpr std::array<Evaluator, 256> kEvaluators = makeTable();

}  // namespace

// A uint8_t index is never above 255, so every byte maps to a slot in the 256-entry table. The
// reference points into static storage.
const Evaluator& evaluatorFor(uint8_t code) { return kEvaluators[code]; }

}  // namespace orvex::as2
