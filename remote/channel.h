#pragma once

// One reference to an automation object across a boundary, and the client objects built on it:
// every interface of the host contract implemented by calls through such references.

#include <memory>
#include <string_view>
#include <vector>

#include "contract/automation.h"
#include "contract/member_table.h"
#include "remote/dispatcher.h"

namespace navisaz::remote {

class Channel {
  public:
    virtual ~Channel() = default;
    // Calls a member of the referenced object, of the given type: by the row's identifier, or by
    // its name when the row has none. Object results come back as references (RemoteReference).
    virtual Variant Call(ObjectType type, const MemberRow& row, std::vector<Variant>& args) = 0;
    // Late binding: the member by name, as an untyped handle calls it.
    virtual Variant CallByName(std::u16string_view name, CallKind kind,
                               std::vector<Variant>& args) = 0;
};

// The flags of a call by a row: its own kind exactly.
InvokeFlags FlagsOf(CallKind kind);
// The flags of a call by name, as late-bound callers make it: a method call may also reach a
// property's value.
InvokeFlags ByNameFlagsOf(CallKind kind);

// What every client object is besides its interface: the reference it calls through.
class RemoteEnd {
  public:
    virtual ~RemoteEnd() = default;
    virtual const std::shared_ptr<Channel>& channel() const = 0;
};

// The reference of a client object, or null for an object that is not one.
std::shared_ptr<Channel> ChannelOf(const Dispatch& object);

// An object of a type the table does not know: only late binding reaches it.
class RemoteReference : public Dispatch, public RemoteEnd {
  public:
    explicit RemoteReference(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
    const std::shared_ptr<Channel>& channel() const override { return channel_; }
    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override;

  private:
    std::shared_ptr<Channel> channel_;
};

// The client object of the given type over a reference (an entity of any kind for Entity).
std::shared_ptr<Dispatch> MakeClientObject(ObjectType type, std::shared_ptr<Channel> channel);

// The application's client object: what a locator hands the adapter.
std::shared_ptr<AcadApplication> MakeClientApplication(std::shared_ptr<Channel> channel);

}  // namespace navisaz::remote
