// The runtime's own terminate handler prints the exception's demangled type to a console the
// program does not have, and brings the whole demangler (a sixth of the exe) for it. Ours ends
// the process at once, as that one does after printing.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
