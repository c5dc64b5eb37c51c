// A test-only in-process COM server that stands in for the management service's
// scripting locator, serving an SMBIOS table from a dump file through the same
// late-bound calls (IDispatch GetIDsOfNames/Invoke, "_NewEnum", IEnumVARIANT).
//
// Use (Windows or Wine, in a throwaway prefix: it replaces the system's locator):
//   wine regsvr32 /s Z:\path\to\fake_wmi_server.dll
//     registers this DLL under the program identifier "WbemScripting.SWbemLocator".
//   NIMRA_FAKE_WMI_TABLE=Z:\path\to\table.rsmb
//     the dump file to serve (8 header bytes: Used20CallingMethod, major, minor,
//     DmiRevision, u32 length; then the table). Read at each ExecQuery, so a
//     process may change it between readers. Unset: the query yields no object.
//   NIMRA_FAKE_WMI_COUNT=N   the query yields N copies of the object (default 1).
//   NIMRA_FAKE_WMI_OMIT=Name the object lacks that property (unknown name).
//   NIMRA_FAKE_WMI_LBOUND=N  "SMBiosData" starts at index N (default 0).
//   NIMRA_FAKE_WMI_VARIANTS=1 "SMBiosData" is an array of VARIANTs (VT_I4), not of bytes.
//   NIMRA_FAKE_WMI_REMOTE=HOST  a remote machine the fake reaches, serving the same
//     table to the account NIMRA_FAKE_WMI_USER with NIMRA_FAKE_WMI_PASSWORD (both
//     empty: the caller's own account); other credentials are denied access.
// Connections: "localhost", "." or "" with empty user and password, namespace
// "root\WMI"; local credentials, another namespace, an unknown remote machine or
// wrong credentials fail with an exception (EXCEPINFO) as the service reports them. The query must be
// "SELECT * FROM MSSmBios_RawSMBiosTables" in "WQL" with flags 32.
// The export FakeWmiLiveObjects() returns the number of objects not yet released.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <oaidl.h>
#include <objbase.h>
#include <oleauto.h>
#include <olectl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// {5C1F3C7A-2E0B-4C55-9A0E-6F1D2B7C9A31}
const CLSID CLSID_FakeLocator = {0x5c1f3c7a, 0x2e0b, 0x4c55, {0x9a, 0x0e, 0x6f, 0x1d, 0x2b, 0x7c, 0x9a, 0x31}};
constexpr wchar_t kClsidText[] = L"{5C1F3C7A-2E0B-4C55-9A0E-6F1D2B7C9A31}";
constexpr wchar_t kProgID[] = L"WbemScripting.SWbemLocator";

constexpr HRESULT kLocalCredentials = static_cast<HRESULT>(0x80041064);
constexpr HRESULT kInvalidNamespace = static_cast<HRESULT>(0x8004100E);
constexpr HRESULT kInvalidParameter = static_cast<HRESULT>(0x80041008);
constexpr HRESULT kInvalidQuery = static_cast<HRESULT>(0x80041017);
constexpr HRESULT kFailed = static_cast<HRESULT>(0x80041001);
constexpr HRESULT kRpcUnavailable = static_cast<HRESULT>(0x800706BA);
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005);

HMODULE GModule = nullptr;
LONG GLiveObjects = 0;

std::wstring Environment(const wchar_t* name) {
    wchar_t buffer[1024];
    const DWORD n = GetEnvironmentVariableW(name, buffer, 1024);
    return n && n < 1024 ? std::wstring(buffer, n) : std::wstring();
}

bool SameText(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a ? a : L"", b) == 0; }

HRESULT ExceptionResult(EXCEPINFO* info, HRESULT code, const wchar_t* text) {
    if (info) {
        *info = EXCEPINFO{};
        info->bstrSource = SysAllocString(L"SWbemLocator");
        info->bstrDescription = SysAllocString(text);
        info->scode = code;
    }
    return DISP_E_EXCEPTION;
}

