#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace kevora {

/// A growable array of plain values kept in one malloc block. Unlike std::vector it grows and
/// shrinks with realloc, which moves large blocks by remapping pages instead of copying them,
/// so a list of 100,000 items can be built in buffers that start small and then be trimmed to
/// its exact size at no cost.
template <typename T>
class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer& other) { append(other.data(), other.size()); }
    PodBuffer(PodBuffer&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr))
        , m_size(std::exchange(other.m_size, 0))
        , m_capacity(std::exchange(other.m_capacity, 0)) {}
    PodBuffer& operator=(PodBuffer other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        return *this;
    }
    ~PodBuffer() { std::free(m_data); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::size_t capacity() const { return m_capacity; }
    const T* data() const { return m_data; }
    T* data() { return m_data; }
    const T& operator[](std::size_t index) const { return m_data[index]; }
    T& operator[](std::size_t index) { return m_data[index]; }
    const T& back() const { return m_data[m_size - 1]; }

    void reserve(std::size_t count) {
        if (count > m_capacity)
            reallocate(count);
    }

    void push_back(T value) {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }

    void append(const T* values, std::size_t count) {
        if (count == 0)
            return;
        std::memcpy(extend(count), values, count * sizeof(T));
    }

    /// Room for `count` more values, counted in size() at once; the caller writes them.
    T* extend(std::size_t count) {
        if (count > m_capacity - m_size)
            grow(m_size + count);
        T* room = m_data + m_size;
        m_size += count;
        return room;
    }

    /// Drops the values from `count` on.
    void truncate(std::size_t count) {
        if (count < m_size)
            m_size = count;
    }

    /// Gives back the capacity beyond size().
    void shrinkToFit() {
        if (m_capacity > m_size)
            reallocate(m_size);
    }

    /// Bytes held on the heap.
    std::size_t heapBytes() const { return m_capacity * sizeof(T); }

private:
    void grow(std::size_t needed) {
        std::size_t capacity = m_capacity < 8 ? 8 : m_capacity * 2;
        if (capacity < needed)
            capacity = needed;
        reallocate(capacity);
    }

    void reallocate(std::size_t capacity) {
        if (capacity == 0) {
            std::free(m_data);
            m_data = nullptr;
            m_capacity = 0;
            return;
        }
        if (capacity > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        void* block = std::realloc(m_data, capacity * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        m_data = static_cast<T*>(block);
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace kevora
