// The automation layer on Windows: COM late binding through IDispatch by member
// name, as a script host reaches the management service. Every object obtained
// is held by an owning pointer, every BSTR and VARIANT by a holder, so each path,
// failures included, releases what it took.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <oaidl.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "platform/live_table.h"

namespace usmbios::detail {

namespace {

// Owning COM pointer: releases on destruction.
template <class T>
class TComPtr {
public:
    TComPtr() = default;
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;
    TComPtr(TComPtr&& other) noexcept : FPtr(std::exchange(other.FPtr, nullptr)) {}
    TComPtr& operator=(TComPtr&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.FPtr, nullptr));
        return *this;
    }
    ~TComPtr() { Reset(); }
    T* Get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    T** Receive() {
        Reset();
        return &FPtr;
    }
    void Reset(T* p = nullptr) {
        if (FPtr) FPtr->Release();
        FPtr = p;
    }

private:
    T* FPtr = nullptr;
};

// BSTR holder; the content is wiped before the string is freed, since it may be a password.
class TBstr {
public:
    TBstr() = default;
    explicit TBstr(std::u16string_view s)
        : FValue(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.data()), static_cast<UINT>(s.size()))) {
        if (!FValue) throw EAutomationError("Out of memory", static_cast<int32_t>(E_OUTOFMEMORY));
    }
    TBstr(const TBstr&) = delete;
    TBstr& operator=(const TBstr&) = delete;
    ~TBstr() { Free(); }
    BSTR Get() const { return FValue; }
    BSTR* Receive() {
        Free();
        return &FValue;
    }
    // Gives up ownership.
    BSTR Detach() { return std::exchange(FValue, nullptr); }
    std::u16string_view View() const {
        return FValue ? std::u16string_view(reinterpret_cast<const char16_t*>(FValue), SysStringLen(FValue))
                      : std::u16string_view();
    }

private:
    void Free() {
        if (FValue) {
            SecureZeroMemory(FValue, SysStringByteLen(FValue));
            SysFreeString(FValue);
            FValue = nullptr;
        }
    }
    BSTR FValue = nullptr;
};

// VARIANT holder: VariantInit on creation, VariantClear on destruction. A BSTR
// it holds is wiped first.
class TVariant {
public:
    TVariant() { VariantInit(&FValue); }
    TVariant(const TVariant&) = delete;
    TVariant& operator=(const TVariant&) = delete;
    ~TVariant() { Clear(); }
    VARIANT* Get() { return &FValue; }
    const VARIANT& Value() const { return FValue; }
    void Clear() {
        if (V_VT(&FValue) == VT_BSTR && V_BSTR(&FValue))
            SecureZeroMemory(V_BSTR(&FValue), SysStringByteLen(V_BSTR(&FValue)));
        VariantClear(&FValue);
    }

private:
    VARIANT FValue;
};

std::string ToAnsi(std::u16string_view s) {
    if (s.empty()) return {};
    const auto* w = reinterpret_cast<const wchar_t*>(s.data());
    const int n = WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string TrimEnd(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// The system's text for an HRESULT.
std::string SystemMessage(HRESULT hr) {
    wchar_t* buffer = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::string text;
    if (n && buffer) text = TrimEnd(ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(buffer), n)));
    if (buffer) LocalFree(buffer);
    if (text.empty()) {
        char fallback[40];
        std::snprintf(fallback, sizeof fallback, "Automation error 0x%08lX", static_cast<unsigned long>(hr));
        text = fallback;
    }
    return text;
}

[[noreturn]] void Fail(HRESULT hr) { throw EAutomationError(SystemMessage(hr), static_cast<int32_t>(hr)); }

void Check(HRESULT hr) {
    if (FAILED(hr)) Fail(hr);
}

