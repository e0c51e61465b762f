// Writes ActionScript 2 byte code for tests: actions with their payloads,
// forward branches patched when their target is reached, and the source
// the decompiler prints for it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "as2/action_table.h"
#include "as2/script_decompiler.h"
#include "tests/support/swf_builder.h"

namespace orvex::test {

// One value of a Push.
struct PushItem {
  uint8_t type;
  std::string text;
  double number = 0;
  int32_t integer = 0;
};
inline PushItem str(std::string_view s) { return {0, std::string(s)}; }
inline PushItem flt(float v) { return {1, {}, v}; }
inline PushItem null() { return {2, {}}; }
inline PushItem undef() { return {3, {}}; }
inline PushItem reg(uint8_t r) { return {4, {}, 0, r}; }
inline PushItem boolean(bool b) { return {5, {}, 0, b}; }
inline PushItem dbl(double v) { return {6, {}, v}; }
inline PushItem num(int32_t v) { return {7, {}, 0, v}; }
inline PushItem cst(uint16_t index) { return {static_cast<uint8_t>(index < 256 ? 8 : 9), {}, 0, index}; }

class Actions {
 public:
  using Code = as2::ActionCode;

  // An action without payload.
  Actions& op(Code code) {
    out_.push_back(static_cast<uint8_t>(code));
    return *this;
  }
  Actions& ops(std::initializer_list<Code> codes) {
    for (Code c : codes) op(c);
    return *this;
  }
  // An action of code 0x80 or above with `payload`.
  Actions& action(uint8_t code, const Bytes& payload);
  Actions& push(std::initializer_list<PushItem> items);
  Actions& storeRegister(uint8_t r) { return action(0x87, {r}); }
  Actions& constantPool(std::initializer_list<std::string_view> strings);
  Actions& gotoFrame(uint16_t frame) { return action(0x81, {static_cast<uint8_t>(frame), static_cast<uint8_t>(frame >> 8)}); }
  Actions& getURL(std::string_view url, std::string_view target);
  Actions& setTarget(std::string_view target);
  Actions& with(const Actions& body);
  // DefineFunction ("" for a function literal) with named parameters.
  Actions& function(std::string_view name, std::initializer_list<std::string_view> parameters, const Actions& body);
  // DefineFunction2: `flags` say what to preload; each parameter with the
  // register it lives in (0: a named variable).
  struct Parameter {
    std::string_view name;
    uint8_t registerNumber;
  };
  Actions& function2(std::string_view name, uint16_t flags, std::initializer_list<Parameter> parameters,
                     const Actions& body);
  // Try with a catch variable name (empty: none) or catch register, and the
  // three blocks (finally omitted when null).
  Actions& tryCatch(const Actions& tryBody, std::string_view catchName, const Actions* catchBody,
                    const Actions* finallyBody, int catchRegister = -1);

  // Branches. A forward branch is written with offset 0 and patched by
  // land(); a backward one goes to a position taken with here().
  struct Label {
    size_t at;  // offset of the branch's SI16
  };
  Label jumpForward() { return branch(0x99); }
  Label ifForward() { return branch(0x9D); }
  Actions& land(Label label);
  size_t here() const { return out_.size(); }
  Actions& jumpBack(size_t to) { return branchTo(0x99, to); }
  Actions& ifBack(size_t to) { return branchTo(0x9D, to); }
  Actions& jumpBy(int16_t offset) { return action(0x99, {static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8)}); }
  Actions& ifBy(int16_t offset) { return action(0x9D, {static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8)}); }

  Actions& append(const Actions& more) {
    out_.insert(out_.end(), more.out_.begin(), more.out_.end());
    return *this;
  }
  Actions& end() { return op(Code::End); }
  const Bytes& bytes() const { return out_; }
  size_t size() const { return out_.size(); }

 private:
  Label branch(uint8_t code);
  Actions& branchTo(uint8_t code, size_t to);
  Bytes out_;
};

// What the decompiler makes of `actions`: the printed source with "\n"
// line ends and two blanks per indentation level, and whether it was
// complete and what went wrong.
struct Decompiled {
  std::string source;
  bool complete;
  std::string problem;
};
Decompiled decompile(const Bytes& actions, uint8_t swfVersion = 10);
inline std::string sourceOf(const Actions& actions) { return decompile(actions.bytes()).source; }

}  // namespace orvex::test
