// The mixer's inner loops, one set for each kind of processor (plain, AVX2, AVX-512), each
// written once over a vector type and compiled for each width; the widest set the processor
// runs is chosen once, as the program starts. Every set gives the same results to the last bit.
#pragma once

#include <cstdint>

#include "music/mixer_sample_view.h"

struct LoopSeamTable;

// Where a channel's value goes: hard left and right feed one side only (at factor 1), any
// other pan both sides through the factors.
struct PanFactors {
  double leftMul, rightMul;
  bool toLeft, toRight;
};

// The mix buffers hold this many entries past the frames mixed: the loops read and write
// whole vectors (the entries past the frames keep their values).
constexpr int MixPadding = 16;

struct MixerKernels {
  const char* name;  // "plain", "AVX2", "AVX-512"
  // The sample's values at the positions from[k] + move for k below count (each inside the
  // data, as the loop rule leaves it), times gain, added to left and right through the pan;
  // returns the last value. By interpolation (nearest, linear, cubic) and loop type; seam: the
  // cubic coefficients of a short forward loop (LoopSeamOf), or Null.
  double (*mix[3][3])(const mixer_detail::SampleView& s, const LoopSeamTable* seam, const double* from, double move,
                      int count, double gain, const PanFactors& pan, double* left, double* right);
  // out[k] = start + k * gridStep, for k from 0 as long as the position lies in [low, high]
  // and below top, at most limit (the start always counts); returns how many. Writes whole
  // vectors: out needs MixPadding entries to spare.
  int (*gridPositions)(double start, double gridStep, double low, double high, double top, int limit, double* out);
  // For the positions (all positive): lowest becomes at least bottom - p and highest at most
  // 2 bottom - p, bottom the bottom of p's binade, for each position p.
  void (*binadeRoom)(const double* positions, int count, double& lowest, double& highest);
  // out[2f], out[2f + 1] = left[f], right[f] times master, clipped to -32767..32767 and
  // truncated toward zero (NaN gives 0), for f below frames.
  void (*clip)(const double* left, const double* right, double master, int frames, int16_t* out);
  // Stretches of positions shorter than this are added up one by one (cheaper than a grid).
  double shortStretch;
};

enum class MixerLoops { Plain, Avx2, Avx512 };

// The set in use: the widest this processor runs, unless QXR_MIXER_NO_AVX512 (set to anything
// but "" or "0") keeps it to AVX2, or LimitMixerLoops limits it.
const MixerKernels& Kernels();
// Keeps the mixer to sets no wider than `widest` (as on a processor without the wider ones),
// or lets it use all that the processor has again with Avx512; returns the widest in use. The
// tests compare them.
MixerLoops LimitMixerLoops(MixerLoops widest);
