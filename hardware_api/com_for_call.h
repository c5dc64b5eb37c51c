#pragma once

// Internal: COM on the calling thread for the duration of one call of a flat
// export that reads the local machine (Windows). A thread that has COM keeps
// it as it is; one that has none gets it for the call and loses it after.

#if defined(_WIN32)
#include <objbase.h>
#endif

namespace nimra::flat {

class TComForCall {
public:
#if defined(_WIN32)
    // S_OK and S_FALSE are balanced; a thread in another apartment mode
    // (RPC_E_CHANGED_MODE) already has COM and is left alone.
    TComForCall() : FInitialised(SUCCEEDED(CoInitialize(nullptr))) {}
    ~TComForCall() {
        if (FInitialised) CoUninitialize();
    }
#else
    TComForCall() {}
#endif
    TComForCall(const TComForCall&) = delete;
    TComForCall& operator=(const TComForCall&) = delete;

private:
#if defined(_WIN32)
    bool FInitialised;
#endif
};

}  // namespace nimra::flat
