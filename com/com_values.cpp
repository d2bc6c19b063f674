/*
 * Converts between the program's Variant and COM's VARIANT, BSTR and one-dimensional SAFEARRAY.
 * ToVariant and FromVariant recurse through arrays and take callbacks for objects, so the client
 * and the server each supply their own mapping between objects and IDispatch pointers. Bstr owns
 * an allocated string until release hands it to a VARIANT or EXCEPINFO. A failed conversion raises
 * HostError.
 */
#include "com/com_values.h"

#include <cstdio>
#include <vector>

#include "contract/host_error.h"

namespace navisaz::com {

namespace {

template <typename T>
bool All(const Variant::Array& items) {
    for (const Variant& item : items) {
        if (!std::holds_alternative<T>(item.value()))
            return false;
    }
    // Only a non-empty array can count as all-T, so an empty array ends up as an array of
    // variants.
    return !items.empty();
}

SAFEARRAY* NewArray(VARTYPE type, std::size_t count) {
    // Lower bound 0, so indices run from 0 to count - 1.
    SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(count));
    if (array == nullptr)
        throw HostError("Out of memory for an array");
    return array;
}

template <typename T>
void Put(SAFEARRAY* array, LONG index, T value) {
    if (FAILED(SafeArrayPutElement(array, &index, &value))) {
        // The array is destroyed before throwing, so a caller that catches must not destroy it
        // again.
        SafeArrayDestroy(array);
        throw HostError("An array could not be filled");
    }
}

Variant FromArray(SAFEARRAY* array, VARTYPE type, const DispatchToObject& objects) {
    if (array == nullptr)
        return Variant(Variant::Array{});
    if (SafeArrayGetDim(array) != 1)
        throw HostError("Type mismatch: a one-dimensional array expected");
    // Bounds are inclusive: lower bound 1 with upper bound 3 reads three elements. If the queries
    // fail, 0 and -1 read none.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    Variant::Array items;
    for (LONG i = low; i <= high; ++i) {
        VARIANT item;
        VariantInit(&item);
        HRESULT got = S_OK;
        // Variant elements are copied as whole VARIANTs. For other types, vt is set first so that
        // FromVariant reads the right member and VariantClear frees copies such as strings.
        if (type == VT_VARIANT) {
            got = SafeArrayGetElement(array, &i, &item);
        } else {
            item.vt = type;
            got = SafeArrayGetElement(array, &i, &item.byref);
            // The element is copied into the VARIANT's value, which starts where byref does.
        }
        if (FAILED(got))
            throw HostError("An array element could not be read");
        items.push_back(FromVariant(item, objects));
        VariantClear(&item);
    }
    return Variant(std::move(items));
}

}  // namespace

// The length-counted allocation keeps embedded nulls in the text.
Bstr::Bstr(const std::u16string& text)
    : text_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                              static_cast<UINT>(text.size()))) {
    if (text_ == nullptr)
        throw HostError("Out of memory for a string");
}

Bstr::~Bstr() {
    SysFreeString(text_);
}

BSTR Bstr::release() {
    BSTR text = text_;
    // After release, the destructor frees null, which SysFreeString ignores.
    text_ = nullptr;
    return text;
}