// An exception raised by the called member: its description, else the system's
// text for its code.
[[noreturn]] void FailWithException(EXCEPINFO& info) {
    if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
    TBstr source, description, help;
    *source.Receive() = info.bstrSource;
    *description.Receive() = info.bstrDescription;
    *help.Receive() = info.bstrHelpFile;
    HRESULT code = info.scode;
    if (code == 0) code = info.wCode ? MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, info.wCode) : DISP_E_EXCEPTION;
    std::string text = TrimEnd(ToAnsi(description.View()));
    if (text.empty()) text = SystemMessage(code);
    throw EAutomationError(text, static_cast<int32_t>(code));
}

IDispatch* DispatchOf(VARIANT& v) {
    if (V_VT(&v) == VT_DISPATCH && V_DISPATCH(&v)) return V_DISPATCH(&v);
    return nullptr;
}

std::unique_ptr<TAutomationObject> ObjectFromVariant(VARIANT& v);

class TComArray final : public TAutomationArray {
public:
    // Takes the array out of V (which must hold VT_ARRAY); one passed by
    // reference is copied.
    explicit TComArray(VARIANT& v) : FType(static_cast<VARTYPE>(V_VT(&v) & VT_TYPEMASK)) {
        if (V_VT(&v) & VT_BYREF) {
            if (!V_ARRAYREF(&v) || !*V_ARRAYREF(&v)) Fail(DISP_E_TYPEMISMATCH);
            Check(SafeArrayCopy(*V_ARRAYREF(&v), &FArray));
        } else {
            FArray = V_ARRAY(&v);
            V_VT(&v) = VT_EMPTY;
            if (!FArray) Fail(DISP_E_TYPEMISMATCH);
        }
        if (SafeArrayGetDim(FArray) != 1) Fail(DISP_E_BADINDEX);
    }
    TComArray(const TComArray&) = delete;
    TComArray& operator=(const TComArray&) = delete;
    int32_t LowerBound() override {
        LONG bound = 0;
        Check(SafeArrayGetLBound(FArray, 1, &bound));
        return bound;
    }
    int32_t UpperBound() override {
        LONG bound = 0;
        Check(SafeArrayGetUBound(FArray, 1, &bound));
        return bound;
    }
    int64_t Element(int32_t Index) override {
        LONG index = Index;
        TVariant element;
        switch (FType) {
            case VT_VARIANT: Check(SafeArrayGetElement(FArray, &index, element.Get())); break;
            case VT_I1:
            case VT_UI1:
            case VT_I2:
            case VT_UI2:
            case VT_I4:
            case VT_UI4:
            case VT_INT:
            case VT_UINT:
            case VT_I8:
            case VT_UI8:
            case VT_R4:
            case VT_R8:
            case VT_BOOL:
            case VT_CY:
            case VT_DATE:
            case VT_ERROR:
            case VT_BSTR:
                // These element types sit at the start of the VARIANT's value union.
                Check(SafeArrayGetElement(FArray, &index, &V_UI1(element.Get())));
                V_VT(element.Get()) = FType;
                break;
            default: Fail(DISP_E_BADVARTYPE);
        }
        return ToInteger(*element.Get());
    }

    // A byte array is handed over in one copy.
    std::optional<std::span<const uint8_t>> Bytes() override {
        if (FType != VT_UI1) return std::nullopt;
        const int64_t count = int64_t(UpperBound()) - LowerBound() + 1;
        if (count <= 0) return std::nullopt;
        void* data = nullptr;
        Check(SafeArrayAccessData(FArray, &data));
        const auto* first = static_cast<const uint8_t*>(data);
        FPlain.assign(first, first + count);
        Check(SafeArrayUnaccessData(FArray));
        return std::span<const uint8_t>(FPlain);
    }

    static int64_t ToInteger(VARIANT& value) {
        TVariant converted;
        Check(VariantChangeType(converted.Get(), &value, 0, VT_I8));
        return V_I8(converted.Get());
    }

private:
    VARTYPE FType;                // element type, from the VARIANT that held the array
    std::vector<uint8_t> FPlain;  // Bytes()' copy
    // A member, so that a constructor that fails part-way still destroys the array.
    struct TArrayHolder {
        SAFEARRAY* Value = nullptr;
        ~TArrayHolder() {
            if (Value) SafeArrayDestroy(Value);
        }
        operator SAFEARRAY*() const { return Value; }
        SAFEARRAY** operator&() { return &Value; }
        TArrayHolder& operator=(SAFEARRAY* p) {
            Value = p;
            return *this;
        }
        bool operator!() const { return !Value; }
    } FArray;
};

