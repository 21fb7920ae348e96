// Where a channel plays, frame after frame: the loop rule applied to one frame's position, the
// positions of a stretch without wraps computed side by side, and the kept passes of short
// forward loops. Every position is the double that repeated addition of the step gives.
//
// Kept passes: the positions of a short forward loop, pass after pass. A pass runs from its entry (the first
// position after a wrap) to the last position before the next wrap. The positions of a pass
// once added up are kept, and serve every later pass whose entry they cover, moved by the
// difference of the entries: each sum of a position and the step then moves by that difference
// too, exactly, so the moved positions are the ones that adding up would give.
//
// Why: a double sum p + step rounds to the unit of its binade. Moving p by a multiple of twice
// that unit moves the exact sum, its rounding and the result alike, as long as the result stays
// strictly inside its binade (or does not move). The entries are multiples of the unit of the
// loop end's binade, the coarsest that any position of a pass has, so every move between
// entries is a multiple of every unit below it. Only in that top binade can a move be an odd
// multiple of the unit; it then changes a rounding only when a sum lies exactly halfway, which
// happens only for steps that are multiples of half that unit: for those, moves must be even.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "music/mixer_kernels.h"
#include "music/mixer_sample_view.h"

// One pass kept: its entry, its positions, and the moves of the entry it serves.
struct LoopPass {
  double entry;
  // Every position but the entry stays strictly inside its binade, the last one at or below
  // the loop's end, and the sum after it past the end, for moves strictly between these (and
  // for no move at all).
  double lowestMove, highestMove;
  int first, count;  // its positions in StepPasses::positions
};

// The passes kept for one loop and step.
struct StepPasses {
  // What the passes were made for; any change forgets them. (The positions depend on the
  // loop's place and the step alone, not on the sample's data.)
  double loopStart = -1.0, loopLength = 0.0, step = 0.0;
  double unit = 0.0;       // of the loop end's binade
  bool evenMoves = false;  // moves must be even multiples of the unit
  bool tooLong = false;    // the passes are too long to keep
  std::vector<LoopPass> passes;
  std::vector<double> positions;
  // For entries from the loop start on, in 64 equal parts of one step: the pass that served the
  // last entry in each part (-1 none), tried first.
  int8_t lastServed[64] = {};
  double partsPerUnit = 0.0;
  unsigned forgotten = 0;  // how many times the passes were forgotten
  unsigned lastUse = 0;
};

// The passes of the loops and steps played lately, for all channels: the steps of an arpeggio
// come round again, and channels play the same notes of the same loops.
struct LoopPassCache {
  StepPasses kept[128];
  unsigned uses = 0;
  // By a hash of loop and step: the place last found or made for one (-1 none), looked at
  // before all places are searched: a vibrato changes many voices' steps every tick.
  int8_t lastFor[256];
  LoopPassCache() { std::fill(std::begin(lastFor), std::end(lastFor), int8_t{-1}); }
};

// Where a voice is in a kept pass, between two mixes.
struct PassPlayback {
  int kept = -1;           // in LoopPassCache::kept (-1 none)
  unsigned forgotten = 0;  // its count then: the pass is gone once that changes
  int pass = -1, next = 0;
  double move = 0.0;
  double resumeAt = 0.0;   // the position it goes on from
};

// A run of a channel's positions: from[k] + move for k below count.
struct PositionRun {
  const double* from;
  double move;
  int count;
};

