// The positions of a channel's frames: stretches side by side, and the kept passes of short
// forward loops.
#include "music/mixer_positions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <type_traits>

using namespace mixer_detail;

namespace {

constexpr int LongestPass = 1024;       // positions of one pass kept at most
constexpr size_t KeptPositions = 8192;  // of all passes of a step together (64 KB)
constexpr size_t KeptPasses = 64;       // fits the notes in StepPasses::lastServed
constexpr int Spare = MixPadding;       // the grid writes whole vectors past its limit

// The bottom of p's binade: p with its fraction bits cleared.
double BinadeBottom(double p) {
  return std::bit_cast<double>(std::bit_cast<uint64_t>(p) & 0x7FF0000000000000ULL);
}

void Forget(StepPasses& kept) {
  kept.passes.clear();
  ++kept.forgotten;
  std::fill(std::begin(kept.lastServed), std::end(kept.lastServed), -1);
}

bool IsFor(const StepPasses& kept, const SampleView& s, double step) {
  return kept.loopStart == s.loopStart && kept.loopLength == s.loopLength && kept.step == step;
}

// Makes the passes those of the loop and step, forgetting any others.
void MakeFor(StepPasses& kept, const SampleView& s, double step) {
  Forget(kept);
  kept.loopStart = s.loopStart;
  kept.loopLength = s.loopLength;
  kept.step = step;
  kept.tooLong = false;
  kept.unit = BinadeBottom(s.loopEnd) * 0x1p-52;
  // A multiple of half the unit (the divisions by powers of two are exact).
  const double half = 0.5 * kept.unit;
  kept.evenMoves = std::floor(step / half) * half == step;
  kept.partsPerUnit = std::size(kept.lastServed) / step;
}

// The passes kept for the loop and step (the voice's own first), made afresh in the longest
// unused place when there are none.
int PassesFor(LoopPassCache& cache, const PassPlayback& playback, const SampleView& s, double step) {
  static_assert(std::extent_v<decltype(LoopPassCache::kept)> <= 128, "places are noted in an int8_t");
  const int count = static_cast<int>(std::size(cache.kept));
  int chosen = playback.kept >= 0 && playback.kept < count && IsFor(cache.kept[playback.kept], s, step)
                   ? playback.kept
                   : -1;
  if (chosen >= 0) {
    cache.kept[chosen].lastUse = ++cache.uses;
    return chosen;
  }
  const uint64_t key = std::bit_cast<uint64_t>(step) ^ std::bit_cast<uint64_t>(s.loopStart) * 0x9E3779B97F4A7C15ULL ^
                       std::bit_cast<uint64_t>(s.loopLength) * 0xC2B2AE3D27D4EB4FULL;
  int8_t& lastFor = cache.lastFor[(key * 0x9E3779B97F4A7C15ULL) >> 56];
  if (lastFor >= 0 && lastFor < count && IsFor(cache.kept[lastFor], s, step)) chosen = lastFor;
  for (int k = 0; chosen < 0 && k < count; ++k) {
    if (IsFor(cache.kept[k], s, step)) chosen = k;
  }
  if (chosen < 0) {
    chosen = 0;
    for (int k = 1; k < count; ++k) {
      if (cache.kept[k].lastUse < cache.kept[chosen].lastUse) chosen = k;
    }
    MakeFor(cache.kept[chosen], s, step);
  }
  lastFor = static_cast<int8_t>(chosen);
  cache.kept[chosen].lastUse = ++cache.uses;
  return chosen;
}

size_t PositionsUsed(const StepPasses& kept) {
  if (kept.passes.empty()) return 0;
  const LoopPass& last = kept.passes.back();
  return static_cast<size_t>(last.first + last.count);
}

// Whether a kept pass serves an entry.
bool Serves(const StepPasses& kept, const LoopPass& pass, double entry) {
  // Exact: both entries are multiples of the unit, and below the loop's end.
  const double move = entry - pass.entry;
  if (move == 0.0) return true;
  if (!(move > pass.lowestMove && move < pass.highestMove)) return false;
  return !kept.evenMoves || (static_cast<int64_t>(move / kept.unit) & 1) == 0;
}

// Where the pass that served the last entry near this one is noted.
int8_t& LastServedNear(StepPasses& kept, double entry) {
  const double part = (entry - kept.loopStart) * kept.partsPerUnit;
  const int parts = static_cast<int>(std::size(kept.lastServed));
  return kept.lastServed[part >= 0.0 && part < parts ? static_cast<int>(part) : parts - 1];
}

// The kept pass that serves an entry, or -1. Entries come round in much the same places, each
// served by the same few passes: the last one to serve near the entry is tried first.
int ServingPass(const StepPasses& kept, double entry, int8_t& lastServed) {
  const int count = static_cast<int>(kept.passes.size());
  if (lastServed >= 0 && lastServed < count && Serves(kept, kept.passes[lastServed], entry)) return lastServed;
  for (int k = 0; k < count; ++k) {
    if (Serves(kept, kept.passes[k], entry)) {
      lastServed = static_cast<int8_t>(k);
      return k;
    }
  }
  return -1;
}

// Adds up the pass from entry and keeps it; -1 when it is too long to keep.
int KeepPass(StepPasses& kept, const SampleView& s, double entry, double step) {
  if (kept.tooLong) return -1;
  if (kept.passes.size() >= KeptPasses || PositionsUsed(kept) + LongestPass + Spare > KeptPositions) Forget(kept);
  const size_t first = PositionsUsed(kept);
  if (kept.positions.size() < first + LongestPass + Spare) kept.positions.resize(first + LongestPass + Spare);
  double* t = kept.positions.data() + first;
  double after = entry;
  const int count = SteadyPositions(after, step, 0.0, s.loopEnd, LongestPass, t);
  if (!(after > s.loopEnd)) {
    kept.tooLong = true;
    return -1;
  }
  // Every difference here is exact: each lies between numbers within a factor of two.
  double lowest = s.loopEnd - after, highest = std::nextafter(s.loopEnd - t[count - 1], INFINITY);
  Kernels().binadeRoom(t + 1, count - 1, lowest, highest);
  kept.passes.push_back(LoopPass{entry, lowest, highest, static_cast<int>(first), count});
  return static_cast<int>(kept.passes.size()) - 1;
}

}  // namespace

