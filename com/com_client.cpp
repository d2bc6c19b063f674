/*
 * Carries the host contract's calls to a COM object through IDispatch. ComChannel keeps one
 * reference to the object. Call gets a dispatch identifier from the member table and hands IdOf to
 * DispIdOf for lookups by name, while CallByName always asks by name. Both end in Invoke, which
 * turns the arguments into VARIANTs, makes the call, copies out arguments back and converts the
 * result. Objects cross the call in both directions: outgoing objects must already wrap a
 * ComChannel, and incoming IDispatch pointers become new remote references over new channels. Each
 * failing HRESULT goes through Fail, which turns it into the program's error types.
 */
#include "com/com_client.h"

#include <vector>

#include "com/com_values.h"
#include "contract/host_error.h"
#include "contract/names.h"
#include "remote/channel.h"
#include "remote/name_ids.h"

namespace navisaz::com {

namespace {

// The program's error for a failed call.
[[noreturn]] void Fail(HRESULT result, EXCEPINFO& exception) {
    switch (result) {
        // Refused and retry-later calls keep their HRESULT inside HostCallRefused, so a server
        // that re-raises them can return the same code.
        case RPC_E_CALL_REJECTED:
        case RPC_E_SERVERCALL_RETRYLATER:
            throw HostCallRefused(static_cast<std::uint32_t>(result));
        case DISP_E_EXCEPTION: {
            // The deferred fill-in has to run before any field is read, or the description and
            // codes may still be empty.
            if (exception.pfnDeferredFillIn != nullptr)
                exception.pfnDeferredFillIn(&exception);
            const std::u16string description = FromBstr(exception.bstrDescription);
            // A nonzero scode wins; otherwise wCode is used. For example, scode 0 and wCode 1001
            // put 1001 in the message.
            const HRESULT code = exception.scode != 0 ? exception.scode : exception.wCode;
            // The three strings belong to whoever called Invoke, so they are freed once the
            // description has been copied out.
            SysFreeString(exception.bstrDescription);
            SysFreeString(exception.bstrSource);
            SysFreeString(exception.bstrHelpFile);
            throw HostError(description.empty()
                                ? "The host failed the call (" + DescribeResult(code) + ")"
                                : Narrow(description));
        }
        // Each of these codes means the server or its connection is gone, not that the member
        // failed.
        case RPC_E_DISCONNECTED:
        case RPC_E_SERVER_DIED:
        case RPC_E_SERVER_DIED_DNE:
        case CO_E_OBJNOTCONNECTED:
        case HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE):
        case HRESULT_FROM_WIN32(RPC_S_CALL_FAILED):
            throw HostError("The host is no longer running (" + DescribeResult(result) + ")");
        case DISP_E_UNKNOWNNAME:
        case DISP_E_MEMBERNOTFOUND:
            throw HostError("Object does not support this property or method");
        case DISP_E_BADPARAMCOUNT:
            throw HostError("Invalid number of parameters");
        case DISP_E_TYPEMISMATCH:
            throw HostError("Type mismatch");
        default:
            throw HostError("The call to the host failed (" + DescribeResult(result) + ")");
    }
}

// Each set flag adds its DISPATCH bit. For example, method and get together give DISPATCH_METHOD |
// DISPATCH_PROPERTYGET, and no flags give 0.
WORD DispatchFlags(remote::InvokeFlags flags) {
    return static_cast<WORD>((flags.method ? DISPATCH_METHOD : 0) |
                             (flags.get ? DISPATCH_PROPERTYGET : 0) |
                             (flags.put ? DISPATCH_PROPERTYPUT : 0));
}

class ComChannel : public remote::Channel, public std::enable_shared_from_this<ComChannel> {
  public:
    // The AddRef here is paired with the Release in the destructor, and copying is deleted so the
    // count stays balanced.
    explicit ComChannel(IDispatch* object) : object_(object) { object_->AddRef(); }
    ~ComChannel() override { object_->Release(); }
    ComChannel(const ComChannel&) = delete;
    ComChannel& operator=(const ComChannel&) = delete;

    IDispatch* object() const { return object_; }

    // The row also reaches Invoke, so the member table's argument types and required count shape
    // how the arguments are passed.
    Variant Call(ObjectType type, const MemberRow& row, std::vector<Variant>& args) override {
        const DISPID id =
            remote::DispIdOf(type, row, [this](std::u16string_view name) { return IdOf(name); });
        return Invoke(id, DispatchFlags(remote::FlagsOf(row.kind)), args, &row);
    }

    Variant CallByName(std::u16string_view name, CallKind kind,
                       std::vector<Variant>& args) override {
        // With no row, every argument is passed as a plain value, and empty arguments are not
        // treated as omitted.
        return Invoke(IdOf(name), DispatchFlags(remote::ByNameFlagsOf(kind)), args, nullptr);
    }

  private:
    DISPID IdOf(std::u16string_view name) {
        // GetIDsOfNames takes non-const, null-terminated names, so the view is first copied into a
        // string of its own.
        std::u16string text(name);
        LPOLESTR names[] = {reinterpret_cast<LPOLESTR>(text.data())};
        DISPID id = DISPID_UNKNOWN;
        const HRESULT result = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(result)) {
            EXCEPINFO none{};
            // No EXCEPINFO comes with this call, so an empty one is passed and DISP_E_UNKNOWNNAME
            // becomes the unsupported-member error.
            Fail(result, none);
        }
        return id;
    }

