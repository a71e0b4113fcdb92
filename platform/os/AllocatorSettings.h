#pragma once
// The heap settings of every program that runs the library (the host and the benchmarks). By default
// glibc hands freed memory at the top of the heap back to the kernel and serves large blocks by
// mmap; a program that parses and drops XML documents of more than a few tens of kilobytes then
// faults the same pages in again on every message, which costs more than the parse itself. Kept in
// the process, the memory is reused. The two measures tell what a run holds: the heap's bytes in use
// (what the program allocated and has not freed) and the process's resident memory.

#include <cstddef>

namespace AllocatorSettings {

/// Raises the trim and mmap thresholds so that freed blocks stay in the process. Call once, first
/// thing in main.
void KeepFreedMemory();

/// The bytes the heap has handed out and not had back.
size_t HeapBytesInUse();
/// The process's resident memory in bytes.
size_t ResidentBytes();

}  // namespace AllocatorSettings