// Repeated additions computed side by side where the rounding allows: within one binade
// [2^e, 2^(e+1)) every double is a multiple of the same unit, so adding the step rounds it to
// that unit whatever the position: the k-th position after p is then
// p + k * gridStep exactly, and the positions can be computed side by side. When the step lies
// exactly halfway between two multiples of the unit, the sum rounds to the even multiple: from
// an even position on, every addition then adds the same; from an odd one the next addition is
// made alone. A short stretch (near the bottom of the sample, or of the loop's end) costs less
// added up one by one, which the processor overlaps with the mixing of the frames before.
int SteadyPositions(double& position, double step, double low, double high, int limit, double* out) {
  const MixerKernels& kernels = Kernels();
  double p = position;
  int n = 0;
  const double framesPerUnit = 1.0 / std::fabs(step);
  while (n < limit && p >= low && p <= high) {
    // The binade's bottom keeps only the exponent bits of p; its unit is 2^-52 of that.
    const uint64_t bits = std::bit_cast<uint64_t>(p);
    const double binade = BinadeBottom(p);
    const double room = step > 0 ? std::min(2.0 * binade, high) - p : p - std::max(binade, low);
    if (room * framesPerUnit < kernels.shortStretch) {
      for (int j = 0; j < 8 && n < limit && p >= low && p <= high; ++j) {
        out[n++] = p;
        p += step;
      }
      continue;
    }
    const double unit = binade * 0x1p-52;
    const double gridStep = (p + step) - p;
    if (std::fabs(step - gridStep) == 0.5 * unit && (bits & 1) != 0) {
      out[n++] = p;
      p += step;
      continue;
    }
    // Going down, a unit above the bottom, so that the exact sum never falls below it.
    const double bottom = step > 0 ? low : std::max(low, binade + unit);
    const double top = step > 0 ? 2.0 * binade : INFINITY;
    const int same = kernels.gridPositions(p, gridStep, bottom, high, top, limit - n, out + n);
    n += same;
    p = (p + (same - 1) * gridStep) + step;
  }
  position = p;
  return n;
}

int NextLoopPositions(LoopPassCache& cache, PassPlayback& playback, const SampleView& s, double& position, double step,
                      int limit, double* scratch, const double*& from, double& move) {
  from = scratch;
  move = 0.0;
  const int which = PassesFor(cache, playback, s, step);
  StepPasses& kept = cache.kept[which];
  const double end = s.loopEnd;
  // A pass left unfinished goes on only from where it stopped, while it is kept.
  if (playback.kept != which || playback.forgotten != kept.forgotten || position != playback.resumeAt) {
    playback.pass = -1;
  }
  playback.kept = which;
  playback.forgotten = kept.forgotten;
  double p = position;
  if (playback.pass < 0 && p > end) {
    // The wrap, as a frame makes it.
    const double entry = p - s.loopLength;
    if (!(entry >= 0.0 && entry <= end)) return 0;
    p = entry;
    int8_t& lastServed = LastServedNear(kept, entry);
    int k = ServingPass(kept, entry, lastServed);
    if (k < 0) {
      k = KeepPass(kept, s, entry, step);
      lastServed = static_cast<int8_t>(k);
      // Keeping it may have forgotten the others.
      playback.forgotten = kept.forgotten;
    }
    if (k >= 0) {
      playback.pass = k;
      playback.next = 0;
      playback.move = entry - kept.passes[k].entry;
    }
  }
  if (playback.pass >= 0) {
    const LoopPass& pass = kept.passes[playback.pass];
    const double* t = kept.positions.data() + pass.first;
    const int take = std::min(pass.count - playback.next, limit);
    from = t + playback.next;
    move = playback.move;
    playback.next += take;
    if (playback.next < pass.count) {
      position = playback.resumeAt = t[playback.next] + playback.move;
    } else {
      position = (t[pass.count - 1] + playback.move) + step;
      playback.pass = -1;
    }
    return take;
  }
  if (!(p >= 0.0 && p <= end)) return 0;
  const int count = SteadyPositions(p, step, 0.0, end, limit, scratch);
  position = p;
  return count;
}

