/*
 * Implements a UTF-16 string whose text sits in a heap block shared by reference count and copied
 * before any change while shared. Every empty string points at one static block whose negative
 * count keeps it from being counted or freed. Appends grow the block through reserveForAppend,
 * in-place edits unshare it through makeWritable, and callers then set length and NUL through
 * setLength. The second half expands printf-style patterns by parsing each conversion into a Spec
 * and printing numbers through snprintf with a rebuilt narrow format.
 */
#include "base/string.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/codepage.h"
#include "resources/string_table.h"

namespace orvex {

// ---------------------------------------------------------------------------
// Blocks

String::Block* String::emptyBlock() {
  // Never written: every change first replaces it with a heap block.
  static Block empty{0, 0, -1, {0}};
  return &empty;
}

String::Block* String::allocate(int32_t capacity) {
  // Capacity is capped near half of the int32 maximum so the byte count stays in range; one extra
  // unit holds the NUL, so capacity 10 takes 22 bytes of text.
  if (capacity < 0 || capacity > std::numeric_limits<int32_t>::max() / 2 - 16) throw std::bad_alloc();
  const size_t bytes = offsetof(Block, text) + (static_cast<size_t>(capacity) + 1) * sizeof(char16_t);
  auto* b = static_cast<Block*>(::operator new(bytes));
  b->length = 0;
  b->capacity = capacity;
  b->refs = 1;
  b->text[0] = 0;
  return b;
}

String::String() noexcept : block_(emptyBlock()) {}

String::String(const char16_t* text) : block_(emptyBlock()) {
  if (text) append(std::u16string_view(text));
}

String::String(const char16_t* text, int32_t length) : block_(emptyBlock()) {
  if (text && length > 0) append(text, length);
}

String::String(std::u16string_view text) : block_(emptyBlock()) { append(text); }

String::String(const String& other) noexcept : block_(other.block_) {
  // The empty block is shared without counting: its count is negative, so copies of an empty
  // string never touch it.
  if (block_->refs > 0) ++block_->refs;
}

// Moving leaves the source on the empty block, so its destructor frees nothing.
String::String(String&& other) noexcept : block_(other.block_) { other.block_ = emptyBlock(); }

String& String::operator=(const String& other) noexcept {
  // Assigning a string that already shares this block does nothing, which also covers
  // self-assignment.
  if (block_ != other.block_) {
    release();
    block_ = other.block_;
    if (block_->refs > 0) ++block_->refs;
  }
  return *this;
}

String& String::operator=(String&& other) noexcept {
  if (this != &other) {
    release();
    block_ = other.block_;
    other.block_ = emptyBlock();
  }
  return *this;
}

String& String::operator=(std::u16string_view text) {
  String copy(text);
  return *this = std::move(copy);
}

String::~String() { release(); }

void String::release() {
  // Tested by address, not by the count alone: this lets the compiler see
  // that the static empty block never reaches operator delete (mingw-w64's
  // g++ warns otherwise).
  if (block_ != emptyBlock() && --block_->refs == 0) ::operator delete(block_);
  block_ = emptyBlock();
}

// An unshared block that is large enough is returned as is. Otherwise a fresh block of exactly
// `needed` units takes at most `needed` old units when keepContent is set, or starts empty, and
// the caller sets the length.
char16_t* String::makeWritable(int32_t needed, bool keepContent) {
  if (needed < 0) needed = 0;
  if (block_->refs == 1 && block_->capacity >= needed) return block_->text;
  Block* fresh = allocate(needed);
  if (keepContent) {
    const int32_t keep = std::min(block_->length, needed);
    std::memcpy(fresh->text, block_->text, static_cast<size_t>(keep) * sizeof(char16_t));
    fresh->length = keep;
    fresh->text[keep] = 0;
  }
  release();
  block_ = fresh;
  return block_->text;
}

char16_t* String::reserveForAppend(int32_t needed) {
  if (block_->refs == 1 && block_->capacity >= needed) return block_->text;
  // Grow by half again at least, so that appending piece by piece stays
  // linear overall.
  int64_t capacity = needed;
  // Only an unshared block grows by half plus 8: at capacity 100, appending one unit gives 158. A
  // shared block is copied at exactly `needed`.
  if (block_->refs == 1) capacity = std::max<int64_t>(needed, int64_t(block_->capacity) + block_->capacity / 2 + 8);
  capacity = std::min<int64_t>(capacity, std::numeric_limits<int32_t>::max() / 2 - 16);
  // After clamping, a request beyond the cap cannot be met and throws instead of allocating too
  // little.
  if (capacity < needed) throw std::bad_alloc();
  Block* fresh = allocate(static_cast<int32_t>(capacity));
  std::memcpy(fresh->text, block_->text, static_cast<size_t>(block_->length) * sizeof(char16_t));
  fresh->length = block_->length;
  fresh->text[fresh->length] = 0;
  release();
  block_ = fresh;
  return block_->text;
}

void String::setLength(int32_t n) {
  if (block_->refs < 0) return;  // the empty block stays as it is
  // A negative n measures the text up to its first NUL within the capacity.
  if (n < 0) {
    n = 0;
    while (n < block_->capacity && block_->text[n]) ++n;
  }
  // Never beyond capacity, so the NUL written next stays inside the block.
  n = std::min(n, block_->capacity);
  block_->length = n;
  block_->text[n] = 0;
}

String& String::append(char16_t c) {
  const int32_t len = length();
  char16_t* text = reserveForAppend(len + 1);
  text[len] = c;
  setLength(len + 1);
  return *this;
}

String& String::append(const char16_t* text, int32_t count) {
  if (!text || count <= 0) return *this;
  const int32_t len = length();
  if (count > std::numeric_limits<int32_t>::max() - len) throw std::bad_alloc();
  // `text` may point into this string's own block, which reserving can free.
  if (text >= block_->text && text <= block_->text + len) {
    // The units are appended from this copy, whose block the recursive append does not free.
    String copy(text, count);
    return append(copy.data(), count);
  }
  char16_t* dest = reserveForAppend(len + count);
  std::memcpy(dest + len, text, static_cast<size_t>(count) * sizeof(char16_t));
  setLength(len + count);
  return *this;
}

String& String::appendUtf8(std::string_view bytes) { return append(platform::utf8ToUtf16(bytes)); }

void String::removeFirst(int32_t n) {
  if (n <= 0) return;
  const int32_t len = length();
  // Removing all units or more leaves the string on the shared empty block.
  if (n >= len) {
    release();
    return;
  }
  // Unshares before memmove so other strings sharing the block keep their text.
  char16_t* text = makeWritable(len, true);
  std::memmove(text, text + n, static_cast<size_t>(len - n) * sizeof(char16_t));
  setLength(len - n);
}

bool String::equals(const char16_t* text) const {
  if (!text) return empty();
  const char16_t* a = block_->text;
  int32_t i = 0;
  // Stops after this string's length, so "ab" equals u"ab" but not u"a", which differs at its NUL,
  // or u"abc", which fails the final test.
  for (; i < block_->length; ++i)
    if (text[i] != a[i]) return false;  // also stops at text's NUL
  return text[i] == 0;
}

String String::fromUtf8(std::string_view bytes) { return String(platform::utf8ToUtf16(bytes)); }

String String::fromAnsi(std::string_view bytes) { return String(platform::ansiToUtf16(bytes)); }

String String::load(uint32_t id) { return String(stringTableEntry(id)); }

std::string String::toUtf8() const { return platform::utf16ToUtf8(view()); }

String operator+(const String& a, std::u16string_view b) {
  // The copy shares a's block; append unshares it before writing, leaving a unchanged.
  String s(a);
  s.append(b);
  return s;
}

// ---------------------------------------------------------------------------
// Formatting

FormatArg::FormatArg(const String& text) : kind_(Kind::Text16), t16_(text.view()) {}

int64_t FormatArg::asSigned() const {
  switch (kind_) {
    case Kind::Signed: return i_;
    case Kind::Unsigned: return static_cast<int64_t>(u_);
    // Doubles outside about plus or minus 9.2e18, and NaN, whose comparisons are false, give 0
    // instead of an out-of-range conversion.
    case Kind::Double: return d_ >= -9.2e18 && d_ <= 9.2e18 ? static_cast<int64_t>(d_) : 0;
    default: return 0;
  }
}

// Goes through the signed value, so -1 gives 2^64-1 and a double of 1e19 gives 0.
uint64_t FormatArg::asUnsigned() const { return static_cast<uint64_t>(asSigned()); }

double FormatArg::asDouble() const {
  switch (kind_) {
    case Kind::Signed: return static_cast<double>(i_);
    case Kind::Unsigned: return static_cast<double>(u_);
    case Kind::Double: return d_;
    default: return 0;
  }
}

namespace {

struct Spec {
  bool left = false;
  bool zero = false;
  std::string flags;  // as written, for snprintf
  int width = -1;
  int precision = -1;
  bool wide = false;  // ll, I64, j, z, t, q: the value keeps 64 bits
  char conv = 0;
};

// Each byte becomes one UTF-16 unit, which covers the ASCII that snprintf writes for numbers.
void appendAscii(String& out, const char* text, size_t n) {
  for (size_t i = 0; i < n; ++i) out.append(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
}

// Pads with spaces only, on the left unless '-' was given; the '0' flag has no effect here.
void appendPadded(String& out, std::u16string_view text, const Spec& spec) {
  const int pad = spec.width > static_cast<int>(text.size()) ? spec.width - static_cast<int>(text.size()) : 0;
  if (!spec.left)
    for (int i = 0; i < pad; ++i) out.append(u' ');
  out.append(text);
  if (spec.left)
    for (int i = 0; i < pad; ++i) out.append(u' ');
}

void appendNumber(String& out, const Spec& spec, const FormatArg& arg) {
  // Rebuilds a narrow C format such as "%-08.3lld" from the recorded flags, width, precision,
  // length and conversion.
  char fmt[48];
  char* f = fmt;
  *f++ = '%';
  for (char c : spec.flags) *f++ = c;
  char buffer[512];
  const int width = std::min(spec.width, 400);
  const int precision = std::min(spec.precision, 400);
  int n;
  auto finish = [&](const char* length) {
    if (width >= 0) f += std::snprintf(f, 8, "%d", width);
    if (precision >= 0) f += std::snprintf(f, 8, ".%d", precision);
    for (const char* l = length; *l; ++l) *f++ = *l;
    *f++ = spec.conv;
    *f = 0;
  };
  switch (spec.conv) {
    case 'd':
    case 'i':
      // Without wide, the value is cut to 32 bits first: %d of 4294967297 prints 1, and %x of -1
      // prints ffffffff.
      finish("ll");
      n = std::snprintf(buffer, sizeof buffer, fmt,
                        spec.wide ? static_cast<long long>(arg.asSigned())
                                  : static_cast<long long>(static_cast<int32_t>(arg.asSigned())));
      break;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
      finish("ll");
      n = std::snprintf(buffer, sizeof buffer, fmt,
                        spec.wide ? static_cast<unsigned long long>(arg.asUnsigned())
                                  : static_cast<unsigned long long>(static_cast<uint32_t>(arg.asUnsigned())));
      break;
    default:  // f F e E g G a A
      finish("");
      n = std::snprintf(buffer, sizeof buffer, fmt, arg.asDouble());
      break;
  }
  // snprintf returns the length it would have needed, which a long %f can exceed; the copy stops
  // at what the buffer holds.
  if (n > 0) appendAscii(out, buffer, std::min<size_t>(static_cast<size_t>(n), sizeof buffer - 1));
}

}  // namespace

String& String::appendFormatArgs(std::u16string_view fmt, std::span<const FormatArg> args) {
  if (fmt.data() >= block_->text && fmt.data() <= block_->text + block_->length) {
    // The format lives in this string, which appending can move.
    const std::u16string copy(fmt);
    return appendFormatArgs(copy, args);
  }
  size_t next = 0;
  // Arguments are taken strictly in order, each * width or precision consuming one; past the end
  // take gives null.
  auto take = [&]() -> const FormatArg* { return next < args.size() ? &args[next++] : nullptr; };
  const size_t n = fmt.size();
  size_t i = 0;
  while (i < n) {
    // Copy the literal run up to the next '%'.
    size_t j = fmt.find(u'%', i);
    if (j == std::u16string_view::npos) j = n;
    append(fmt.substr(i, j - i));
    if (j >= n) break;
    i = j + 1;
    // "%%" prints one '%' and takes no argument.
    if (i < n && fmt[i] == u'%') {
      append(u'%');
      ++i;
      continue;
    }
    Spec spec;
    // Every flag character is kept in spec.flags for snprintf; '-' and '0' are also noted for
    // padding, and the first other character ends the flags.
    for (; i < n; ++i) {
      const char16_t c = fmt[i];
      if (c == u'-') spec.left = true;
      else if (c == u'0') spec.zero = true;
      else if (c != u'+' && c != u' ' && c != u'#') break;
      spec.flags.push_back(static_cast<char>(c));
    }
    if (i < n && fmt[i] == u'*') {
      const FormatArg* a = take();
      spec.width = a ? static_cast<int>(a->asSigned()) : 0;
      // A negative * width means left alignment with its absolute value: width -5 pads on the
      // right to 5.
      if (spec.width < 0) spec.left = true, spec.flags.push_back('-'), spec.width = -spec.width;
      ++i;
    } else {
      while (i < n && fmt[i] >= u'0' && fmt[i] <= u'9') {
        // Width starts at -1, hence the max: "12" reads 0*10+1, then 1*10+2. It is capped at
        // 100000.
        spec.width = std::max(spec.width, 0) * 10 + (fmt[i] - u'0');
        if (spec.width > 100000) spec.width = 100000;
        ++i;
      }
    }
    if (i < n && fmt[i] == u'.') {
      ++i;
      spec.precision = 0;
      if (i < n && fmt[i] == u'*') {
        const FormatArg* a = take();
        spec.precision = a ? static_cast<int>(a->asSigned()) : 0;
        // A negative * precision counts as none given.
        if (spec.precision < 0) spec.precision = -1;
        ++i;
      } else {
        while (i < n && fmt[i] >= u'0' && fmt[i] <= u'9') {
          spec.precision = spec.precision * 10 + (fmt[i] - u'0');
          if (spec.precision > 100000) spec.precision = 100000;
          ++i;
        }
      }
    }
    // Length modifiers: only the 64-bit ones change anything.
    while (i < n) {
      const char16_t c = fmt[i];
      if (c == u'h' || c == u'l' || c == u'L' || c == u'w') {
        if (c == u'l' && i + 1 < n && fmt[i + 1] == u'l') spec.wide = true, ++i;
        ++i;
      } else if (c == u'q' || c == u'j' || c == u'z' || c == u't') {
        spec.wide = true;
        ++i;
      } else if (c == u'I') {
        // "I64" forces 64 bits, "I32" keeps 32, and a bare "I" follows the pointer size.
        if (fmt.substr(i, 3) == u"I64") spec.wide = true, i += 3;
        else if (fmt.substr(i, 3) == u"I32") i += 3;
        else i += 1, spec.wide = sizeof(void*) == 8;
      } else {
        break;
      }
    }
    if (i >= n) break;  // a lone '%' at the end prints nothing
    const char16_t conv = fmt[i++];
    const FormatArg* arg = take();
    switch (conv) {
      case u's':
      case u'S': {
        std::u16string text;
        if (!arg) {
        } else if (arg->kind() == FormatArg::Kind::Text16) {
          text = arg->text16();
        } else if (arg->kind() == FormatArg::Kind::Text8) {
          text = platform::utf8ToUtf16(arg->text8());
        } else {
          // A number given for %s prints as a number.
          String digits;
          Spec num;
          // Printed with %g for doubles and %d otherwise, always 64 bits wide; the outer precision
          // and width then apply to the digits as text, so "%.2s" of 12345 prints "12".
          num.conv = arg->kind() == FormatArg::Kind::Double ? 'g' : 'd';
          num.wide = true;
          appendNumber(digits, num, *arg);
          text = digits.view();
        }
        // Precision cuts the text to that many units: "%.2s" of "abc" prints "ab".
        if (spec.precision >= 0 && static_cast<size_t>(spec.precision) < text.size()) text.resize(spec.precision);
        appendPadded(*this, text, spec);
        break;
      }
      case u'c':
      case u'C': {
        const char16_t c = arg ? static_cast<char16_t>(arg->asUnsigned()) : u'\0';
        // A NUL character prints nothing but the padding.
        appendPadded(*this, std::u16string_view(&c, c ? 1 : 0), spec);
        break;
      }
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o':
      case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A': {
        if (arg && arg->isText()) {
          // A text given for a number prints as the text.
          appendPadded(*this, arg->kind() == FormatArg::Kind::Text16 ? std::u16string(arg->text16())
                                                                      : platform::utf8ToUtf16(arg->text8()),
                       spec);
          break;
        }
        if (!arg) break;  // a missing argument prints nothing
        spec.conv = static_cast<char>(conv);
        appendNumber(*this, spec, *arg);
        break;
      }
      case u'p': {
        // Pointers print as 64-bit upper-case hex without prefix; with no argument they print 0.
        spec.conv = 'X';
        spec.wide = true;
        appendNumber(*this, spec, arg ? *arg : FormatArg(0));
        break;
      }
      default:
        // Unknown conversion: written as it stands, argument consumed.
        append(u'%');
        // Flags and width are dropped here: "%5y" prints "%y".
        append(conv);
        break;
    }
  }
  return *this;
}

}  // namespace orvex
