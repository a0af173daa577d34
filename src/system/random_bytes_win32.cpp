#include <windows.h>

#include "system/random_bytes.h"

namespace vendralith {

namespace {

// BCryptGenRandom with the system's preferred generator (Windows Vista and
// later), else RtlGenRandom (SystemFunction036 of advapi32.dll). Both are
// found when needed, so that the program imports nothing but KERNEL32.DLL
// and MSVCRT.DLL.
using BCryptGenRandomFunction = LONG(WINAPI*)(void* algorithm, PUCHAR buffer, ULONG count,
                                              ULONG flags);
using RtlGenRandomFunction = BOOLEAN(WINAPI*)(PVOID buffer, ULONG count);
constexpr ULONG kUseSystemPreferredRng = 0x00000002;

template <typename Function>
Function Find(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) module = LoadLibraryW(library);  // before LOAD_LIBRARY_SEARCH_*
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

bool RandomBytes(std::uint8_t* bytes, std::size_t count) {
  if (count > 0xffffffffU) return false;
  const auto size = static_cast<ULONG>(count);
  if (const auto generate = Find<BCryptGenRandomFunction>(L"bcrypt.dll", "BCryptGenRandom")) {
    if (generate(nullptr, bytes, size, kUseSystemPreferredRng) == 0) return true;
  }
  if (const auto generate = Find<RtlGenRandomFunction>(L"advapi32.dll", "SystemFunction036")) {
    return generate(bytes, size) != FALSE;
  }
  return false;
}

}  // namespace vendralith