// The loop rule for the frame at the channel's position: p becomes the frame's position and
// position the next frame's; false when the frame contributes nothing (position and step as
// the rule leaves them: a stopped channel has both 0).
template <int Loop>
[[gnu::always_inline]] inline bool NextFramePosition(const mixer_detail::SampleView& s, double& position, double& step,
                                                     double& p) {
  p = position;
  const double L = s.length, S = s.loopStart, N = s.loopLength, E = s.loopEnd;
  if (Loop == LoopForward) {
    if (p > E) p -= N;
    if (p > L) p = S + (p - L);
    if (p < 0) {
      position = 0.0;
      return false;
    }
  } else if (Loop == LoopPingPong) {
    if (step > 0) {
      if (p > E) p = E - (p - E), step = -step;
      if (p > L) p = L - (p - L), step = -step;
    } else {
      if (p < S) p = S + (S - p), step = -step;
      if (p < 0) p = -p, step = -step;
    }
  } else if (p > L || p < 0) {
    step = 0.0;
    position = 0.0;
    return false;
  }
  if (!(p >= 0.0 && p <= L)) {
    // A step longer than the loop (a high note on a short loop) or a runaway pitch can leave
    // the sample even after the wrap above; fold into the loop, or stop when that is impossible.
    if (Loop == LoopNone || !(N > 0) || !std::isfinite(p)) {
      step = 0.0;
      position = 0.0;
      return false;
    }
    if (Loop == LoopForward) {
      p = S + std::fmod(p - S, N);
      if (p < S) p += N;
    } else {
      double u = std::fmod(p - S, 2 * N);
      if (u < 0) u += 2 * N;
      const double speed = std::fabs(step);
      p = u <= N ? S + u : S + 2 * N - u;
      step = u <= N ? speed : -speed;
    }
    if (!(p >= 0.0 && p <= L)) {
      step = 0.0;
      position = 0.0;
      return false;
    }
  }
  position = p + step;
  return true;
}

// Whether passes serve a forward loop at a step: the loop is at least four entries long and
// ends within the sample, and each pass holds at least two positions.
inline bool LoopPassesServe(const mixer_detail::SampleView& s, double step) {
  return s.loopLength >= 4 && s.loopEnd <= s.length && step > 0.0 && step <= 0.5 * s.loopLength;
}

// The next run of a channel on a forward loop that LoopPassesServe, as NextPositions (the run's
// positions from[k] + move; its count returned); a run of none when the loop's wrap alone does
// not bring the position inside the loop.
int NextLoopPositions(LoopPassCache& cache, PassPlayback& playback, const mixer_detail::SampleView& s,
                      double& position, double step, int limit, double* scratch, const double*& from, double& move);

// The positions from `position` on, by repeated additions of step, as long as they lie in
// [low, high]: writes them to out (limit + MixPadding entries), at most limit, and returns how
// many; position becomes the next one.
int SteadyPositions(double& position, double step, double low, double high, int limit, double* out);

// The next run of a channel's positions from position on, at most limit: a kept pass of a short
// forward loop (passes: the mixer's, Null for none), a stretch that the loop leaves as it is
// (written to scratch, limit + MixPadding entries), or one frame by the loop rule. position
// becomes the one after the run's last. A run of none: the frame contributes nothing.
template <int Loop>
[[gnu::always_inline]] inline PositionRun NextPositions(LoopPassCache* passes, PassPlayback& playback,
                                                        const mixer_detail::SampleView& s, double& position,
                                                        double& step, int limit, double* scratch) {
  // A runaway step (not finite) goes by the loop rule, which stops the channel.
  if (std::isfinite(step)) {
    if (Loop == LoopForward && passes && LoopPassesServe(s, step)) {
      const double* from;
      double move;
      const int count = NextLoopPositions(*passes, playback, s, position, step, limit, scratch, from, move);
      if (count > 0) return PositionRun{from, move, count};
    }
    // The positions that the loop leaves as they are, for the step's direction.
    double low = 0.0, high = s.length;
    if ((Loop == LoopForward && s.loopLength > 0) || (Loop == LoopPingPong && step > 0)) {
      high = s.loopEnd < s.length ? s.loopEnd : s.length;
    } else if (Loop == LoopPingPong) {
      low = s.loopStart > 0.0 ? s.loopStart : 0.0;
    }
    if (position >= low && position <= high) {
      const int count = SteadyPositions(position, step, low, high, limit, scratch);
      return PositionRun{scratch, 0.0, count};
    }
  }
  return PositionRun{scratch, 0.0, NextFramePosition<Loop>(s, position, step, scratch[0]) ? 1 : 0};
}

