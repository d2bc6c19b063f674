#pragma once

// Text that many entities hold alike (the layer "0", the line type "ByLayer", the text style
// "Standard"): one copy, shared, in the room of a pointer. It is read as a std::u16string and
// set from one; setting it makes a copy of its own, so sharing is never seen.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace navisaz::sim {

class SharedText {
  public:
    SharedText() noexcept = default;  // empty
    explicit SharedText(std::u16string text)
        : shared_(text.empty() ? nullptr : new Shared{std::move(text)}) {}
    explicit SharedText(std::u16string_view text) : SharedText(std::u16string(text)) {}
    explicit SharedText(const char16_t* text) : SharedText(std::u16string(text)) {}
    SharedText(const SharedText& other) noexcept : shared_(other.shared_) { Hold(); }
    SharedText(SharedText&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
    SharedText& operator=(SharedText other) noexcept {
        std::swap(shared_, other.shared_);
        return *this;
    }
    SharedText& operator=(std::u16string text) { return *this = SharedText(std::move(text)); }
    SharedText& operator=(std::u16string_view text) { return *this = SharedText(text); }
    SharedText& operator=(const char16_t* text) { return *this = SharedText(text); }
    ~SharedText() { Let(); }

    // Text that is never freed, for the defaults every new entity starts with: copying it
    // touches no count, so that threads reading drawings side by side do not wait on each other.
    static SharedText Lasting(std::u16string text) {
        SharedText lasting(std::move(text));
        if (lasting.shared_ != nullptr)
            lasting.shared_->lasting = true;
        return lasting;
    }

    const std::u16string& str() const { return shared_ != nullptr ? shared_->text : Empty(); }
    operator const std::u16string&() const { return str(); }
    operator std::u16string_view() const { return str(); }
    bool empty() const { return shared_ == nullptr; }
    std::size_t size() const { return str().size(); }
    const char16_t* data() const { return str().data(); }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.shared_ == b.shared_ || a.str() == b.str();
    }
    friend bool operator==(const SharedText& a, std::u16string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char16_t* b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const std::u16string& b) { return a.str() == b; }
    friend std::u16string operator+(const SharedText& a, std::u16string_view b) {
        return a.str() + std::u16string(b);
    }

  private:
    struct Shared {
        std::u16string text;
        std::atomic<std::uint32_t> holders{1};
        bool lasting = false;
    };
    static const std::u16string& Empty() {
        static const std::u16string empty;
        return empty;
    }
    void Hold() const {
        if (shared_ != nullptr && !shared_->lasting)
            shared_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    // Called as the text goes. A lasting text is left where it is: the pointer kept in a static
    // holder to the end is what shows a leak checker that its text is not lost.
    void Let() {
        if (shared_ == nullptr || shared_->lasting)
            return;
        if (shared_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete shared_;
        shared_ = nullptr;
    }

    Shared* shared_ = nullptr;
};

}  // namespace navisaz::sim
