#pragma once
// The engine's linked list (insertion and removal at both ends without moving elements).
#include <list>

template <class T>
class OdList : public std::list<T>
{
public:
  using std::list<T>::list;
  unsigned int size() const { return unsigned(std::list<T>::size()); }
  bool isEmpty() const { return std::list<T>::empty(); }
  void append(const T& value) { std::list<T>::push_back(value); }
  void removeFirst() { std::list<T>::pop_front(); }
  void removeLast() { std::list<T>::pop_back(); }
};
