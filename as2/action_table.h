// What the decompiler knows about every action of SWF byte code (versions
// 1 to 10), one row per action: its name and code, how its payload is laid
// out (which the reader and the listing follow), the function that
// evaluates it (evaluate.h), and, for actions that share that function,
// the operator or function of the source the action stands for.
//
// Codes below 0x80 are one byte; codes from 0x80 on are followed by a UI16
// payload length, so that a player can skip an action it does not know.
#pragma once

#include <cstdint>
#include <string_view>

#include "code/operator_table.h"

namespace orvex::as2 {

class ActionRecord;
class Context;
class Task;

// The payload layouts, each read into its record class (action_record.h).
enum class Payload : uint8_t {
  None,
  GotoFrame,      // u16 frame
  GetURL,         // string url, string target
  StoreRegister,  // u8 register
  ConstantPool,   // u16 count, strings
  WaitForFrame,   // u16 frame, u8 skip count
  WaitForFrame2,  // u8 skip count
  SetTarget,      // string target
  GotoLabel,      // string label
  Function,       // DefineFunction(2) header; the body follows the payload
  Try,            // flags, sizes, catch register or name
  With,           // u16 block size
  Push,           // typed values
  Branch,         // s16 offset
  GetURL2,        // u8 flags
  GotoFrame2,     // u8 flags, u16 scene bias when flagged
};

// A simple evaluator returns false when the action fails (and has recorded
// why); a nesting evaluator, which evaluates ranges of records into blocks
// of its own, is a Task.
using SimpleEvaluator = bool (*)(Context&, const ActionRecord&);
using NestingEvaluator = Task (*)(Context&, const ActionRecord&);

struct Evaluator {
  SimpleEvaluator simple = nullptr;
  NestingEvaluator nesting = nullptr;
};

// The rows: X(name, code, payload layout, evaluator, meaning). The meaning
// is op(O::operator) for an action evaluated as an operator, call(name) for
// one evaluated as a call of a function or a conversion to a type, and
// none() for the rest.
#define TESSAPORT_AS2_ACTIONS(X)                                                    \
  X(End, 0x00, None, unknown, none())                                               \
  X(NextFrame, 0x04, None, movieCall, fn(u"nextFrame"))                             \
  X(PreviousFrame, 0x05, None, movieCall, fn(u"prevFrame"))                         \
  X(Play, 0x06, None, movieCall, fn(u"play"))                                       \
  X(Stop, 0x07, None, movieCall, fn(u"stop"))                                       \
  X(ToggleQuality, 0x08, None, movieCall, fn(u"toggleHighQuality"))                 \
  X(StopSounds, 0x09, None, movieCall, fn(u"stopAllSounds"))                        \
  X(Add, 0x0A, None, binaryOperator, op(O::Add))                                    \
  X(Subtract, 0x0B, None, binaryOperator, op(O::Subtract))                          \
  X(Multiply, 0x0C, None, binaryOperator, op(O::Multiply))                          \
  X(Divide, 0x0D, None, binaryOperator, op(O::Divide))                              \
  X(Equals, 0x0E, None, binaryOperator, op(O::Equal))                               \
  X(Less, 0x0F, None, binaryOperator, op(O::Less))                                  \
  X(And, 0x10, None, binaryOperator, op(O::LogicalAnd))                             \
  X(Or, 0x11, None, binaryOperator, op(O::LogicalOr))                               \
  X(Not, 0x12, None, logicalNot, none())                                            \
  X(StringEquals, 0x13, None, binaryOperator, op(O::Equal))                         \
  X(StringLength, 0x14, None, builtinFunction, fn(u"length"))                       \
  X(StringExtract, 0x15, None, stringExtract, fn(u"substring"))                     \
  X(Pop, 0x17, None, pop, none())                                                   \
  X(ToInteger, 0x18, None, builtinFunction, fn(u"int"))                             \
  X(GetVariable, 0x1C, None, getVariable, none())                                   \
  X(SetVariable, 0x1D, None, setVariable, none())                                   \
  X(SetTarget2, 0x20, None, setTarget2, none())                                     \
  X(StringAdd, 0x21, None, binaryOperator, op(O::Add))                              \
  X(GetProperty, 0x22, None, getProperty, none())                                   \
  X(SetProperty, 0x23, None, setProperty, none())                                   \
  X(CloneSprite, 0x24, None, cloneSprite, none())                                   \
  X(RemoveSprite, 0x25, None, removeSprite, none())                                 \
  X(Trace, 0x26, None, trace, none())                                               \
  X(StartDrag, 0x27, None, startDrag, none())                                       \
  X(EndDrag, 0x28, None, movieCall, fn(u"stopDrag"))                                \
  X(StringLess, 0x29, None, binaryOperator, op(O::Less))                            \
  X(Throw, 0x2A, None, throwValue, none())                                          \
  X(CastOp, 0x2B, None, castOp, none())                                             \
  X(ImplementsOp, 0x2C, None, implementsOp, none())                                 \
  X(RandomNumber, 0x30, None, builtinFunction, fn(u"random"))                       \
  X(MBStringLength, 0x31, None, builtinFunction, fn(u"mblength"))                   \
  X(CharToAscii, 0x32, None, builtinFunction, fn(u"ord"))                           \
  X(AsciiToChar, 0x33, None, builtinFunction, fn(u"chr"))                           \
  X(GetTime, 0x34, None, getTime, none())                                           \
  X(MBStringExtract, 0x35, None, stringExtract, fn(u"mbsubstring"))                 \
  X(MBCharToAscii, 0x36, None, builtinFunction, fn(u"mbord"))                       \
  X(MBAsciiToChar, 0x37, None, builtinFunction, fn(u"mbchr"))                       \
  X(Delete, 0x3A, None, deleteMember, none())                                       \
  X(Delete2, 0x3B, None, deleteName, none())                                        \
  X(DefineLocal, 0x3C, None, defineLocal, none())                                   \
  X(CallFunction, 0x3D, None, callFunction, none())                                 \
  X(Return, 0x3E, None, returnValue, none())                                        \
  X(Modulo, 0x3F, None, binaryOperator, op(O::Modulo))                              \
  X(NewObject, 0x40, None, newObject, none())                                       \
  X(DefineLocal2, 0x41, None, defineLocal, none())                                  \
  X(InitArray, 0x42, None, initArray, none())                                       \
  X(InitObject, 0x43, None, initObject, none())                                     \
  X(TypeOf, 0x44, None, typeOf, none())                                             \
  X(TargetPath, 0x45, None, builtinFunction, fn(u"targetPath"))                     \
  X(Enumerator, 0x46, None, enumerate, none())                                      \
  X(Add2, 0x47, None, binaryOperator, op(O::Add))                                   \
  X(Less2, 0x48, None, binaryOperator, op(O::Less))                                 \
  X(Equals2, 0x49, None, binaryOperator, op(O::Equal))                              \
  X(ToNumber, 0x4A, None, conversion, fn(u"Number"))                                \
  X(ToString, 0x4B, None, conversion, fn(u"String"))                                \
  X(PushDuplicate, 0x4C, None, pushDuplicate, none())                               \
  X(StackSwap, 0x4D, None, stackSwap, none())                                       \
  X(GetMember, 0x4E, None, getMember, none())                                       \
  X(SetMember, 0x4F, None, setMember, none())                                       \
  X(Increment, 0x50, None, increment, op(O::Add))                                   \
  X(Decrement, 0x51, None, increment, op(O::Subtract))                              \
  X(CallMethod, 0x52, None, callMethod, none())                                     \
  X(NewMethod, 0x53, None, newMethod, none())                                       \
  X(InstanceOf, 0x54, None, binaryOperator, op(O::InstanceOf))                      \
  X(Enumerator2, 0x55, None, enumerate, none())                                     \
  X(BitAnd, 0x60, None, binaryOperator, op(O::BitAnd))                              \
  X(BitOr, 0x61, None, binaryOperator, op(O::BitOr))                                \
  X(BitXor, 0x62, None, bitXor, none())                                             \
  X(BitLShift, 0x63, None, binaryOperator, op(O::ShiftLeft))                        \
  X(BitRShift, 0x64, None, binaryOperator, op(O::ShiftRight))                       \
  X(BitURShift, 0x65, None, binaryOperator, op(O::UnsignedShiftRight))              \
  X(StrictEquals, 0x66, None, binaryOperator, op(O::StrictEqual))                   \
  X(Greater, 0x67, None, binaryOperator, op(O::Greater))                            \
  X(StringGreater, 0x68, None, binaryOperator, op(O::Greater))                      \
  X(Extends, 0x69, None, extends, none())                                           \
  X(GotoFrame, 0x81, GotoFrame, gotoFrame, none())                                  \
  X(GetURL, 0x83, GetURL, getURL, none())                                           \
  X(StoreRegister, 0x87, StoreRegister, storeRegister, none())                      \
  X(ConstantPool, 0x88, ConstantPool, constantPool, none())                         \
  X(WaitForFrame, 0x8A, WaitForFrame, waitForFrame, none())                         \
  X(SetTarget, 0x8B, SetTarget, setTarget, none())                                  \
  X(GotoLabel, 0x8C, GotoLabel, gotoLabel, none())                                  \
  X(WaitForFrame2, 0x8D, WaitForFrame2, waitForFrame, none())                       \
  X(DefineFunction2, 0x8E, Function, defineFunction, none())                        \
  X(Try, 0x8F, Try, tryBlock, none())                                               \
  X(With, 0x94, With, with, none())                                                 \
  X(Push, 0x96, Push, push, none())                                                 \
  X(Jump, 0x99, Branch, jump, none())                                               \
  X(GetURL2, 0x9A, GetURL2, getURL2, none())                                        \
  X(DefineFunction, 0x9B, Function, defineFunction, none())                         \
  X(If, 0x9D, Branch, branchIf, none())                                             \
  X(Call, 0x9E, None, call, none())                                                 \
  X(GotoFrame2, 0x9F, GotoFrame2, gotoFrame2, none())

#define TESSAPORT_AS2_ACTION_CODE(name, code, payload, evaluator, meaning) name = code,
enum class ActionCode : uint8_t { TESSAPORT_AS2_ACTIONS(TESSAPORT_AS2_ACTION_CODE) };
#undef TESSAPORT_AS2_ACTION_CODE

// Actions from this code on carry a UI16 payload length.
inline constexpr uint8_t kFirstLongAction = 0x80;

struct ActionInfo {
  // The name as the format gives it ("Push", "DefineFunction2"); empty for
  // a code that no SWF version defines.
  std::u16string_view name;
  Payload payload = Payload::None;
  // Unknown codes have an evaluator that shows them as a comment.
  Evaluator evaluator;
  // The meaning: an operator, or a function or type name.
  OperatorCode op = OperatorCode::Assign;
  std::u16string_view function;
};

const ActionInfo& actionInfo(uint8_t code);
inline std::u16string_view actionName(uint8_t code) { return actionInfo(code).name; }
inline bool isKnownAction(uint8_t code) { return !actionName(code).empty(); }

}  // namespace orvex::as2
