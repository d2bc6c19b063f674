#pragma once

// An action run when a scope ends, however it ends: a window hidden for a pick in the host comes
// back also when the user cancels or a call fails.

#include <exception>
#include <functional>
#include <utility>

namespace navisaz {

class AtScopeEnd {
  public:
    explicit AtScopeEnd(std::function<void()> action) : action_(std::move(action)) {}
    ~AtScopeEnd() {
        try {
            action_();
        } catch (const std::exception&) {
            // The host went away meanwhile: the error that ended the scope (if any) is the one
            // the user sees.
        }
    }
    AtScopeEnd(const AtScopeEnd&) = delete;
    AtScopeEnd& operator=(const AtScopeEnd&) = delete;

  private:
    std::function<void()> action_;
};

}  // namespace navisaz