class TComEnumerator final : public TAutomationEnumerator {
public:
    explicit TComEnumerator(TComPtr<IEnumVARIANT> e) : FEnum(std::move(e)) {}
    std::unique_ptr<TAutomationObject> Next() override {
        TVariant item;
        ULONG fetched = 0;
        const HRESULT hr = FEnum->Next(1, item.Get(), &fetched);
        Check(hr);
        if (hr != S_OK || fetched == 0) return nullptr;
        return ObjectFromVariant(*item.Get());
    }

private:
    TComPtr<IEnumVARIANT> FEnum;
};

class TComObject final : public TAutomationObject {
public:
    explicit TComObject(TComPtr<IDispatch> d) : FDispatch(std::move(d)) {}

    std::unique_ptr<TAutomationObject> CallMethod(std::u16string_view Name,
                                                  std::span<const TAutomationArgument> Args) override {
        // DISPPARAMS takes the arguments last to first.
        std::vector<TVariant> arguments(Args.size());
        for (size_t i = 0; i < Args.size(); ++i) {
            VARIANT* v = arguments[Args.size() - 1 - i].Get();
            if (const auto* s = std::get_if<std::u16string_view>(&Args[i])) {
                TBstr text(*s);
                V_VT(v) = VT_BSTR;
                V_BSTR(v) = text.Detach();  // now owned (and wiped) by the VARIANT holder
            } else {
                V_VT(v) = VT_I4;
                V_I4(v) = std::get<int32_t>(Args[i]);
            }
        }
        std::vector<VARIANT> raw;
        raw.reserve(arguments.size());
        for (auto& a : arguments) raw.push_back(*a.Get());  // shallow: the holders keep ownership
        DISPPARAMS params{raw.data(), nullptr, static_cast<UINT>(raw.size()), 0};
        TVariant result;
        Invoke(Name, DISPATCH_METHOD, params, result);
        return ObjectFromVariant(*result.Get());
    }

    int64_t GetInteger(std::u16string_view Name) override {
        TVariant value;
        GetProperty(Name, value);
        return TComArray::ToInteger(*value.Get());
    }

    std::unique_ptr<TAutomationArray> GetArray(std::u16string_view Name) override {
        TVariant value;
        GetProperty(Name, value);
        if (!(V_VT(value.Get()) & VT_ARRAY)) {
            // A null value (a service that has the property but no table) is named
            // as such, not only by the system's text for the mismatch.
            const bool none = V_VT(value.Get()) == VT_NULL || V_VT(value.Get()) == VT_EMPTY;
            throw EAutomationError(SystemMessage(DISP_E_TYPEMISMATCH) + ", Name: \"" + ToAnsi(Name) +
                                       (none ? "\" has no value" : "\" is not an array"),
                                   static_cast<int32_t>(DISP_E_TYPEMISMATCH));
        }
        return std::make_unique<TComArray>(*value.Get());
    }

    std::unique_ptr<TAutomationEnumerator> Enumerate() override {
        TVariant value;
        GetProperty(u"_NewEnum", value);
        IUnknown* unknown = nullptr;
        if (V_VT(value.Get()) == VT_UNKNOWN) unknown = V_UNKNOWN(value.Get());
        if (V_VT(value.Get()) == VT_DISPATCH) unknown = V_DISPATCH(value.Get());
        if (!unknown) Fail(DISP_E_TYPEMISMATCH);
        TComPtr<IEnumVARIANT> e;
        Check(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(e.Receive())));
        return std::make_unique<TComEnumerator>(std::move(e));
    }

