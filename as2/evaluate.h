// The evaluation of each action: what it pops, pushes and appends. One
// function per action (or per group of actions that differ only in the
// operator or function they stand for, which the action's row gives),
// grouped by family in the files named below; the rows of action_table.h
// name the function of each action.
//
// A simple evaluator returns false when the action fails (and has recorded
// why with fail()); a nesting evaluator, which evaluates ranges of records
// into blocks of its own, is a Task.
#pragma once

#include "as2/action_record.h"
#include "as2/context.h"
#include "as2/task.h"

namespace orvex::as2 {

// Records why `record` could not be evaluated (the first failure wins).
void fail(Context& context, const ActionRecord& record, String reason);

namespace evaluate {

// evaluate_timeline.cpp: the movie's own functions.
bool movieCall(Context&, const ActionRecord&);  // NextFrame ... StopSounds, EndDrag: f()
bool gotoFrame(Context&, const ActionRecord&);
bool gotoLabel(Context&, const ActionRecord&);
bool gotoFrame2(Context&, const ActionRecord&);
bool getURL(Context&, const ActionRecord&);
bool getURL2(Context&, const ActionRecord&);
bool setTarget(Context&, const ActionRecord&);
bool setTarget2(Context&, const ActionRecord&);
bool call(Context&, const ActionRecord&);
bool trace(Context&, const ActionRecord&);
bool removeSprite(Context&, const ActionRecord&);
bool cloneSprite(Context&, const ActionRecord&);
bool startDrag(Context&, const ActionRecord&);

// evaluate_operators.cpp: values computed from values.
bool binaryOperator(Context&, const ActionRecord&);  // Add ... Greater, bit operators
bool bitXor(Context&, const ActionRecord&);
bool logicalNot(Context&, const ActionRecord&);
bool increment(Context&, const ActionRecord&);  // Increment, Decrement
bool typeOf(Context&, const ActionRecord&);
bool builtinFunction(Context&, const ActionRecord&);  // ToInteger ... RandomNumber: f(a)
bool stringExtract(Context&, const ActionRecord&);    // StringExtract, MBStringExtract
bool getTime(Context&, const ActionRecord&);
bool conversion(Context&, const ActionRecord&);  // ToNumber, ToString
bool castOp(Context&, const ActionRecord&);

// evaluate_variables.cpp: the stack, variables, members, properties and
// registers.
bool push(Context&, const ActionRecord&);
bool pop(Context&, const ActionRecord&);
bool pushDuplicate(Context&, const ActionRecord&);
bool stackSwap(Context&, const ActionRecord&);
bool constantPool(Context&, const ActionRecord&);
bool getVariable(Context&, const ActionRecord&);
bool setVariable(Context&, const ActionRecord&);
bool defineLocal(Context&, const ActionRecord&);  // DefineLocal, DefineLocal2
bool getMember(Context&, const ActionRecord&);
bool setMember(Context&, const ActionRecord&);
bool getProperty(Context&, const ActionRecord&);
bool setProperty(Context&, const ActionRecord&);
bool storeRegister(Context&, const ActionRecord&);

// evaluate_calls.cpp: calls, construction, literals, class plumbing and
// leaving a function.
bool callFunction(Context&, const ActionRecord&);
bool callMethod(Context&, const ActionRecord&);
bool newObject(Context&, const ActionRecord&);
bool newMethod(Context&, const ActionRecord&);
bool deleteMember(Context&, const ActionRecord&);
bool deleteName(Context&, const ActionRecord&);
bool initArray(Context&, const ActionRecord&);
bool initObject(Context&, const ActionRecord&);
bool extends(Context&, const ActionRecord&);
bool implementsOp(Context&, const ActionRecord&);
bool returnValue(Context&, const ActionRecord&);
bool throwValue(Context&, const ActionRecord&);
bool unknown(Context&, const ActionRecord&);

// evaluate_blocks.cpp: actions that own the records that follow them.
Task with(Context&, const ActionRecord&);
Task waitForFrame(Context&, const ActionRecord&);  // WaitForFrame, WaitForFrame2
Task tryBlock(Context&, const ActionRecord&);

// evaluate_functions.cpp
Task defineFunction(Context&, const ActionRecord&);  // DefineFunction, DefineFunction2

// evaluate_branches.cpp: conditional and unconditional jumps, for-in.
Task branchIf(Context&, const ActionRecord&);
Task jump(Context&, const ActionRecord&);
Task enumerate(Context&, const ActionRecord&);  // Enumerator, Enumerator2

}  // namespace evaluate
}  // namespace orvex::as2