// Argument i (counted from the first) of a call, as a string.
HRESULT StringArgument(DISPPARAMS* params, UINT i, std::wstring& out) {
    out.clear();
    if (i >= params->cArgs) return S_OK;  // omitted: empty
    VARIANT copy;
    VariantInit(&copy);
    VARIANT* v = &params->rgvarg[params->cArgs - 1 - i];
    if (V_VT(v) == VT_ERROR) return S_OK;  // an optional argument left out
    HRESULT hr = VariantChangeType(&copy, v, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    out.assign(V_BSTR(&copy), SysStringLen(V_BSTR(&copy)));
    VariantClear(&copy);
    return S_OK;
}

HRESULT IntegerArgument(DISPPARAMS* params, UINT i, LONG& out) {
    out = 0;
    if (i >= params->cArgs) return S_OK;
    VARIANT copy;
    VariantInit(&copy);
    HRESULT hr = VariantChangeType(&copy, &params->rgvarg[params->cArgs - 1 - i], 0, VT_I4);
    if (SUCCEEDED(hr)) out = V_I4(&copy);
    return hr;
}

// Base of the late-bound objects: reference count, IUnknown/IDispatch, a member table.
class DispatchObject : public IDispatch {
public:
    DispatchObject() { InterlockedIncrement(&GLiveObjects); }
    virtual ~DispatchObject() { InterlockedDecrement(&GLiveObjects); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&FRefs); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&FRefs);
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            const auto members = Members();
            for (size_t m = 0; m < members.size(); ++m)
                if (SameText(names[i], members[m])) ids[i] = static_cast<DISPID>(m + 1);
            if (i == 0 && ids[i] == DISPID_UNKNOWN && SameText(names[i], L"_NewEnum") && IsCollection())
                ids[i] = DISPID_NEWENUM;
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* info, UINT*) override {
        if (!params) return E_INVALIDARG;
        if (params->cNamedArgs) return DISP_E_NONAMEDARGS;
        if (result) VariantInit(result);
        VARIANT scratch;
        VariantInit(&scratch);
        const HRESULT hr = Call(id, flags, params, result ? result : &scratch, info);
        VariantClear(&scratch);
        return hr;
    }

protected:
    virtual std::vector<const wchar_t*> Members() const = 0;
    virtual bool IsCollection() const { return false; }
    virtual HRESULT Call(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info) = 0;

private:
    LONG FRefs = 1;
};

struct Table {
    uint8_t Used20CallingMethod = 0, Major = 0, Minor = 0, DmiRevision = 0;
    std::vector<uint8_t> Data;
};

