// The functions that work a block of values at a time are built three times
// on x86-64 Linux: for the processors with 512-bit vectors (AVX-512), for
// those with 256-bit vectors (AVX2) and for any other; the loader picks the
// one the processor runs. All do the same operations in the same order,
// without fused multiply-adds, so all give the same bits. Elsewhere
// (Windows, other processors, the page) they are built once.
#pragma once

#if defined(__x86_64__) && defined(__linux__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define WINDING_VECTOR_CLONES [[gnu::target_clones("avx512f", "avx2", "default")]]
#endif
#endif
#ifndef WINDING_VECTOR_CLONES
#define WINDING_VECTOR_CLONES
#endif
