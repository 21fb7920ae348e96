// The mixer's inner loops compiled for each kind of processor, and the choice among them, made
// once from the processor's features.
#include "music/mixer_kernels.h"

// GCC 12's AVX-512 intrinsics start from an undefined vector that it then reports as (maybe)
// uninitialised: a false alarm of the compiler's own header.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "music/mixer_loop_seam.h"

namespace {

namespace plain_loops {
constexpr int Width = 4;
#include "music/mixer_kernel_loops.inc"
}  // namespace plain_loops

#if defined(__x86_64__) || defined(__i386__)
// The functions between these are compiled for the processor features named (GCC and clang
// spell it differently).
#define QXR_PRAGMA(...) _Pragma(#__VA_ARGS__)
#if defined(__clang__)
#define QXR_TARGET_PUSH(features) QXR_PRAGMA(clang attribute push(__attribute__((target(features))), apply_to = function))
#define QXR_TARGET_POP QXR_PRAGMA(clang attribute pop)
#else
#define QXR_TARGET_PUSH(features) QXR_PRAGMA(GCC push_options) QXR_PRAGMA(GCC target(features))
#define QXR_TARGET_POP QXR_PRAGMA(GCC pop_options)
#endif

QXR_TARGET_PUSH("avx2")
namespace avx2_loops {
constexpr int Width = 8;
#include "music/mixer_kernel_loops.inc"
}  // namespace avx2_loops
QXR_TARGET_POP

QXR_TARGET_PUSH("avx2,avx512f,avx512bw,avx512dq,avx512vl")
namespace avx512_loops {
constexpr int Width = 16;
#include "music/mixer_kernel_loops.inc"
}  // namespace avx512_loops
QXR_TARGET_POP
#else
namespace avx2_loops {
constexpr const MixerKernels& Table = plain_loops::Table;
}
namespace avx512_loops {
constexpr const MixerKernels& Table = plain_loops::Table;
}
#endif

}  // namespace

namespace {

// By MixerLoops.
const MixerKernels* const KernelSets[] = {&plain_loops::Table, &avx2_loops::Table, &avx512_loops::Table};

// The widest set this processor runs, read once as the program starts. QXR_MIXER_NO_AVX512
// keeps the mixer to AVX2 as on a processor without AVX-512 (the AVX2 loops can then be tried,
// and timed, on a machine that has it).
MixerLoops ProcessorLoops() {
#if !defined(__x86_64__) && !defined(__i386__)
  return MixerLoops::Plain;
#else
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2")) return MixerLoops::Plain;
  const char* knob = std::getenv("QXR_MIXER_NO_AVX512");
  const bool refused = knob && knob[0] != '\0' && std::strcmp(knob, "0") != 0;
  const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                      __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
  return avx512 && !refused ? MixerLoops::Avx512 : MixerLoops::Avx2;
#endif
}

const MixerLoops processorLoops = ProcessorLoops();
const MixerKernels* inUse = KernelSets[static_cast<int>(processorLoops)];

}  // namespace

const MixerKernels& Kernels() { return *inUse; }

MixerLoops LimitMixerLoops(MixerLoops widest) {
  const MixerLoops loops = std::min(widest, processorLoops);
  inUse = KernelSets[static_cast<int>(loops)];
  return loops;
}
