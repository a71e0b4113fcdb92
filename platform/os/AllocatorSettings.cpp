#include "platform/os/AllocatorSettings.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace AllocatorSettings {

namespace {

// Free memory at the top of the heap beyond this goes back to the kernel.
constexpr int kTrimThresholdBytes = 256 * 1024 * 1024;
// Blocks from this size on get their own mapping; 32 MiB is the largest glibc accepts on 64 bits.
constexpr int kMmapThresholdBytes = 32 * 1024 * 1024;

}  // namespace

void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
}

size_t HeapBytesInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

size_t ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<size_t>(resident) * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace AllocatorSettings
