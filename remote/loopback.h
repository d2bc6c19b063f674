#pragma once

// The client objects and the serving side joined in one process without a system in between:
// every call crosses as it would cross a process boundary (identifiers, names, values, object
// references), which lets the adapter's tests and the call counts run on any platform.

#include <memory>

#include "contract/automation.h"
#include "remote/dispatcher.h"

namespace navisaz::remote {

// Finds hosts through another locator and hands out client objects of them, served by the
// dispatcher.
class LoopbackLocator : public HostLocator {
  public:
    LoopbackLocator(HostLocator& hosts, std::shared_ptr<Dispatcher> dispatcher)
        : hosts_(hosts), dispatcher_(std::move(dispatcher)) {}
    std::shared_ptr<AcadApplication> GetActiveObject(const std::u16string& progId) override;

  private:
    HostLocator& hosts_;
    std::shared_ptr<Dispatcher> dispatcher_;
};

}  // namespace navisaz::remote
