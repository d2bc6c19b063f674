#pragma once

// The host contract over COM: a running host looked up by ProgID as the system does (ProgID to
// class identifier, then the running-object table), and every call an IDispatch call, by the
// host's dispatch identifier where the member table has it and by name otherwise.

#include <memory>
#include <string>

#include "contract/automation.h"

// Last: its macros rename some names the headers above may use.
#include <oaidl.h>

namespace navisaz::com {

// Makes the calling thread a single-threaded apartment, once; later calls do nothing.
void EnterApartment();

class ComLocator : public HostLocator {
  public:
    // Raises HostLookupError when the ProgID is not registered, no instance runs under it, or
    // the lookup fails in any other way of the system's.
    std::shared_ptr<AcadApplication> GetActiveObject(const std::u16string& progId) override;
};

// The application's client object over an IDispatch (a reference of its own is taken).
std::shared_ptr<AcadApplication> ClientApplication(IDispatch* application);

}  // namespace navisaz::com
