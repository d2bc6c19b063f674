#pragma once

// The serving side over COM: the host's objects behind IDispatch, answering by the member
// table's identifiers and names, and a host entered into the running-object table under a
// ProgID, as an automation server registers itself.

#include <memory>
#include <string>

#include "contract/automation.h"
#include "remote/dispatcher.h"

// Last: its macros rename some names the headers above may use.
#include <oaidl.h>

namespace navisaz::com {

// A new IDispatch (one reference, the caller's) serving the object through the dispatcher:
// host errors return as DISP_E_EXCEPTION with the host's message, refused calls with their code.
IDispatch* ServeObject(std::shared_ptr<Dispatch> object,
                       std::shared_ptr<remote::Dispatcher> dispatcher);

// The class identifier a ProgID is registered with here: made from the ProgID's name, so that
// every server and test agrees on it.
CLSID ClassIdOf(const std::u16string& progId);

// Registers the ProgID under HKEY_CLASSES_ROOT (ProgID\CLSID) without a server behind it: a host
// that is installed but not running. Raises HostError when the registry refuses.
void RegisterProgId(const std::u16string& progId);

// A host in the running-object table under its ProgID (registered as well) for as long as this
// lives.
class RunningHostEntry {
  public:
    RunningHostEntry(const std::u16string& progId, IDispatch* application);
    ~RunningHostEntry();
    RunningHostEntry(const RunningHostEntry&) = delete;
    RunningHostEntry& operator=(const RunningHostEntry&) = delete;

  private:
    DWORD cookie_ = 0;
};

// For the adapter's tests: finds hosts through another locator and hands out client objects
// that reach them over IDispatch from another apartment (a thread of the locator's own), through
// COM's marshalling as across processes.
std::unique_ptr<HostLocator> MakeApartmentLocator(HostLocator& hosts);

}  // namespace navisaz::com
