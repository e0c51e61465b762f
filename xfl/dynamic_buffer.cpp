/*
 * Holds a byte array in memory from realloc, with 32-bit length and capacity. reserve grows the
 * capacity by at least half each time. append checks for 32-bit overflow before it reserves. A
 * move leaves the source empty, with a null pointer and zero sizes.
 */
#include "xfl/dynamic_buffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace orvex {

DynamicBuffer::DynamicBuffer(uint32_t initialCapacity) { reserve(initialCapacity); }

DynamicBuffer::~DynamicBuffer() { std::free(data_); }

DynamicBuffer::DynamicBuffer(DynamicBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      length_(std::exchange(other.length_, 0)) {}

DynamicBuffer& DynamicBuffer::operator=(DynamicBuffer&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    length_ = std::exchange(other.length_, 0);
  }
  return *this;
}

void DynamicBuffer::reserve(size_t capacity) {
  constexpr size_t kMax = std::numeric_limits<uint32_t>::max();
  if (capacity <= capacity_) return;
  if (capacity > kMax) throw std::bad_alloc();
  // Grow by half again at least, so that appending byte by byte stays linear.
  size_t grown = size_t(capacity_) + capacity_ / 2;
  if (grown > kMax) grown = kMax;
  // From a capacity of 100, a request for 120 gets 150 bytes, and a request for 400 gets exactly
  // 400.
  if (grown < capacity) grown = capacity;
  void* fresh = std::realloc(data_, grown);
  if (!fresh) throw std::bad_alloc();
  data_ = static_cast<uint8_t*>(fresh);
  capacity_ = static_cast<uint32_t>(grown);
}

void DynamicBuffer::append(const void* bytes, size_t count) {
  if (count == 0) return;
  // Written as a subtraction so that length_ + count cannot wrap before the check.
  if (count > std::numeric_limits<uint32_t>::max() - length_) throw std::bad_alloc();
  reserve(length_ + count);
  std::memcpy(data_ + length_, bytes, count);
  length_ += static_cast<uint32_t>(count);
}

void DynamicBuffer::append(uint8_t byte) { append(&byte, 1); }

void DynamicBuffer::resize(size_t length) {
  if (length > length_) {
    reserve(length);
    std::memset(data_ + length_, 0, length - length_);
  }
  // Shrinking only lowers the length; the capacity and the bytes beyond it stay.
  length_ = static_cast<uint32_t>(length);
}

}  // namespace orvex
