#pragma once

// Text that is nearly always short (an entity's handle: a few hexadecimal digits), in 16 bytes:
// up to seven UTF-16 units in place, a longer text on the heap. It is read as a std::u16string or
// a view and set from one.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace navisaz::sim {

class ShortText {
  public:
    ShortText() noexcept = default;
    ShortText(std::u16string_view text) { Set(text); }
    ShortText(const std::u16string& text) { Set(text); }
    ShortText(const char16_t* text) { Set(text); }
    ShortText(const ShortText& other) { Set(other.view()); }
    ShortText(ShortText&& other) noexcept : size_(other.size_) {
        std::memcpy(units_, other.units_, sizeof units_);
        other.size_ = 0;  // a text on the heap now belongs to this one
    }
    ShortText& operator=(const ShortText& other) {
        if (this != &other)
            *this = ShortText(other);
        return *this;
    }
    ShortText& operator=(ShortText&& other) noexcept {
        std::swap(size_, other.size_);
        char16_t units[Inside];
        std::memcpy(units, units_, sizeof units_);
        std::memcpy(units_, other.units_, sizeof units_);
        std::memcpy(other.units_, units, sizeof units_);
        return *this;
    }
    ~ShortText() { Free(); }

    std::u16string_view view() const {
        return size_ <= Inside ? std::u16string_view(units_, size_)
                               : std::u16string_view(*Outside());
    }
    std::u16string str() const { return std::u16string(view()); }
    operator std::u16string_view() const { return view(); }
    operator std::u16string() const { return str(); }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return view().size(); }
    void clear() {
        Free();
        size_ = 0;
    }

    friend bool operator==(const ShortText& a, const ShortText& b) { return a.view() == b.view(); }
    friend bool operator==(const ShortText& a, std::u16string_view b) { return a.view() == b; }
    friend bool operator==(const ShortText& a, const std::u16string& b) { return a.view() == b; }
    friend bool operator==(const ShortText& a, const char16_t* b) { return a.view() == b; }

  private:
    static constexpr std::uint16_t Inside = 7;
    // A text longer than Inside: its units are on the heap, the pointer kept in units_.
    static constexpr std::uint16_t OnTheHeap = UINT16_MAX;

    std::u16string* Outside() const {
        std::u16string* outside = nullptr;
        std::memcpy(&outside, units_, sizeof outside);
        return outside;
    }
    void Set(std::u16string_view text) {
        if (text.size() <= Inside) {
            std::memcpy(units_, text.data(), text.size() * sizeof(char16_t));
            size_ = static_cast<std::uint16_t>(text.size());
            return;
        }
        auto* outside = new std::u16string(text);
        std::memcpy(units_, &outside, sizeof outside);
        size_ = OnTheHeap;
    }
    void Free() {
        if (size_ > Inside)
            delete Outside();
    }

    char16_t units_[Inside] = {};
    std::uint16_t size_ = 0;  // OnTheHeap for a longer text
};

static_assert(sizeof(ShortText) == 16);

}  // namespace navisaz::sim
