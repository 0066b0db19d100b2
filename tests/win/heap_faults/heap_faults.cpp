// Plants one heap fault of the kind Wine's heap checks are meant to find, so
// that the check itself is tested: run with the heap-check pass's settings,
// Wine must report it on standard error.
//   heap_faults overrun       writes one byte past a block of 24, then frees it
//   heap_faults double-free   frees a block twice
//   heap_faults write-after-free  writes into a block it freed, then allocates
//   heap_faults clean         allocates and frees correctly (no report expected)
// Prints "done <mode>" when it returns, so that a caller sees it ran through.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Keeps the compiler from seeing through the fault and removing it.
char* volatile g_block = nullptr;
volatile std::size_t g_length = 24;

void Overrun() {
  g_block = new char[g_length];
  std::memset(g_block, 'x', g_length + 1);
  delete[] g_block;
}

void DoubleFree() {
  char* block = new char[g_length];
  g_block = block;
  delete[] block;
  delete[] g_block;
}

void WriteAfterFree() {
  char* block = new char[g_length];
  g_block = block;
  delete[] block;
  std::memset(g_block, 'x', 4);
  // The next heap call is where a thorough check looks.
  g_block = new char[g_length];
  delete[] g_block;
}

void Clean() {
  g_block = new char[g_length];
  std::memset(g_block, 'x', g_length);
  delete[] g_block;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const char* mode = argv[1];
  if (std::strcmp(mode, "overrun") == 0) {
    Overrun();
  } else if (std::strcmp(mode, "double-free") == 0) {
    DoubleFree();
  } else if (std::strcmp(mode, "write-after-free") == 0) {
    WriteAfterFree();
  } else if (std::strcmp(mode, "clean") == 0) {
    Clean();
  } else {
    return 2;
  }
  std::printf("done %s\n", mode);
  std::fflush(stdout);
  return 0;
}