    Variant Invoke(DISPID id, WORD flags, std::vector<Variant>& args, const MemberRow* row) {
        // Only objects whose channel is a ComChannel can be passed. The AddRef gives the VARIANT
        // its own reference, which clear later releases.
        const auto toDispatch = [](const Variant::Object& object) -> IDispatch* {
            auto channel = std::dynamic_pointer_cast<ComChannel>(remote::ChannelOf(*object));
            if (channel == nullptr)
                throw HostError("Only the host's own objects can be handed to it");
            channel->object()->AddRef();
            return channel->object();
        };
        // The new ComChannel takes its own reference, so the VARIANT that held the pointer can
        // still be cleared.
        const auto toObject = [](IDispatch* dispatch) -> Variant::Object {
            return std::make_shared<remote::RemoteReference>(
                std::make_shared<ComChannel>(dispatch));
        };
        // Arguments go last first; out arguments by reference to values kept here.
        const std::size_t count = args.size();
        // values is the DISPPARAMS array, and outs holds the targets of by-reference slots. Both
        // start initialised, so clear works at any point of failure.
        std::vector<VARIANT> values(count), outs(count);
        for (std::size_t i = 0; i < count; ++i) {
            VariantInit(&values[i]);
            VariantInit(&outs[i]);
        }
        const auto clear = [&] {
            for (std::size_t i = 0; i < count; ++i) {
                VariantClear(&values[i]);
                VariantClear(&outs[i]);
            }
        };
        try {
            for (std::size_t i = 0; i < count; ++i) {
                // Arguments are stored in reverse: with three arguments, args[0] goes to values[2]
                // and args[2] to values[0], as IDispatch expects.
                VARIANT& slot = values[count - 1 - i];
                const ValueType type = row != nullptr && i < row->arguments.size()
                                           ? row->arguments[i]
                                           : ValueType::Variant;
                // An out argument becomes a by-reference slot pointing into outs[i], so the callee
                // writes into memory this method owns and clears.
                if (type == ValueType::OutVariant) {
                    ToVariant(args[i], outs[i], toDispatch);
                    slot.vt = VT_BYREF | VT_VARIANT;
                    slot.pvarVal = &outs[i];
                } else if (args[i].IsEmpty() && row != nullptr && i >= row->required) {
                    ParameterNotFound(slot);
                } else {
                    ToVariant(args[i], slot, toDispatch);
                }
            }
        } catch (...) {
            // Releases whatever was converted before the failure, then rethrows.
            clear();
            throw;
        }
        // A property put needs the one named argument DISPID_PROPERTYPUT. flags equals
        // DISPATCH_PROPERTYPUT only when put is the sole flag set.
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{values.data(), flags == DISPATCH_PROPERTYPUT ? &putId : nullptr,
                              static_cast<UINT>(count), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO exception{};
        UINT badArgument = 0;
        const HRESULT invoked = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags,
                                                &parameters, &result, &exception, &badArgument);
        if (FAILED(invoked)) {
            clear();
            // Fail always throws, so nothing below runs after a failed call.
            Fail(invoked, exception);
        }
        try {
            for (std::size_t i = 0; i < count; ++i) {
                // By-reference slots mark the out arguments, and their final contents return to
                // args at the caller's original index.
                if (values[count - 1 - i].vt == (VT_BYREF | VT_VARIANT))
                    args[i] = FromVariant(outs[i], toObject);
            }
            Variant answer = FromVariant(result, toObject);
            VariantClear(&result);
            clear();
            return answer;
        } catch (...) {
            VariantClear(&result);
            clear();
            throw;
        }
    }

    IDispatch* object_;
};

}  // namespace

// The thread_local flag makes each thread call CoInitializeEx once. The flag is set only after
// success, so a thread that threw can try again later.
void EnterApartment() {
    thread_local bool entered = false;
    if (entered)
        return;
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE: the thread is already in an apartment of another kind; COM works.
    if (FAILED(result) && result != RPC_E_CHANGED_MODE)
        throw HostError("COM could not be initialised (" + DescribeResult(result) + ")");
    entered = true;
}

// ComChannel takes a reference of its own; the caller keeps and must release its own.
std::shared_ptr<AcadApplication> ClientApplication(IDispatch* application) {
    return remote::MakeClientApplication(std::make_shared<ComChannel>(application));
}

// Maps the ProgID to a class identifier, finds the running instance in the running-object table,
// then asks that instance for IDispatch.
std::shared_ptr<AcadApplication> ComLocator::GetActiveObject(const std::u16string& progId) {
    EnterApartment();
    CLSID classId;
    HRESULT result = CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(progId.c_str()), &classId);
    if (FAILED(result))
        throw HostLookupError("No class is registered under " + Narrow(progId));
    IUnknown* running = nullptr;
    result = ::GetActiveObject(classId, nullptr, &running);
    if (FAILED(result) || running == nullptr)
        throw HostLookupError("No instance of " + Narrow(progId) + " is running");
    IDispatch* dispatch = nullptr;
    result = running->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    // On success, dispatch holds a reference of its own, so the IUnknown reference is no longer
    // needed.
    running->Release();
    if (FAILED(result) || dispatch == nullptr)
        throw HostLookupError(Narrow(progId) + " does not take automation calls");
    std::shared_ptr<AcadApplication> application = ClientApplication(dispatch);
    // ClientApplication's channel has taken its own reference, so the QueryInterface reference is
    // dropped.
    dispatch->Release();
    return application;
}

}  // namespace navisaz::com
