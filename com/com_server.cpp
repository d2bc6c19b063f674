/*
 * Serves the program's objects to COM callers and enters a host into the running-object table.
 * ServerObject is a reference-counted IDispatch over one served object. It converts incoming
 * VARIANTs, lets the shared Dispatcher resolve names and run calls, writes out arguments and the
 * result back, and maps errors to HRESULTs. Objects returned to COM become new ServerObjects
 * through ServeObject. Incoming IDispatch pointers are accepted only when they answer
 * ServedObjectId. ClassIdOf derives a class identifier from a ProgID, RegisterProgId records it in
 * the registry, and RunningHostEntry does both before entering the running-object table.
 * ApartmentLocator serves hosts from a single-threaded apartment of its own and hands back
 * marshalled proxies.
 */
#include "com/com_server.h"

#include <atomic>
#include <thread>
#include <vector>

#include "com/com_client.h"
#include "com/com_values.h"
#include "contract/host_error.h"
#include "contract/names.h"

namespace navisaz::com {

namespace {

// Asked of an IDispatch to tell whether it is one of ours, and which object it serves.
// {6E617669-7361-7A00-8000-736572766564}
constexpr GUID ServedObjectId = {
    0x6e617669, 0x7361, 0x7a00, {0x80, 0x00, 0x73, 0x65, 0x72, 0x76, 0x65, 0x64}};

class ServerObject : public IDispatch {
  public:
    // The object starts with one reference, which belongs to whoever created it.
    ServerObject(remote::ServedObject target, std::shared_ptr<remote::Dispatcher> dispatcher)
        : target_(std::move(target)), dispatcher_(std::move(dispatcher)) {}
    virtual ~ServerObject() = default;

    const remote::ServedObject& target() const { return target_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        // Answering ServedObjectId with this same pointer is how toObject in Invoke recognises a
        // ServerObject behind an IDispatch.
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
            IsEqualIID(id, ServedObjectId)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is atomic, so AddRef and Release may come from any thread without losing counts.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        // The object deletes itself, so it must have been created with new, as ServeObject does.
        if (left == 0)
            delete this;
        return left;
    }

    // The object offers no type information, so callers have to resolve members through
    // GetIDsOfNames.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr)
            *info = nullptr;
        return DISP_E_BADINDEX;
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        if (names == nullptr || ids == nullptr || count == 0)
            return E_INVALIDARG;
        HRESULT result = S_OK;
        // Only the first name is a member; the rest would be named arguments. For example, names
        // {Open, File} give ids {the member's id, DISPID_UNKNOWN} and return DISP_E_UNKNOWNNAME.
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            if (i > 0) {  // named arguments: none are known
                result = DISP_E_UNKNOWNNAME;
                continue;
            }
            try {
                ids[0] = dispatcher_->IdOfName(
                    target_, std::u16string(reinterpret_cast<const char16_t*>(names[0])));
            } catch (const HostError&) {
                // A HostError from the dispatcher is taken to mean the name is unknown, and ids[0]
                // stays DISPID_UNKNOWN.
                result = DISP_E_UNKNOWNNAME;
            }
        }
        return result;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception,
                                     UINT* badArgument) override {
        if (parameters == nullptr)
            return E_INVALIDARG;
        const UINT count = parameters->cArgs;
        // PUTREF is treated as a plain put.
        const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
        // Only the count of named arguments is checked: a put may carry one, and any other call
        // may carry none.
        if (parameters->cNamedArgs > (put ? 1u : 0u))
            return DISP_E_NONAMEDARGS;
        const auto toObject = [this](IDispatch* dispatch) -> Variant::Object {
            // QueryInterface adds a reference to ours, which is released once the served object
            // has been copied out.
            ServerObject* ours = nullptr;
            if (SUCCEEDED(
                    dispatch->QueryInterface(ServedObjectId, reinterpret_cast<void**>(&ours))) &&
                ours != nullptr) {
                Variant::Object object = ours->target().object;
                ours->Release();
                return object;
            }
            throw HostError("Only the host's own objects can be handed to it");
        };
        const auto toDispatch = [this](const Variant::Object& object) -> IDispatch* {
            // Each outgoing object becomes a new ServerObject that shares this object's
            // dispatcher.
            return ServeObject(object, dispatcher_);
        };
        try {
            std::vector<Variant> args;
            for (UINT i = 0; i < count; ++i) {
                if (badArgument != nullptr)
                    *badArgument = count - 1 - i;
                args.push_back(FromVariant(parameters->rgvarg[count - 1 - i], toObject));
            }
            const remote::InvokeFlags kind{.method = (flags & DISPATCH_METHOD) != 0,
                                           .get = (flags & DISPATCH_PROPERTYGET) != 0,
                                           .put = put};
            // The dispatcher may change args in place; out arguments come back this way.
            const Variant answer = dispatcher_->Invoke(target_, id, kind, args);
            // Out arguments go back into the caller's variants.
            for (UINT i = 0; i < count && i < args.size(); ++i) {
                VARIANT& slot = parameters->rgvarg[count - 1 - i];
                // Only by-reference variant slots are written. Their old value is cleared first so
                // that it is released.
                if (slot.vt == (VT_BYREF | VT_VARIANT) && slot.pvarVal != nullptr) {
                    VariantClear(slot.pvarVal);
                    ToVariant(args[i], *slot.pvarVal, toDispatch);
                }
            }
            if (result != nullptr) {
                // The result is initialised first because ToVariant sets only the type and the
                // value.
                VariantInit(result);
                ToVariant(answer, *result, toDispatch);
            }
            return S_OK;
        } catch (const HostCallRefused& refused) {
            return static_cast<HRESULT>(refused.code());
        } catch (const remote::UnknownMemberName&) {
            return DISP_E_MEMBERNOTFOUND;
        } catch (const remote::BadArgumentCount&) {
            return DISP_E_BADPARAMCOUNT;
        } catch (const std::exception& error) {
            // Any other error becomes DISP_E_EXCEPTION with the message as its description, which
            // the client's Fail reads back as the error text.
            if (exception != nullptr) {
                *exception = EXCEPINFO{};
                exception->scode = E_FAIL;
                exception->bstrSource = Bstr(u"Navisaz host").release();
                exception->bstrDescription = Bstr(Widen(error.what())).release();
            }
            return DISP_E_EXCEPTION;
        }
    }

