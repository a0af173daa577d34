// hold-file.exe PATH: holds the file open as a reader that shares reading and
// writing but not deletion does (a virus scanner, a backup, an editor), so
// that renaming another file over it fails, until its standard input ends.
// Prints "held" once the file is open. For the stress test of the trend
// store under Wine.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: hold-file PATH\n", stderr);
    return 2;
  }
  const HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold-file: cannot open %s (%lu)\n", argv[1], GetLastError());
    return 1;
  }
  std::puts("held");
  (void)std::fflush(stdout);
  char buffer[64];
  DWORD got = 0;
  while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) != 0 &&
         got > 0) {
  }
  CloseHandle(file);
  return 0;
}