class RawTablesObject final : public DispatchObject {
public:
    RawTablesObject(const Table& t, std::wstring omit) : FTable(t), FOmit(std::move(omit)) {}

protected:
    std::vector<const wchar_t*> Members() const override {
        std::vector<const wchar_t*> all{L"Size", L"DmiRevision", L"SMBIOSMajorVersion", L"SMBIOSMinorVersion",
                                        L"SMBiosData", L"Used20CallingMethod"};
        for (auto& m : all)
            if (!FOmit.empty() && SameText(m, FOmit.c_str())) m = L"";
        return all;
    }
    HRESULT Call(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*) override {
        if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
        switch (id) {
        case 1:
            V_VT(result) = VT_I4;
            V_I4(result) = static_cast<LONG>(FTable.Data.size());
            return S_OK;
        case 2: case 3: case 4: case 6:
            V_VT(result) = VT_UI1;
            V_UI1(result) = id == 2 ? FTable.DmiRevision : id == 3 ? FTable.Major : id == 4 ? FTable.Minor
                                                                              : FTable.Used20CallingMethod;
            return S_OK;
        case 5: {
            const std::wstring lower = Environment(L"NIMRA_FAKE_WMI_LBOUND");
            const bool variants = !Environment(L"NIMRA_FAKE_WMI_VARIANTS").empty();
            const VARTYPE type = variants ? VT_VARIANT : VT_UI1;
            SAFEARRAY* array = SafeArrayCreateVector(type, lower.empty() ? 0 : _wtol(lower.c_str()),
                                                     static_cast<ULONG>(FTable.Data.size()));
            if (!array) return E_OUTOFMEMORY;
            void* data = nullptr;
            SafeArrayAccessData(array, &data);
            for (size_t i = 0; i < FTable.Data.size(); ++i) {
                if (variants) {
                    VARIANT* v = static_cast<VARIANT*>(data) + i;
                    V_VT(v) = VT_I4;
                    V_I4(v) = FTable.Data[i];
                } else {
                    static_cast<uint8_t*>(data)[i] = FTable.Data[i];
                }
            }
            SafeArrayUnaccessData(array);
            V_VT(result) = VT_ARRAY | type;
            V_ARRAY(result) = array;
            return S_OK;
        }
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    Table FTable;
    std::wstring FOmit;
};

class Enumerator final : public IEnumVARIANT {
public:
    Enumerator(const Table& t, ULONG count, std::wstring omit, ULONG position = 0)
        : FTable(t), FCount(count), FOmit(std::move(omit)), FPosition(position) {
        InterlockedIncrement(&GLiveObjects);
    }
    virtual ~Enumerator() { InterlockedDecrement(&GLiveObjects); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEnumVARIANT)) {
            *out = static_cast<IEnumVARIANT*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&FRefs); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG n = InterlockedDecrement(&FRefs);
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* items, ULONG* fetched) override {
        ULONG n = 0;
        for (; n < wanted && FPosition < FCount; ++n, ++FPosition) {
            VariantInit(&items[n]);
            V_VT(&items[n]) = VT_DISPATCH;
            V_DISPATCH(&items[n]) = new RawTablesObject(FTable, FOmit);
        }
        if (fetched) *fetched = n;
        return n == wanted ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG n) override {
        FPosition = FPosition + n > FCount ? FCount : FPosition + n;
        return FPosition < FCount ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        FPosition = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (!out) return E_POINTER;
        *out = new Enumerator(FTable, FCount, FOmit, FPosition);
        return S_OK;
    }

private:
    LONG FRefs = 1;
    Table FTable;
    ULONG FCount;
    std::wstring FOmit;
    ULONG FPosition;
};

