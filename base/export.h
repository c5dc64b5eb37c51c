#pragma once

// Visibility of the reader's public classes, functions and tables.
// The Windows DLL build defines USMBIOS_BUILD_DLL; clients of that DLL define
// USMBIOS_USE_DLL. The static library needs neither.
#if defined(_WIN32)
#if defined(USMBIOS_BUILD_DLL)
#define USMBIOS_API __declspec(dllexport)
#elif defined(USMBIOS_USE_DLL)
#define USMBIOS_API __declspec(dllimport)
#else
#define USMBIOS_API
#endif
#else
#define USMBIOS_API __attribute__((visibility("default")))
#endif
