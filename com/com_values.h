#pragma once

// Values between the program's Variant and the system's VARIANT: strings as BSTR (UTF-16 as
// they are), 16/32-bit integers, doubles, booleans, objects, empty and null; arrays as
// SAFEARRAYs (of doubles, of 16-bit integers, or of variants); optional arguments left out as
// "parameter not found".

#include <functional>
#include <string>

#include "contract/variant.h"

// Last: its macros rename some names the headers above may use.
#include <oaidl.h>
#include <windows.h>

namespace navisaz::com {

// How objects cross: the IDispatch of an object (a new reference), and the object of an
// IDispatch (which the function keeps a reference to, as it needs).
using ObjectToDispatch = std::function<IDispatch*(const Variant::Object&)>;
using DispatchToObject = std::function<Variant::Object(IDispatch*)>;

// Fills an empty (VariantInit-ed) VARIANT. Raises HostError for what cannot be carried.
void ToVariant(const Variant& value, VARIANT& out, const ObjectToDispatch& objects);
// A left-out optional argument.
void ParameterNotFound(VARIANT& out);
// Reads a VARIANT (by reference, too). Raises HostError for a type the program does not use.
Variant FromVariant(const VARIANT& value, const DispatchToObject& objects);

// The text of a failed call's code, for messages.
std::string DescribeResult(HRESULT result);

// A BSTR owned here.
class Bstr {
  public:
    explicit Bstr(const std::u16string& text);
    ~Bstr();
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR get() const { return text_; }
    BSTR release();

  private:
    BSTR text_;
};

std::u16string FromBstr(BSTR text);

}  // namespace navisaz::com