class ObjectSet final : public DispatchObject {
public:
    ObjectSet(Table t, ULONG count) : FTable(std::move(t)), FCount(count), FOmit(Environment(L"NIMRA_FAKE_WMI_OMIT")) {}

protected:
    std::vector<const wchar_t*> Members() const override { return {L"Count"}; }
    bool IsCollection() const override { return true; }
    HRESULT Call(DISPID id, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*) override {
        if (id == DISPID_NEWENUM) {
            V_VT(result) = VT_UNKNOWN;
            V_UNKNOWN(result) = new Enumerator(FTable, FCount, FOmit);
            return S_OK;
        }
        if (id == 1) {
            V_VT(result) = VT_I4;
            V_I4(result) = static_cast<LONG>(FCount);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    Table FTable;
    ULONG FCount;
    std::wstring FOmit;
};

bool ReadTable(const std::wstring& path, Table& t) {
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return false;
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(f);
    if (bytes.size() < 8) return false;
    t.Used20CallingMethod = bytes[0];
    t.Major = bytes[1];
    t.Minor = bytes[2];
    t.DmiRevision = bytes[3];
    const uint32_t length = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24;
    if (bytes.size() - 8 < length) return false;
    t.Data.assign(bytes.begin() + 8, bytes.begin() + 8 + length);
    return true;
}

class Services final : public DispatchObject {
protected:
    std::vector<const wchar_t*> Members() const override { return {L"ExecQuery"}; }
    HRESULT Call(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info) override {
        if (id != 1 || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
        std::wstring query, language;
        LONG queryFlags = 0;
        if (FAILED(StringArgument(params, 0, query)) || FAILED(StringArgument(params, 1, language)) ||
            FAILED(IntegerArgument(params, 2, queryFlags)))
            return DISP_E_TYPEMISMATCH;
        if (!SameText(language.c_str(), L"WQL") || queryFlags != 32)
            return ExceptionResult(info, kInvalidParameter, L"Invalid parameter ");
        if (!SameText(query.c_str(), L"SELECT * FROM MSSmBios_RawSMBiosTables"))
            return ExceptionResult(info, kInvalidQuery, L"Invalid query ");
        Table table;
        ULONG count = 0;
        const std::wstring path = Environment(L"NIMRA_FAKE_WMI_TABLE");
        if (!path.empty()) {
            if (!ReadTable(path, table)) return ExceptionResult(info, kFailed, L"Cannot read the served table");
            const std::wstring c = Environment(L"NIMRA_FAKE_WMI_COUNT");
            count = c.empty() ? 1 : wcstoul(c.c_str(), nullptr, 10);
        }
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = new ObjectSet(std::move(table), count);
        return S_OK;
    }
};

class Locator final : public DispatchObject {
protected:
    std::vector<const wchar_t*> Members() const override { return {L"ConnectServer"}; }
    HRESULT Call(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info) override {
        if (id != 1 || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
        std::wstring server, space, user, password;
        if (FAILED(StringArgument(params, 0, server)) || FAILED(StringArgument(params, 1, space)) ||
            FAILED(StringArgument(params, 2, user)) || FAILED(StringArgument(params, 3, password)))
            return DISP_E_TYPEMISMATCH;
        const bool local = server.empty() || server == L"." || SameText(server.c_str(), L"localhost");
        const bool credentials = !user.empty() || !password.empty();
        const std::wstring remote = Environment(L"NIMRA_FAKE_WMI_REMOTE");
        const bool reachable = !remote.empty() && SameText(server.c_str(), remote.c_str());
        std::wstring expected = Environment(L"NIMRA_FAKE_WMI_PASSWORD");
        const bool admitted = SameText(user.c_str(), Environment(L"NIMRA_FAKE_WMI_USER").c_str()) && password == expected;
        SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
        SecureZeroMemory(expected.data(), expected.size() * sizeof(wchar_t));
        if (!local && !reachable) return ExceptionResult(info, kRpcUnavailable, L"The RPC server is unavailable.");
        if (reachable && !admitted) return ExceptionResult(info, kAccessDenied, L"Access is denied. ");
        if (!reachable && credentials)
            return ExceptionResult(info, kLocalCredentials, L"User credentials cannot be used for local connections ");
        if (!SameText(space.c_str(), L"root\\WMI")) return ExceptionResult(info, kInvalidNamespace, L"Invalid namespace ");
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = new Services();
        return S_OK;
    }
};

class ClassFactory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *out = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        Locator* locator = new Locator();
        const HRESULT hr = locator->QueryInterface(riid, out);
        locator->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

ClassFactory GFactory;

bool SetKey(HKEY root, const std::wstring& path, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG r = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) GModule = instance;
    return TRUE;
}

__declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** out) {
    if (!IsEqualCLSID(clsid, CLSID_FakeLocator)) return CLASS_E_CLASSNOTAVAILABLE;
    return GFactory.QueryInterface(riid, out);
}

// Stays loaded, so that FakeWmiLiveObjects can be read after the last release.
__declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }

__declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(GModule, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + kClsidText;
    const bool ok = SetKey(HKEY_CLASSES_ROOT, std::wstring(kProgID) + L"\\CLSID", nullptr, kClsidText) &&
                    SetKey(HKEY_CLASSES_ROOT, clsidKey, nullptr, L"Fake management service locator (tests)") &&
                    SetKey(HKEY_CLASSES_ROOT, clsidKey + L"\\ProgID", nullptr, kProgID) &&
                    SetKey(HKEY_CLASSES_ROOT, clsidKey + L"\\InprocServer32", nullptr, path) &&
                    SetKey(HKEY_CLASSES_ROOT, clsidKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    return ok ? S_OK : SELFREG_E_CLASS;
}

__declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer() {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kClsidText).c_str());
    return S_OK;
}

__declspec(dllexport) LONG FakeWmiLiveObjects() { return GLiveObjects; }

}  // extern "C"