  private:
    std::atomic<ULONG> references_{1};
    remote::ServedObject target_;
    std::shared_ptr<remote::Dispatcher> dispatcher_;
};

// StringFromGUID2 writes the 38-character braced form plus its terminator, well inside 64.
std::u16string ClassIdText(const CLSID& classId) {
    wchar_t text[64] = {};
    StringFromGUID2(classId, text, 64);
    return std::u16string(reinterpret_cast<const char16_t*>(text));
}

// Serves the hosts from a thread of its own, another single-threaded apartment: every call from
// the client's thread crosses through COM's marshalling, as a call to another process does.
class ApartmentLocator : public HostLocator {
  public:
    explicit ApartmentLocator(HostLocator& hosts) : hosts_(hosts) {
        // The constructor blocks until the server thread has a message queue and has stored its
        // id. A request posted any earlier would be lost.
        server_ = std::thread([this] { ServeUntilQuit(); });
        WaitForSingleObject(ready_, INFINITE);
    }
    ~ApartmentLocator() override {
        // WM_QUIT ends the server thread's GetMessage loop. The thread is joined before its events
        // are closed.
        PostThreadMessageW(serverThreadId_, WM_QUIT, 0, 0);
        server_.join();
        CloseHandle(ready_);
        CloseHandle(done_);
    }
    ApartmentLocator(const ApartmentLocator&) = delete;
    ApartmentLocator& operator=(const ApartmentLocator&) = delete;

    // Handles one request at a time, because request_ and stream_ are single slots shared with the
    // server thread. The host is found on the caller's thread, served and marshalled on the server
    // thread, and unmarshalled back here as a proxy.
    std::shared_ptr<AcadApplication> GetActiveObject(const std::u16string& progId) override {
        EnterApartment();
        request_ = hosts_.GetActiveObject(progId);
        stream_ = nullptr;
        PostThreadMessageW(serverThreadId_, WM_APP, 0, 0);
        WaitForSingleObject(done_, INFINITE);
        IDispatch* proxy = nullptr;
        // This call consumes the stream that the server thread filled in.
        const HRESULT result = CoGetInterfaceAndReleaseStream(stream_, IID_IDispatch,
                                                              reinterpret_cast<void**>(&proxy));
        if (FAILED(result) || proxy == nullptr)
            throw HostError("The host's object could not cross apartments");
        std::shared_ptr<AcadApplication> client = ClientApplication(proxy);
        // ClientApplication took its own reference to the proxy.
        proxy->Release();
        return client;
    }

