#pragma once
// An allocator for vectors that start all zero.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace keno {

// Memory that comes zeroed from the system (calloc): a new page is blank without its 300 KB
// being written (nor the fill cache's tables), and the game touches only the memory it draws
// on. Only for a vector made at its size and never resized: an element a resize adds within
// the capacity would keep what was there before.
template <class T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) {}
    T* allocate(std::size_t n) {
        void* memory = std::calloc(n, sizeof(T));
        if (!memory) throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* memory, std::size_t) { std::free(memory); }
    // A new element is left as calloc made it, zero; a copied one is copied.
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class Value>
    void construct(U* element, Value&& value) {
        ::new (static_cast<void*>(element)) U(std::forward<Value>(value));
    }
    bool operator==(const ZeroedAllocator&) const = default;
};

}  // namespace keno