private:
    DISPID IdOf(std::u16string_view Name) {
        TBstr name(Name);
        LPOLESTR names[] = {name.Get()};
        DISPID id = DISPID_UNKNOWN;
        const HRESULT hr = FDispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (FAILED(hr))
            throw EAutomationError(SystemMessage(hr) + ", Name: \"" + ToAnsi(Name) + "\"", static_cast<int32_t>(hr));
        return id;
    }

    void Invoke(std::u16string_view Name, WORD Flags, DISPPARAMS& Params, TVariant& Result) {
        const DISPID id = IdOf(Name);
        EXCEPINFO info{};
        UINT argumentError = 0;
        const HRESULT hr =
            FDispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, Flags, &Params, Result.Get(), &info, &argumentError);
        if (hr == DISP_E_EXCEPTION) FailWithException(info);
        Check(hr);
    }

    // Reads with both flags, as script hosts do; some services answer only that form.
    void GetProperty(std::u16string_view Name, TVariant& Result, WORD Flags = DISPATCH_METHOD | DISPATCH_PROPERTYGET) {
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        Invoke(Name, Flags, none, Result);
        // A property passed by reference is read through.
        if (V_VT(Result.Get()) == (VT_BYREF | VT_VARIANT)) {
            TVariant inner;
            Check(VariantCopyInd(inner.Get(), Result.Get()));
            Result.Clear();
            *Result.Get() = *inner.Get();
            V_VT(inner.Get()) = VT_EMPTY;
        }
    }

    TComPtr<IDispatch> FDispatch;
};

std::unique_ptr<TAutomationObject> ObjectFromVariant(VARIANT& v) {
    TComPtr<IDispatch> dispatch;
    if (IDispatch* d = DispatchOf(v)) {
        d->AddRef();
        dispatch.Reset(d);
    } else if (V_VT(&v) == VT_UNKNOWN && V_UNKNOWN(&v)) {
        Check(V_UNKNOWN(&v)->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Receive())));
    } else {
        TVariant converted;
        Check(VariantChangeType(converted.Get(), &v, 0, VT_DISPATCH));
        IDispatch* d = DispatchOf(*converted.Get());
        if (!d) Fail(DISP_E_TYPEMISMATCH);
        d->AddRef();
        dispatch.Reset(d);
    }
    return std::make_unique<TComObject>(std::move(dispatch));
}

class TComAutomation final : public TAutomation {
public:
    std::unique_ptr<TAutomationObject> CreateObject(std::u16string_view ProgID) override {
        auto fail = [&](HRESULT hr) {
            throw EAutomationError(SystemMessage(hr) + ", ProgID: \"" + ToAnsi(ProgID) + "\"",
                                   static_cast<int32_t>(hr));
        };
        const std::u16string id(ProgID);
        CLSID clsid{};
        HRESULT hr = CLSIDFromProgID(reinterpret_cast<LPCOLESTR>(id.c_str()), &clsid);
        if (FAILED(hr)) fail(hr);
        TComPtr<IUnknown> unknown;
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                              reinterpret_cast<void**>(unknown.Receive()));
        if (FAILED(hr)) fail(hr);
        TComPtr<IDispatch> dispatch;
        hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Receive()));
        if (FAILED(hr)) fail(hr);
        return std::make_unique<TComObject>(std::move(dispatch));
    }
};

}  // namespace

TAutomation& PlatformAutomation() {
    // Never destroyed: process termination runs static destructors after the
    // other threads are gone, and the object must not go before the last call.
    alignas(TComAutomation) static unsigned char storage[sizeof(TComAutomation)];
    static TComAutomation* const automation = new (storage) TComAutomation;
    return *automation;
}

TLiveTable AcquireSystemTable(const std::u16string& RemoteMachine, const std::u16string& UserName,
                              const std::u16string& Password) {
    return AcquireLiveTable(PlatformAutomation(), RemoteMachine, UserName, Password);
}

}  // namespace usmbios::detail
