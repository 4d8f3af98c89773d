// A list of entries on the platform's heap, in the order they were added.
#pragma once

#include <cstddef>
#include <new>

#include "platform/platform.h"

namespace wdc {

// The list always ends in a node that is not an entry yet: its entry is filled in place,
// and append() makes it one by taking the next end node from the heap. When the heap is
// exhausted the filled entry stays pending and the next fill overwrites it.
template <typename Entry>
class EntryList {
 public:
  explicit EntryList(Platform& platform) : platform_(platform) {}
  ~EntryList() {
    Node* n = first_.next;
    while (n != nullptr) {
      Node* next = n->next;
      n->~Node();
      platform_.release(n);
      n = next;
    }
  }
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;

  // The entry that the next append() adds.
  Entry& pending() { return end_->entry; }
  // Adds the pending entry; false, adding nothing, when the heap is exhausted.
  bool append() {
    void* block = platform_.allocate(sizeof(Node));
    if (block == nullptr) return false;
    end_->next = new (block) Node{};
    end_ = end_->next;
    ++count_;
    return true;
  }

  template <typename Visit>
  void forEach(Visit visit) const {
    for (const Node* n = &first_; n->next != nullptr; n = n->next) visit(n->entry);
  }
  size_t count() const { return count_; }

 private:
  struct Node {
    Entry entry;
    Node* next;
  };

  Platform& platform_;
  Node first_{};
  Node* end_ = &first_;
  size_t count_ = 0;
};

}  // namespace wdc
