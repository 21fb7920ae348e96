// Resampling one channel's sample into the mix: ramps frame by frame, then runs of positions
// mixed by the chosen inner loops.
#pragma once

#include "music/mixer_loop_seam.h"
#include "music/mixer_positions.h"
#include "music/sample.h"

constexpr int MostRun = 1024;  // positions gathered at most before they are mixed

// The state of one channel while it is mixed.
struct Voice {
  double position;
  double step;
  int fadeIn;
  int crossfade;
  double lastValue;
  double gain;
  double pan;
  float leftGain;
  float rightGain;
  // The cubic coefficients of the sample's short forward loop, the passes kept and where this
  // voice is in them (Null: none).
  const LoopSeamTable* seam;
  LoopPassCache* passes;
  PassPlayback* playback;
  // Room for MostRun positions and MixPadding more (the inner loops read whole vectors past a
  // run's last position, and set aside what they read).
  double* scratch;
  // A centred voice adds its values to the left side only: the caller takes the right side to
  // be the same.
  bool leftOnly;
};

// Adds frames of the voice playing sample (Null: silent, only a running crossfade sounds)
// to left and right (each with MixPadding entries past the frames). interpolation: 1 linear,
// 2 cubic, anything else nearest.
void MixVoice(Voice& voice, const Tunemix_Sample* sample, int interpolation, int frames, float rampStep,
              double* left, double* right);
