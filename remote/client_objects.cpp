// The host contract's interfaces as client objects: every contract method answers through its
// row of the member table, as one call through the object's reference.

#include <optional>
#include <string>

#include "contract/host_error.h"
#include "contract/names.h"
#include "remote/channel.h"

namespace navisaz::remote {

namespace {

using O = ObjectType;

// A value as the client objects of its type: an object, or each object of an array.
Variant Typed(ObjectType type, Variant value) {
    if (value.IsArray()) {
        Variant::Array items;
        for (const Variant& item : value.ToArray())
            items.push_back(Typed(type, item));
        return Variant(std::move(items));
    }
    if (!value.IsObject() || value.ToObject() == nullptr)
        return value;
    std::shared_ptr<Channel> channel = ChannelOf(*value.ToObject());
    if (channel == nullptr)
        return value;
    return Variant(MakeClientObject(type, std::move(channel)));
}

// A client object of one contract interface: a member the table knows hands back an object of
// its known type.
template <typename Interface>
class Client : public Interface, public RemoteEnd {
  public:
    explicit Client(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
    const std::shared_ptr<Channel>& channel() const override { return channel_; }

    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override {
        std::vector<Variant> sent = args;
        Variant result = channel_->CallByName(member, kind, sent);
        const ObjectType type = TypeFor(member);
        for (const CallKind rowKind : {kind, CallKind::PropertyGet}) {
            if (const MemberRow* row = FindMember(type, member, rowKind);
                row != nullptr && row->resultObject != ObjectType::Unknown) {
                return Typed(row->resultObject, std::move(result));
            }
        }
        return result;
    }

  protected:
    static constexpr ObjectType Type = ObjectTypeOf<Interface>;

    // The type whose rows a member is looked up in (an entity's kind, for some members).
    virtual ObjectType TypeFor(std::u16string_view) { return Type; }

    Variant CallMember(ServeFunction method, std::vector<Variant>& args) override {
        const MemberRow* row = FindMemberServing(Type, method);
        const ObjectType type = row != nullptr ? TypeFor(row->name) : Type;
        if (type != Type)
            row = FindMemberServing(type, method);
        if (row == nullptr)
            throw HostError(std::string("The member table has no row for this member of a ") +
                            ObjectTypeName(type));
        Variant result = channel_->Call(type, *row, args);
        return row->resultObject != ObjectType::Unknown
                   ? Typed(row->resultObject, std::move(result))
                   : result;
    }

  private:
    std::shared_ptr<Channel> channel_;
};

class ClientEntity : public Client<AcadEntity> {
  public:
    // The kind, when the call that handed the entity out says it (AddText gives a text).
    ClientEntity(std::shared_ptr<Channel> channel, ObjectType kind) : Client(std::move(channel)) {
        if (kind != O::Entity)
            kind_ = kind;
    }

    std::u16string ObjectName() override {
        std::u16string name = Client::ObjectName();
        kind_ = EntityTypeOfObjectName(name);
        return name;
    }

  protected:
    // Members whose identifier differs between kinds need the entity's kind: it is known from
    // the entity's ObjectName, read once (callers usually read it first anyway).
    ObjectType TypeFor(std::u16string_view member) override {
        if (!DependsOnEntityKind(member))
            return O::Entity;
        if (!kind_)
            ObjectName();
        return *kind_;
    }

  private:
    std::optional<ObjectType> kind_;
};

}  // namespace

InvokeFlags FlagsOf(CallKind kind) {
    return {.method = kind == CallKind::Method,
            .get = kind == CallKind::PropertyGet,
            .put = kind == CallKind::PropertyPut};
}

InvokeFlags ByNameFlagsOf(CallKind kind) {
    InvokeFlags flags = FlagsOf(kind);
    flags.get = flags.get || flags.method;
    return flags;
}

std::shared_ptr<Channel> ChannelOf(const Dispatch& object) {
    const auto* end = dynamic_cast<const RemoteEnd*>(&object);
    return end != nullptr ? end->channel() : nullptr;
}

Variant RemoteReference::Invoke(std::u16string_view member, CallKind kind,
                                const std::vector<Variant>& args) {
    std::vector<Variant> sent = args;
    return channel_->CallByName(member, kind, sent);
}

std::shared_ptr<Dispatch> MakeClientObject(ObjectType type, std::shared_ptr<Channel> channel) {
    switch (type) {
#define NAVISAZ_CLIENT_OBJECT(type, interface, ...) \
    case O::type:                                   \
        return std::make_shared<Client<interface>>(std::move(channel));
        NAVISAZ_AUTOMATION_OBJECTS(NAVISAZ_CLIENT_OBJECT)
#undef NAVISAZ_CLIENT_OBJECT
        case O::Unknown:
            return std::make_shared<RemoteReference>(std::move(channel));
        default:
            return std::make_shared<ClientEntity>(std::move(channel), type);
    }
}

std::shared_ptr<AcadApplication> MakeClientApplication(std::shared_ptr<Channel> channel) {
    return std::make_shared<Client<AcadApplication>>(std::move(channel));
}

}  // namespace navisaz::remote
