/*
 * Wraps a std::vector, which owns the elements, behind unsigned int indices. Element access by
 * index and the removals test their indices through check(), or through a range test of their own,
 * before touching the vector, so a bad index throws and leaves the array as it was. Iterators and
 * the raw pointers from asArrayPtr() and getPtr() are unchecked and follow the vector's rules:
 * growth that reallocates invalidates them.
 */
#pragma once
// The engine's growable array with its method names (append, insertAt, removeAt, ...).
// Copies are independent (value semantics); out-of-range indices raise OdError_InvalidIndex.
#include <algorithm>
#include <vector>
#include "OdTypes.h"

[[noreturn]] void odThrowInvalidIndex();

template <class T>
class OdArray
{
public:
  typedef T value_type;
  typedef unsigned int size_type;
  typedef typename std::vector<T>::iterator iterator;
  typedef typename std::vector<T>::const_iterator const_iterator;

  OdArray() = default;
  explicit OdArray(size_type physicalLength, int growLength = 8) : m_growLength(growLength) { m_data.reserve(physicalLength); }
  // Braces pick this constructor: OdArray<int>{5} holds the single element 5, while
  // OdArray<int>(5) is empty with room reserved for five.
  OdArray(std::initializer_list<T> items) : m_data(items) {}
  OdArray(const T* items, size_type count) : m_data(items, items + count) {}

  // Sizes
  size_type size() const { return size_type(m_data.size()); }
  size_type length() const { return size(); }
  size_type logicalLength() const { return size(); }
  size_type physicalLength() const { return size_type(m_data.capacity()); }
  bool isEmpty() const { return m_data.empty(); }
  bool empty() const { return m_data.empty(); }
  int growLength() const { return m_growLength; }
  OdArray& setGrowLength(int growLength) { m_growLength = growLength; return *this; }
  // Growing adds value-initialised elements (0 for int); shrinking destroys the tail.
  OdArray& setLogicalLength(size_type n) { m_data.resize(n); return *this; }
  OdArray& setPhysicalLength(size_type n)
  {
    // A length below the size cuts off the tail: with 10 elements, n = 4 keeps the first four.
    if (n < m_data.size())
      m_data.resize(n);
    if (n > m_data.capacity())
      m_data.reserve(n);
    else
      m_data.shrink_to_fit();
    return *this;
  }
  void reserve(size_type n) { m_data.reserve(n); }
  void resize(size_type n) { m_data.resize(n); }
  void resize(size_type n, const T& value) { m_data.resize(n, value); }

  // Access
  T& at(size_type i) { check(i); return m_data[i]; }
  const T& at(size_type i) const { check(i); return m_data[i]; }
  T& operator[](size_type i) { check(i); return m_data[i]; }
  const T& operator[](size_type i) const { check(i); return m_data[i]; }
  const T& getAt(size_type i) const { return at(i); }
  OdArray& setAt(size_type i, const T& value) { at(i) = value; return *this; }
  T& first() { return at(0); }
  const T& first() const { return at(0); }
  // On an empty array size() - 1 wraps to the largest unsigned value, so check() throws before
  // back() is reached.
  T& last() { check(size() - 1); return m_data.back(); }
  const T& last() const { check(size() - 1); return m_data.back(); }
  T* asArrayPtr() { return m_data.data(); }
  const T* asArrayPtr() const { return m_data.data(); }
  const T* getPtr() const { return m_data.data(); }

  iterator begin() { return m_data.begin(); }
  iterator end() { return m_data.end(); }
  const_iterator begin() const { return m_data.begin(); }
  const_iterator end() const { return m_data.end(); }

  // Changes
  size_type append(const T& value) { m_data.push_back(value); return size() - 1; }
  OdArray& append(const OdArray& other) { m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end()); return *this; }
  void push_back(const T& value) { m_data.push_back(value); }
  OdArray& insertAt(size_type index, const T& value)
  {
    // An index equal to size() is allowed and appends; only a larger one throws.
    if (index > size())
      odThrowInvalidIndex();
    m_data.insert(m_data.begin() + index, value);
    return *this;
  }
  OdArray& removeAt(size_type index)
  {
    check(index);
    m_data.erase(m_data.begin() + index);
    return *this;
  }
  OdArray& removeSubArray(size_type start, size_type end)
  {
    // The end index is inclusive: start 1 and end 3 remove three elements, hence the + 1 below. On
    // an empty array this throws for whatever range is given, since no end lies below 0.
    if (start > end || end >= size())
      odThrowInvalidIndex();
    m_data.erase(m_data.begin() + start, m_data.begin() + end + 1);
    return *this;
  }
  OdArray& removeFirst() { return removeAt(0); }
  // Throws on an empty array, by the same wrap-around as last().
  OdArray& removeLast() { return removeAt(size() - 1); }
  // Removes the first element equal to value; false when there is none.
  bool remove(const T& value, size_type start = 0)
  {
    size_type i;
    // find() assigns i only on success, so i may be read only after this test.
    if (!find(value, i, start))
      return false;
    removeAt(i);
    return true;
  }
  OdArray& removeAll() { m_data.clear(); return *this; }
  void clear() { m_data.clear(); }
  OdArray& reverse() { std::reverse(m_data.begin(), m_data.end()); return *this; }
  void swap(size_type a, size_type b) { check(a); check(b); std::swap(m_data[a], m_data[b]); }

  // Searching
  bool contains(const T& value, size_type start = 0) const
  {
    size_type i;
    return find(value, i, start);
  }
  bool find(const T& value, size_type& foundAt, size_type start = 0) const
  {
    // Without a match foundAt keeps its old value. A start at or past the end finds nothing and is
    // no error.
    for (size_type i = start; i < size(); ++i) {
      if (m_data[i] == value) {
        foundAt = i;
        return true;
      }
    }
    return false;
  }

  // Only the elements and their order count; capacity and grow length take no part.
  bool operator==(const OdArray& other) const { return m_data == other.m_data; }
  bool operator!=(const OdArray& other) const { return m_data != other.m_data; }

  const std::vector<T>& toStdVector() const { return m_data; }

private:
  void check(size_type i) const
  {
    if (i >= m_data.size())
      odThrowInvalidIndex();
  }

  std::vector<T> m_data;
  int m_growLength = 8;
};

class OdString;
typedef OdArray<OdString> OdStringArray;
typedef OdArray<int> OdIntArray;
typedef OdArray<double> OdGeDoubleArray;
typedef OdArray<OdUInt8> OdUInt8Array;
// The same type as OdUInt8Array, so a function cannot be overloaded on the two.
typedef OdArray<OdUInt8> OdBinaryData;
