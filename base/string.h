// The importer's text type: UTF-16, reference counted, copy on write.
//
// Copies share one heap block until one of them is changed. The count is not
// atomic: a String and its copies belong to one thread. The empty string is
// a shared constant block that is never counted or freed.
#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/format_arg.h"

namespace orvex {

class String {
 public:
  String() noexcept;
  String(const char16_t* text);                  // NUL-terminated; null is empty
  String(const char16_t* text, int32_t length);  // exactly `length` units
  String(std::u16string_view text);
  String(const String& other) noexcept;
  String(String&& other) noexcept;
  String& operator=(const String& other) noexcept;
  String& operator=(String&& other) noexcept;
  String& operator=(std::u16string_view text);
  String& operator=(const char16_t* text) { return *this = std::u16string_view(text ? text : u""); }
  ~String();

  static String fromUtf8(std::string_view bytes);
  // Single-byte text in the system's ANSI code page (Windows-1252 here).
  static String fromAnsi(std::string_view bytes);
  // The string-table entry `id`; empty when there is none.
  static String load(uint32_t id);

  // printf-style formatting: flags, width, precision and the conversions
  // d i u x X o c s f e g (and their upper-case forms) and %%. Integer
  // conversions without an "ll"/"I64" modifier take their value as 32 bits,
  // so "%08x" of -1 gives ffffffff as on the platform's printf.
  template <typename... Args>
  static String format(std::u16string_view fmt, const Args&... args) {
    String s;
    s.appendFormatArgs(fmt, {FormatArg(args)...});
    return s;
  }
  // Formats string-table entry `id` with the arguments.
  template <typename... Args>
  static String formatEntry(uint32_t id, const Args&... args) {
    String s;
    s.appendFormatArgs(load(id).view(), {FormatArg(args)...});
    return s;
  }

  int32_t length() const { return block_->length; }
  bool empty() const { return block_->length == 0; }
  int32_t capacity() const { return block_->capacity; }
  const char16_t* c_str() const { return block_->text; }
  const char16_t* data() const { return block_->text; }
  std::u16string_view view() const { return {block_->text, static_cast<size_t>(block_->length)}; }
  operator std::u16string_view() const { return view(); }
  char16_t operator[](int32_t i) const { return block_->text[i]; }
  std::string toUtf8() const;
  std::u16string toStdString() const { return std::u16string(view()); }

  // True when both strings share one block (a cheap copy).
  bool sharesStorageWith(const String& other) const { return block_ == other.block_; }

  // Makes the text writable with room for `needed` units: a new block of
  // exactly that capacity is taken when this one is the empty block, is
  // shared, or is too small; the old text is copied when `keepContent`.
  // The caller then sets the length.
  char16_t* makeWritable(int32_t needed, bool keepContent);
  // -1 measures up to the first NUL; otherwise the length becomes
  // min(n, capacity) and a NUL is written there.
  void setLength(int32_t n);
  // Back to the empty string.
  void release();

  String& append(char16_t c);
  String& append(const char16_t* text, int32_t length);
  String& append(std::u16string_view text) { return append(text.data(), static_cast<int32_t>(text.size())); }
  String& append(const String& text) { return append(text.view()); }
  String& appendUtf8(std::string_view bytes);
  template <typename... Args>
  String& appendFormat(std::u16string_view fmt, const Args&... args) {
    return appendFormatArgs(fmt, {FormatArg(args)...});
  }
  String& appendFormatArgs(std::u16string_view fmt, std::initializer_list<FormatArg> args) {
    return appendFormatArgs(fmt, std::span<const FormatArg>(args.begin(), args.size()));
  }
  String& appendFormatArgs(std::u16string_view fmt, std::span<const FormatArg> args);

  String& operator+=(char16_t c) { return append(c); }
  String& operator+=(std::u16string_view text) { return append(text); }
  String& operator+=(const String& text) { return append(text.view()); }

  // Removes the first n units (n is clamped to the length).
  void removeFirst(int32_t n);
  // Equality with NUL-terminated text.
  bool equals(const char16_t* text) const;

  friend bool operator==(const String& a, const String& b) { return a.view() == b.view(); }
  friend bool operator==(const String& a, std::u16string_view b) { return a.view() == b; }
  friend bool operator==(const String& a, const char16_t* b) { return a.equals(b); }
  friend std::strong_ordering operator<=>(const String& a, const String& b) { return a.view() <=> b.view(); }

 private:
  struct Block {
    int32_t length;
    int32_t capacity;
    int32_t refs;  // < 0 for the shared empty block
    char16_t text[1];
  };

  static Block* emptyBlock();
  static Block* allocate(int32_t capacity);
  // Room for `needed` units, growing geometrically, keeping the text.
  char16_t* reserveForAppend(int32_t needed);

  Block* block_;
};

String operator+(const String& a, std::u16string_view b);

}  // namespace orvex
