/*
 * Keeps the process-wide table of hosts keyed by ProgID folded to ASCII upper case, so lookups
 * ignore letter case, and every member holds the one mutex. Entries are weak pointers, so a host
 * destroyed after registering reads as not running.
 */
#include "contract/running_hosts.h"

#include "contract/host_error.h"
#include "contract/names.h"

namespace navisaz {

RunningHosts& RunningHosts::Instance() {
    static RunningHosts table;
    return table;
}

void RunningHosts::Register(const std::u16string& progId,
                            const std::shared_ptr<AcadApplication>& host) {
    std::lock_guard lock(mutex_);
    hosts_[FoldCase(progId)] = host;
}

void RunningHosts::RegisterProgId(const std::u16string& progId) {
    std::lock_guard lock(mutex_);
    // try_emplace leaves an existing entry and its host untouched; a new entry holds an empty weak
    // pointer.
    hosts_.try_emplace(FoldCase(progId));
}

void RunningHosts::Unregister(const std::u16string& progId) {
    std::lock_guard lock(mutex_);
    hosts_.erase(FoldCase(progId));
}

void RunningHosts::Clear() {
    std::lock_guard lock(mutex_);
    hosts_.clear();
}

std::shared_ptr<AcadApplication> RunningHosts::GetActiveObject(const std::u16string& progId) {
    std::lock_guard lock(mutex_);
    const auto found = hosts_.find(FoldCase(progId));
    if (found == hosts_.end()) {
        throw HostLookupError("Invalid class string: " + Narrow(progId));
    }
    // A key added only by RegisterProgId, or whose host has been released, fails lock() and raises
    // the not-running error rather than the invalid-class one.
    if (auto host = found->second.lock()) {
        return host;
    }
    throw HostLookupError("Operation unavailable: no running instance of " + Narrow(progId));
}

}  // namespace navisaz