  private:
    void ServeUntilQuit() {
        // The server thread becomes a single-threaded apartment of its own, separate from the
        // caller's.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        MSG message;
        // Posting to a thread needs a message queue, and this call creates one before ready_ is
        // signalled.
        PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);  // makes the queue
        serverThreadId_ = GetCurrentThreadId();
        SetEvent(ready_);
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Thread messages have no window. Everything else is dispatched, which includes the
            // window messages COM uses to deliver incoming calls to this apartment.
            if (message.hwnd == nullptr && message.message == WM_APP) {
                IDispatch* served = ServeObject(request_, dispatcher_);
                CoMarshalInterThreadInterfaceInStream(IID_IDispatch, served, &stream_);
                // The stream holds its own marshalled reference, so the reference ServeObject
                // returned is released.
                served->Release();
                // Drops the server thread's share of the host once it has been served.
                request_.reset();
                SetEvent(done_);
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        CoUninitialize();
    }

    HostLocator& hosts_;
    // One dispatcher is shared by every object this locator serves.
    std::shared_ptr<remote::Dispatcher> dispatcher_ = std::make_shared<remote::Dispatcher>();
    // Both events reset automatically, so each wait consumes exactly one signal.
    HANDLE ready_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE done_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    DWORD serverThreadId_ = 0;
    std::thread server_;
    std::shared_ptr<AcadApplication> request_;
    IStream* stream_ = nullptr;
};

}  // namespace

IDispatch* ServeObject(std::shared_ptr<Dispatch> object,
                       std::shared_ptr<remote::Dispatcher> dispatcher) {
    return new ServerObject(remote::Serve(std::move(object)), std::move(dispatcher));
}

CLSID ClassIdOf(const std::u16string& progId) {
    // Two 64-bit FNV-1a hashes of the folded name make the 128 bits.
    std::uint64_t first = 0xcbf29ce484222325ull, second = 0x84222325cbf29ce4ull;
    // The name is case-folded first, so ProgIDs that differ only in case get the same identifier.
    for (const char16_t c : FoldCase(progId)) {
        first = (first ^ c) * 0x100000001b3ull;
        // The second hash takes c + 1 rather than c, so the two streams diverge beyond their
        // different seeds.
        second = (second ^ (c + 1u)) * 0x100000001b3ull;
    }
    CLSID id;
    // Data1 takes bits 32 to 63 of first, and Data2 takes bits 16 to 31.
    id.Data1 = static_cast<unsigned long>(first >> 32);
    id.Data2 = static_cast<unsigned short>(first >> 16);
    // The low 12 bits of first carry the version nibble 4, as in a random UUID.
    id.Data3 = static_cast<unsigned short>((first & 0x0fff) | 0x4000);
    for (int i = 0; i < 8; ++i)
        id.Data4[i] = static_cast<unsigned char>(second >> (8 * i));
    // The top two bits are set to 10, the standard variant.
    id.Data4[0] = static_cast<unsigned char>((id.Data4[0] & 0x3f) | 0x80);
    return id;
}

void RegisterProgId(const std::u16string& progId) {
    // The ProgID's CLSID subkey holds the identifier as its default value, which CLSIDFromProgID
    // reads.
    const std::u16string key = progId + u"\\CLSID";
    const std::u16string value = ClassIdText(ClassIdOf(progId));
    HKEY opened = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, reinterpret_cast<LPCWSTR>(key.c_str()), 0,
                                     nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr);
    if (status == ERROR_SUCCESS) {
        status =
            RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
        RegCloseKey(opened);
    }
    // status holds whichever failure came first, whether creating the key or setting its value.
    if (status != ERROR_SUCCESS)
        throw HostError("The ProgID " + Narrow(progId) + " could not be registered");
}

RunningHostEntry::RunningHostEntry(const std::u16string& progId, IDispatch* application) {
    // Registration comes first, so a lookup by ProgID can resolve the class identifier that the
    // table entry uses.
    RegisterProgId(progId);
    const CLSID classId = ClassIdOf(progId);
    // ACTIVEOBJECT_STRONG makes the table hold a strong reference until the cookie is revoked.
    const HRESULT result =
        RegisterActiveObject(application, classId, ACTIVEOBJECT_STRONG, &cookie_);
    if (FAILED(result)) {
        throw HostError("The host could not enter the running-object table (" +
                        DescribeResult(result) + ")");
    }
}

RunningHostEntry::~RunningHostEntry() {
    // Removes the entry using the cookie that registration returned.
    RevokeActiveObject(cookie_, nullptr);
}

std::unique_ptr<HostLocator> MakeApartmentLocator(HostLocator& hosts) {
    return std::make_unique<ApartmentLocator>(hosts);
}

}  // namespace navisaz::com
