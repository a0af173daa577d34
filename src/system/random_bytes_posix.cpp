/*
 * Fills the buffer from getrandom, asking again after short reads and interrupts, and falls back
 * to /dev/urandom when the call fails in any other way.
 */
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

#include "system/random_bytes.h"

namespace vendralith {

namespace {

bool FromUrandom(std::uint8_t* bytes, std::size_t count) {
  const int file = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  std::size_t got = 0;
  while (got < count) {
    const ssize_t read = ::read(file, bytes + got, count - got);
    if (read > 0) {
      got += static_cast<std::size_t>(read);
    } else if (read == 0 || errno != EINTR) {
      // End of file or an error other than EINTR stops the loop early; got then falls short and
      // false is returned.
      break;
    }
  }
  (void)close(file);  // read-only: closing loses nothing
  return got == count;
}

}  // namespace

bool RandomBytes(std::uint8_t* bytes, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    // Any other result refills the whole buffer from /dev/urandom, overwriting the bytes already
    // got.
    const ssize_t read = getrandom(bytes + got, count - got, 0);
    if (read > 0) {
      got += static_cast<std::size_t>(read);
    } else if (read < 0 && errno == EINTR) {
      continue;
    } else {
      // A kernel without the call (before 3.17), or a filter that forbids it.
      return FromUrandom(bytes, count);
    }
  }
  return true;
}

}  // namespace vendralith
