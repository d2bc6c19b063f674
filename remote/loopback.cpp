/*
 * Joins client objects to a Dispatcher in one process. A LoopbackChannel holds one served target
 * and turns each call into an identifier and a Dispatcher::Invoke. Values crossing are rewritten
 * both ways, including inside arrays and in written-back arguments. A client object going out
 * becomes the object its loopback channel serves. Objects coming back become RemoteReferences over
 * new loopback channels on the same dispatcher. LoopbackLocator wraps the host another locator
 * finds in the same way.
 */
#include "remote/loopback.h"

#include "remote/channel.h"
#include "remote/name_ids.h"

namespace navisaz::remote {

namespace {

// The value with every object in it, also inside arrays, turned into another value.
template <typename Turn>
Variant WithObjectsTurned(const Variant& value, const Turn& turn) {
    if (value.IsArray()) {
        Variant::Array items;
        for (const Variant& item : value.ToArray())
            items.push_back(WithObjectsTurned(item, turn));
        return Variant(std::move(items));
    }
    if (value.IsObject() && value.ToObject() != nullptr)
        return turn(value.ToObject());
    return value;
}

class LoopbackChannel : public Channel {
  public:
    LoopbackChannel(std::shared_ptr<Dispatcher> dispatcher, ServedObject target)
        : dispatcher_(std::move(dispatcher)), target_(std::move(target)) {}

    Variant Call(ObjectType type, const MemberRow& row, std::vector<Variant>& args) override {
        // Rows without their own identifier are looked up by name through DispIdOf, asked once per
        // type and row.
        const std::int32_t id = DispIdOf(type, row, [this](std::u16string_view name) {
            return dispatcher_->IdOfName(target_, name);
        });
        return Cross(id, FlagsOf(row.kind), args);
    }

    Variant CallByName(std::u16string_view name, CallKind kind,
                       std::vector<Variant>& args) override {
        const std::int32_t id = dispatcher_->IdOfName(target_, name);
        return Cross(id, ByNameFlagsOf(kind), args);
    }

    const ServedObject& target() const { return target_; }

  private:
    // The values as the serving side sees them: client objects become the objects they refer
    // to, and the other way back.
    Variant ToServer(const Variant& value) const {
        return WithObjectsTurned(value, [](const Variant::Object& object) {
            // An object that is not a loopback client object crosses as Null.
            const auto channel = std::dynamic_pointer_cast<LoopbackChannel>(ChannelOf(*object));
            return channel != nullptr ? Variant(channel->target().object)
                                      : Variant(Variant::Null{});
        });
    }
    Variant ToClient(const Variant& value) const {
        return WithObjectsTurned(value, [this](const Variant::Object& object) {
            // Each object returned gets a new channel whose type Serve reads; Client::Invoke and
            // CallMember may later rebuild it as a typed client object.
            return Variant(std::make_shared<RemoteReference>(
                std::make_shared<LoopbackChannel>(dispatcher_, Serve(object))));
        });
    }

    Variant Cross(std::int32_t id, InvokeFlags flags, std::vector<Variant>& args) {
        // The dispatcher may resize the sent arguments; bounding the write-back by args.size()
        // keeps padding out of the caller's vector.
        std::vector<Variant> sent;
        for (const Variant& arg : args)
            sent.push_back(ToServer(arg));
        const Variant result = dispatcher_->Invoke(target_, id, flags, sent);
        for (std::size_t i = 0; i < args.size() && i < sent.size(); ++i)
            args[i] = ToClient(sent[i]);
        return ToClient(result);
    }

    std::shared_ptr<Dispatcher> dispatcher_;
    ServedObject target_;
};

}  // namespace

std::shared_ptr<AcadApplication> LoopbackLocator::GetActiveObject(const std::u16string& progId) {
    std::shared_ptr<AcadApplication> host = hosts_.GetActiveObject(progId);
    // The host is served by its contract type, then wrapped as an application client object.
    return MakeClientApplication(std::make_shared<LoopbackChannel>(
        dispatcher_, Serve(std::static_pointer_cast<Dispatch>(host))));
}

}  // namespace navisaz::remote