// A null BSTR reads as empty. The length comes from SysStringLen, so embedded nulls survive.
std::u16string FromBstr(BSTR text) {
    if (text == nullptr)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

void ParameterNotFound(VARIANT& out) {
    // This is COM's marker for an omitted optional argument. FromVariant turns it back into an
    // empty Variant.
    out.vt = VT_ERROR;
    out.scode = DISP_E_PARAMNOTFOUND;
}

void ToVariant(const Variant& value, VARIANT& out, const ObjectToDispatch& objects) {
    const Variant::Value& v = value.value();
    // Only vt and the matching value field are written, so out must not hold anything that still
    // needs clearing.
    if (std::holds_alternative<Variant::Empty>(v)) {
        out.vt = VT_EMPTY;
    } else if (std::holds_alternative<Variant::Null>(v)) {
        out.vt = VT_NULL;
    } else if (const auto* b = std::get_if<bool>(&v)) {
        out.vt = VT_BOOL;
        out.boolVal = *b ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (const auto* i16 = std::get_if<std::int16_t>(&v)) {
        out.vt = VT_I2;
        out.iVal = *i16;
    } else if (const auto* i32 = std::get_if<std::int32_t>(&v)) {
        out.vt = VT_I4;
        out.lVal = *i32;
    } else if (const auto* d = std::get_if<double>(&v)) {
        out.vt = VT_R8;
        out.dblVal = *d;
    } else if (const auto* s = std::get_if<std::u16string>(&v)) {
        out.vt = VT_BSTR;
        out.bstrVal = Bstr(*s).release();
    } else if (const auto* o = std::get_if<Variant::Object>(&v)) {
        out.vt = VT_DISPATCH;
        // A null object becomes VT_DISPATCH with a null pointer, and the callback is not called.
        out.pdispVal = *o != nullptr ? objects(*o) : nullptr;
    } else {
        const Variant::Array& items = value.ToArray();
        // Points and coordinate lists travel as arrays of doubles, filter codes as arrays of
        // 16-bit integers, the rest as arrays of variants.
        SAFEARRAY* array = nullptr;
        // For example, {1.0, 2.0} becomes a VT_R8 array, while {1.0, a 16-bit 2} becomes an array
        // of variants.
        if (All<double>(items)) {
            array = NewArray(VT_R8, items.size());
            for (std::size_t i = 0; i < items.size(); ++i)
                Put(array, static_cast<LONG>(i), std::get<double>(items[i].value()));
        } else if (All<std::int16_t>(items)) {
            array = NewArray(VT_I2, items.size());
            for (std::size_t i = 0; i < items.size(); ++i)
                Put(array, static_cast<LONG>(i), std::get<std::int16_t>(items[i].value()));
        } else {
            array = NewArray(VT_VARIANT, items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                VARIANT item;
                VariantInit(&item);
                ToVariant(items[i], item, objects);
                LONG index = static_cast<LONG>(i);
                // The element is copied into the array, so the temporary is cleared on both
                // success and failure.
                const HRESULT put = SafeArrayPutElement(array, &index, &item);
                VariantClear(&item);
                if (FAILED(put)) {
                    SafeArrayDestroy(array);
                    throw HostError("An array could not be filled");
                }
            }
        }
        // The array's own element type plus VT_ARRAY gives, for example, VT_R8 | VT_ARRAY.
        SafeArrayGetVartype(array, &out.vt);
        out.vt |= VT_ARRAY;
        out.parray = array;
    }
}

Variant FromVariant(const VARIANT& value, const DispatchToObject& objects) {
    // A by-reference variant is followed to its target, and a null target reads as empty. This is
    // the only by-reference scalar that is handled.
    if (value.vt == (VT_BYREF | VT_VARIANT))
        return value.pvarVal != nullptr ? FromVariant(*value.pvarVal, objects) : Variant();
    if ((value.vt & VT_ARRAY) != 0) {
        // Arrays can arrive directly or by reference; the element type comes from vt with the flag
        // bits masked off.
        SAFEARRAY* array = (value.vt & VT_BYREF) != 0 ? *value.pparray : value.parray;
        return FromArray(array, static_cast<VARTYPE>(value.vt & VT_TYPEMASK), objects);
    }
    switch (value.vt) {
        case VT_EMPTY:
            return Variant();
        case VT_NULL:
            return Variant(Variant::Null{});
        case VT_BOOL:
            return Variant(value.boolVal != VARIANT_FALSE);
        case VT_I2:
            return Variant(static_cast<std::int16_t>(value.iVal));
        // Small unsigned types widen to 32-bit integers, and VT_R4 widens to double.
        case VT_UI1:
            return Variant(static_cast<std::int32_t>(value.bVal));
        case VT_I4:
            return Variant(static_cast<std::int32_t>(value.lVal));
        case VT_INT:
            return Variant(static_cast<std::int32_t>(value.intVal));
        case VT_UI2:
            return Variant(static_cast<std::int32_t>(value.uiVal));
        case VT_R4:
            return Variant(static_cast<double>(value.fltVal));
        case VT_R8:
            return Variant(value.dblVal);
        case VT_BSTR:
            return Variant(FromBstr(value.bstrVal));
        case VT_DISPATCH:
            return Variant(value.pdispVal != nullptr ? objects(value.pdispVal) : nullptr);
        case VT_ERROR:
            // Only the missing-parameter marker is accepted; any other error code falls through to
            // the mismatch below.
            if (value.scode == DISP_E_PARAMNOTFOUND)
                return Variant();
            break;
        default:
            break;
    }
    char type[16];
    // The message shows the numeric vt, flag bits included.
    std::snprintf(type, sizeof type, "%u", static_cast<unsigned>(value.vt));
    throw HostError(std::string("Type mismatch: a value of type ") + type +
                    " the program does not use");
}

std::string DescribeResult(HRESULT result) {
    char code[16];
    // Eight uppercase hex digits after 0x: E_FAIL gives 0x80004005.
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    return code;
}

}  // namespace navisaz::com
