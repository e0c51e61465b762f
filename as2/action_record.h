// Action records: one object per action of a script, holding its decoded
// payload, and the ordered list of them that a script is read into.
//
// Positions (start, end) are byte offsets from the first action of the
// script. The index of a record in its RecordSet is its code position:
// statements and operands made from it are stamped with that index.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "as2/action_table.h"
#include "base/string.h"

namespace orvex::as2 {

class ActionRecord {
 public:
  explicit ActionRecord(uint8_t code) : code(code) {}
  virtual ~ActionRecord();
  ActionRecord(const ActionRecord&) = delete;
  ActionRecord& operator=(const ActionRecord&) = delete;

  ActionCode action() const { return static_cast<ActionCode>(code); }
  bool isEnd() const { return code == 0; }
  // DefineFunction and DefineFunction2, whose records hold a body.
  bool definesFunction() const { return actionInfo(code).payload == Payload::Function; }
  // The record as its payload class; the caller has checked the code.
  template <class T>
  const T& as() const {
    return static_cast<const T&>(*this);
  }

  uint8_t code;
  uint32_t start = 0;  // offset of the code byte
  uint32_t end = 0;    // offset after the action, and after a function's body
};

using RecordPtr = std::unique_ptr<ActionRecord>;

// The records of one script or function body in stream order.
class RecordSet {
 public:
  RecordSet();
  ~RecordSet();
  RecordSet(RecordSet&&) noexcept;
  RecordSet& operator=(RecordSet&&) noexcept;

  int32_t size() const { return static_cast<int32_t>(records_.size()); }
  bool empty() const { return records_.empty(); }
  const ActionRecord& operator[](int32_t index) const { return *records_[static_cast<size_t>(index)]; }
  void add(RecordPtr record) { records_.push_back(std::move(record)); }

  // The record a branch lands on: `distance` bytes from the start of the
  // record at `from` (from the end of the last record when `from` is the
  // size). The smallest index whose record starts at or after that point;
  // the size when none does. Callers pass the index after the branching
  // action, since offsets count from its end.
  int32_t indexAt(int32_t from, int64_t distance) const;

  // Offset where the records end: the end of the last one, or `start`.
  uint32_t endOffset(uint32_t start) const { return records_.empty() ? start : records_.back()->end; }

 private:
  std::vector<RecordPtr> records_;
};

// ---------------------------------------------------------------------------
// Payload classes. Actions without a payload are plain ActionRecords.

// GotoFrame: a 0-based frame number.
class ActionGotoFrame : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  uint16_t frame = 0;
};

// GetURL: address and target window or level.
class ActionGetURL : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  String url;
  String target;
};

class ActionStoreRegister : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  uint8_t registerNumber = 0;
};

class ActionConstantPool : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  std::vector<String> constants;
};

// WaitForFrame (frame and skip count) and WaitForFrame2 (skip count only;
// the frame comes from the stack).
class ActionWaitForFrame : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  uint16_t frame = 0;
  uint8_t skipCount = 0;
};

class ActionSetTarget : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  String target;
};

class ActionGotoLabel : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  String label;
};

// DefineFunction and DefineFunction2. The body follows the declared
// payload in the stream and is read into a set of its own.
class ActionDefineFunction : public ActionRecord {
 public:
  // DefineFunction2 preloads these into registers 1, 2, ... in this order.
  static constexpr uint16_t kPreloadThis = 0x0001;
  static constexpr uint16_t kPreloadArguments = 0x0004;
  static constexpr uint16_t kPreloadSuper = 0x0010;
  static constexpr uint16_t kPreloadRoot = 0x0040;
  static constexpr uint16_t kPreloadParent = 0x0080;
  static constexpr uint16_t kPreloadGlobal = 0x0100;

  struct Parameter {
    String name;
    uint8_t registerNumber = 0;  // 0: a named variable (always so for DefineFunction)
  };

  using ActionRecord::ActionRecord;
  bool isVersion2() const { return action() == ActionCode::DefineFunction2; }

  String name;  // empty for a function literal
  std::vector<Parameter> parameters;
  uint8_t registerCount = 0;
  uint16_t flags = 0;
  uint16_t bodySize = 0;
  RecordSet body;
};

class ActionTry : public ActionRecord {
 public:
  static constexpr uint8_t kHasCatch = 0x01;
  static constexpr uint8_t kHasFinally = 0x02;
  static constexpr uint8_t kCatchInRegister = 0x04;

  using ActionRecord::ActionRecord;
  uint8_t flags = 0;
  uint16_t trySize = 0;
  uint16_t catchSize = 0;
  uint16_t finallySize = 0;
  uint8_t catchRegister = 0;
  String catchName;
};

class ActionWith : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  uint16_t blockSize = 0;
};

// One value of a Push.
struct PushValue {
  enum class Type : uint8_t {
    String = 0,
    Float = 1,
    Null = 2,
    Undefined = 3,
    Register = 4,
    Boolean = 5,
    Double = 6,
    Integer = 7,
    Constant8 = 8,
    Constant16 = 9,
  };
  Type type = Type::Undefined;
  String text;  // String
  double number = 0;  // Float, Double
  int32_t integer = 0;  // Integer, Boolean (0 or 1), register number, constant index
};

class ActionPush : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  std::vector<PushValue> values;
};

// Jump and If: a byte offset from the end of the action.
class ActionBranch : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  int16_t offset = 0;
};

class ActionGetURL2 : public ActionRecord {
 public:
  static constexpr uint8_t kMethodMask = 0x03;  // 0 none, 1 GET, 2 or 3 POST
  static constexpr uint8_t kLoadTarget = 0x40;  // load into a movie clip
  static constexpr uint8_t kLoadVariables = 0x80;

  using ActionRecord::ActionRecord;
  uint8_t flags = 0;
};

class ActionGotoFrame2 : public ActionRecord {
 public:
  static constexpr uint8_t kPlay = 0x01;
  static constexpr uint8_t kSceneBias = 0x02;

  using ActionRecord::ActionRecord;
  uint8_t flags = 0;
  uint16_t sceneBias = 0;
};

// An action of code 0x80 or above that no version defines, skipped by its
// length; its payload is kept to be shown.
class ActionUnknown : public ActionRecord {
 public:
  using ActionRecord::ActionRecord;
  std::vector<uint8_t> payload;
};

}  // namespace orvex::as2
