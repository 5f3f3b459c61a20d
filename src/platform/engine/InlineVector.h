#pragma once
// A list of plain values that holds up to N of them inside its owner and only a longer one on the
// heap. A crowd's components keep small lists (an animator's layers and parameters) that every
// frame reads: inside the component they come with it, instead of a heap block each to fetch.
#include <algorithm>
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

namespace rr {

/// Up to N trivially copyable values in place, more on the heap.
template <class T, std::size_t N>
class InlineVector {
  static_assert(std::is_trivially_copyable_v<T>, "InlineVector holds plain values");

 public:
  /// Number of values.
  std::size_t size() const { return size_; }
  /// True when it holds none.
  bool empty() const { return size_ == 0; }
  /// The first value.
  T* data() { return size_ <= N ? held_ : spilled_.data(); }
  /// The first value.
  const T* data() const { return size_ <= N ? held_ : spilled_.data(); }
  /// Value i (below size()).
  T& operator[](std::size_t i) { return data()[i]; }
  /// Value i (below size()).
  const T& operator[](std::size_t i) const { return data()[i]; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  /// The values as a span.
  std::span<const T> Span() const { return {data(), size_}; }
  /// Makes it `count` copies of `value`.
  void assign(std::size_t count, const T& value) {
    if (count <= N) {
      spilled_.clear();
      std::fill_n(held_, count, value);
    } else {
      spilled_.assign(count, value);
    }
    size_ = count;
  }
  /// Appends a value (the N held in place move to the heap when it outgrows them).
  void push_back(const T& value) {
    if (size_ < N) {
      held_[size_++] = value;
      return;
    }
    if (size_ == N) spilled_.assign(held_, held_ + N);
    spilled_.push_back(value);
    ++size_;
  }

 private:
  T held_[N]{};
  std::vector<T> spilled_;
  std::size_t size_ = 0;
};

}  // namespace rr
