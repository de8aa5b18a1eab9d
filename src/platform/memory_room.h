// How much more memory this process can still be given: what the machine has free (its
// available memory and swap) and what the process's own address-space limit leaves. Lets a
// large file be refused before reading it rather than in the middle.
#pragma once

#include <cstdint>

// Bytes this process may still allocate; UINT64_MAX when nothing tells.
uint64_t Memory_Room();
