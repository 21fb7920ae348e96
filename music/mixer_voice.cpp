// The per-channel loop of the mixer: the ramps frame by frame, then run after run of positions
// through the inner loops in use.
#include "music/mixer_voice.h"

#include <algorithm>

namespace {

using namespace mixer_detail;

// Where a channel's value goes: the pan stays put between two ticks. Hard left and right
// feed one side only, the centre both at full level, any other pan both through the gains.
PanFactors PanOf(const Voice& v) {
  PanFactors pan{v.leftGain, v.rightGain, true, true};
  if (v.pan <= -1.0) {
    pan.leftMul = 1.0, pan.toRight = false;
  } else if (v.pan >= 1.0) {
    pan.rightMul = 1.0, pan.toLeft = false;
  } else if (v.pan == 0.0) {
    pan.leftMul = pan.rightMul = 1.0;
    // The caller keeps the right side equal to the left while only centred voices play.
    pan.toRight = !v.leftOnly;
  }
  return pan;
}

template <int Mode, int Loop>
void Mix(Voice& voice, const SampleView& sample, int frames, float rampStep, double* left, double* right) {
  // Local copies: the mix buffers are doubles too, and must not force reloads of the state.
  Voice v = voice;
  const SampleView s = sample;
  const PanFactors pan = PanOf(v);
  int f = 0;

  // While a ramp runs, frame by frame.
  for (; f < frames && (v.fadeIn > 0 || v.crossfade > 0); ++f) {
    double value = 0.0, p;
    if (v.step != 0.0) {
      if (!NextFramePosition<Loop>(s, v.position, v.step, p)) continue;
      value = Interpolate<Mode, Loop>(s, p) * v.gain;
      if (v.fadeIn > 0) {
        value *= 1.0f - rampStep * static_cast<float>(v.fadeIn);
        --v.fadeIn;
      }
    }
    if (v.crossfade > 0) {
      value = v.lastValue + (value - v.lastValue) * (1.0f - rampStep * static_cast<float>(v.crossfade));
      --v.crossfade;
    } else {
      v.lastValue = value;
    }
    if (pan.toLeft) left[f] += value * pan.leftMul;
    if (pan.toRight) right[f] += value * pan.rightMul;
  }

  // Then every frame's value becomes the last value. A channel at gain 0 adds nothing (a zero
  // sum stays +0), but its positions still move on.
  const auto mix = Kernels().mix[Mode][Loop];
  const LoopSeamTable* seam = Mode == Cubic && Loop == LoopForward ? v.seam : nullptr;
  const bool silent = v.gain == 0.0;
  while (f < frames) {
    if (v.step == 0.0) {
      v.lastValue = 0.0;
      break;
    }
    const PositionRun run =
        NextPositions<Loop>(v.passes, *v.playback, s, v.position, v.step, std::min(frames - f, MostRun), v.scratch);
    if (run.count > 0 && !silent) {
      v.lastValue = mix(s, seam, run.from, run.move, run.count, v.gain, pan, left + f, right + f);
    } else if (run.count > 0) {
      v.lastValue = 0.0;
    }
    f += std::max(run.count, 1);
  }
  voice = v;
}

template <int Mode>
void MixLoop(Voice& v, const SampleView& s, int loopType, int frames, float rampStep, double* left,
             double* right) {
  if (loopType == LoopForward) {
    Mix<Mode, LoopForward>(v, s, frames, rampStep, left, right);
  } else if (loopType == LoopPingPong) {
    Mix<Mode, LoopPingPong>(v, s, frames, rampStep, left, right);
  } else {
    Mix<Mode, LoopNone>(v, s, frames, rampStep, left, right);
  }
}

}  // namespace

void MixVoice(Voice& v, const Tunemix_Sample* sample, int interpolation, int frames, float rampStep,
              double* left, double* right) {
  static const int16_t silence[1] = {0};
  SampleView s{silence, 0, 0, 0, 0, 0, 0};
  if (sample && !sample->data.empty()) {
    s = ViewOf(*sample);
  } else {
    sample = nullptr;
  }

  // A silent channel adds nothing once its crossfade is over.
  if ((!sample || v.step == 0.0) && v.crossfade <= 0) {
    if (frames > 0) v.lastValue = 0.0;
    return;
  }
  if (!sample) {
    const double hold = v.step;
    v.step = 0.0;
    Mix<Nearest, LoopNone>(v, s, frames, rampStep, left, right);
    v.step = hold;
    return;
  }
  const int loopType = sample->loopType;
  if (interpolation == 1) {
    MixLoop<Linear>(v, s, loopType, frames, rampStep, left, right);
  } else if (interpolation == 2) {
    MixLoop<Cubic>(v, s, loopType, frames, rampStep, left, right);
  } else {
    MixLoop<Nearest>(v, s, loopType, frames, rampStep, left, right);
  }
}
