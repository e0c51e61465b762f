// A growable byte array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvex {

class DynamicBuffer {
 public:
  // Sizes are 32-bit; growing beyond that throws std::bad_alloc, as does
  // running out of memory.
  explicit DynamicBuffer(uint32_t initialCapacity = 256);
  virtual ~DynamicBuffer();
  DynamicBuffer(DynamicBuffer&& other) noexcept;
  DynamicBuffer& operator=(DynamicBuffer&& other) noexcept;
  DynamicBuffer(const DynamicBuffer&) = delete;
  DynamicBuffer& operator=(const DynamicBuffer&) = delete;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  uint32_t length() const { return length_; }
  uint32_t capacity() const { return capacity_; }
  bool empty() const { return length_ == 0; }
  std::string_view view() const { return {reinterpret_cast<const char*>(data_), length_}; }

  // Makes room for at least `capacity` bytes in all.
  void reserve(size_t capacity);
  void append(const void* bytes, size_t count);
  void append(uint8_t byte);
  // Grows or shrinks the content; new bytes are zero.
  void resize(size_t length);
  void clear() { length_ = 0; }

 private:
  uint8_t* data_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t length_ = 0;
};

}  // namespace orvex
