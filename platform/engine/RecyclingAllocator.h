#pragma once
// An allocator for the engine's short-lived handles: an attribute handle is made at every
// AttributeSet.Add and AttributeSet.Item and dropped once the caller is done, the commonest allocation of an
// open, and the lists of objects and the transforms handed out live as briefly. Blocks of one object
// each go back to a list and are handed out again, so a handle costs a pointer swap instead of
// a trip through the heap. The library keeps the handles it asked for until its operation ends, and
// one batch of a drawing's items asks for thousands; so the list keeps as many blocks as such a batch
// gives back, and only a burst beyond that returns to the heap. One list per type, unguarded: the
// engine is driven from the one thread its apartment allows.
//
//   auto handle = MakeRecycled<EngineAttribute>(set, index);

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

template <class T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) {}

    T* allocate(std::size_t n) {
        if (n == 1 && list_.Head) {
            Block* block = list_.Head;
            list_.Head = block->Next;
            --list_.Length;
            return reinterpret_cast<T*>(block);
        }
        return static_cast<T*>(::operator new(n == 1 ? sizeof(Block) : n * sizeof(T)));
    }

    void deallocate(T* pointer, std::size_t n) {
        if (n == 1 && list_.Length < kKept) {
            Block* block = reinterpret_cast<Block*>(pointer);
            block->Next = list_.Head;
            list_.Head = block;
            ++list_.Length;
            return;
        }
        ::operator delete(pointer);
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const {
        return true;
    }

private:
    static constexpr std::size_t kKept = 16384;

    union Block {
        Block* Next;
        alignas(T) unsigned char Storage[sizeof(T)];
    };
    struct FreeList {
        Block* Head = nullptr;
        std::size_t Length = 0;
        ~FreeList() {
            while (Head) {
                Block* next = Head->Next;
                ::operator delete(Head);
                Head = next;
            }
        }
    };
    static inline FreeList list_;
};

/// A short-lived handle, made as make_shared would make it but in a recycled block.
template <class T, class... Args>
std::shared_ptr<T> MakeRecycled(Args&&... args) {
    return std::allocate_shared<T>(RecyclingAllocator<T>(), std::forward<Args>(args)...);
}
