// CRecordArray: a growable array of plain records (the program's steps, the plot's segments)
// with the class library's array behaviour: size and allocated size apart, and when it must
// grow without a growth step set, it grows by size / 8 elements, at least 4 and at most 1024.
// New elements are zero-filled; removing shifts the following elements down. Index 0 is the
// first element. An index outside the array is a programming error: element access aborts,
// SetAt, InsertAt and RemoveAt do nothing.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <vector>

template <typename T>
class CRecordArray {
  static_assert(std::is_trivially_copyable_v<T>, "a record array holds plain records");

 public:
  int GetSize() const { return m_nSize; }
  int GetCount() const { return m_nSize; }
  int GetUpperBound() const { return m_nSize - 1; }
  bool IsEmpty() const { return m_nSize == 0; }
  // The number of elements the storage holds now.
  int GetAllocatedSize() const { return static_cast<int>(m_data.size()); }

  // Sets the size: new elements are zero-filled; 0 (or less) frees the storage. A growBy of 0
  // or more becomes the growth step (0: the automatic step).
  void SetSize(int newSize, int growBy = -1) {
    if (growBy >= 0) m_nGrowBy = growBy;
    if (newSize <= 0) {
      std::vector<T>().swap(m_data);
      m_nSize = 0;
      return;
    }
    if (newSize > GetAllocatedSize()) {
      int step = m_nGrowBy > 0 ? m_nGrowBy : std::clamp(m_nSize / 8, 4, 1024);
      m_data.resize(static_cast<std::size_t>(std::max(newSize, GetAllocatedSize() + step)), T{});
    }
    // Elements behind the size are kept zero, so that growing again brings zeroed ones.
    for (int i = newSize; i < m_nSize; ++i) m_data[static_cast<std::size_t>(i)] = T{};
    m_nSize = newSize;
  }
  void RemoveAll() { SetSize(0); }

  T& ElementAt(int index) { return m_data[Checked(index)]; }
  const T& GetAt(int index) const { return m_data[Checked(index)]; }
  T& operator[](int index) { return ElementAt(index); }
  const T& operator[](int index) const { return GetAt(index); }
  T* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
  const T* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

  void SetAt(int index, const T& element) {
    if (index >= 0 && index < m_nSize) m_data[static_cast<std::size_t>(index)] = element;
  }
  // Appends a copy of element; returns its index.
  int Add(const T& element) {
    T copy = element;  // element may live in this array's storage
    SetSize(m_nSize + 1);
    m_data[static_cast<std::size_t>(m_nSize - 1)] = copy;
    return m_nSize - 1;
  }
  // Inserts count copies of element before index; an index at or beyond the end first grows
  // the array to index (zero-filled), as the class library's array does.
  void InsertAt(int index, const T& element, int count = 1) {
    if (index < 0 || count <= 0) return;
    T copy = element;
    if (index >= m_nSize) {
      SetSize(index + count);
    } else {
      int oldSize = m_nSize;
      SetSize(m_nSize + count);
      std::copy_backward(m_data.begin() + index, m_data.begin() + oldSize,
                         m_data.begin() + oldSize + count);
    }
    std::fill(m_data.begin() + index, m_data.begin() + index + count, copy);
  }
  // Removes count elements from index on; the following ones move down.
  void RemoveAt(int index, int count = 1) {
    if (index < 0 || count <= 0 || index >= m_nSize) return;
    count = std::min(count, m_nSize - index);
    std::copy(m_data.begin() + index + count, m_data.begin() + m_nSize, m_data.begin() + index);
    std::fill(m_data.begin() + m_nSize - count, m_data.begin() + m_nSize, T{});
    m_nSize -= count;
  }

 private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= m_nSize) {
      std::fprintf(stderr, "record array: index %d outside 0..%d\n", index, m_nSize - 1);
      std::abort();
    }
    return static_cast<std::size_t>(index);
  }

  std::vector<T> m_data;  // the allocated elements; those from m_nSize on are zero
  int m_nSize = 0;
  int m_nGrowBy = 0;
};
