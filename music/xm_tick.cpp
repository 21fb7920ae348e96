// One XM tick: notes and key-off, the volume column, effects, envelopes, fade-out, the
// instrument's vibrato, global volume and pan.
#include <algorithm>
#include <array>
#include <cmath>

#include "music/music_tables.h"
#include "music/xm_song.h"

namespace {

constexpr int EffectTonePorta = 3;
constexpr int EffectTonePortaVolSlide = 5;
constexpr int EffectExtended = 14;
constexpr int ExtendedNoteDelay = 13;
constexpr int EffectKeyOff = 20;           // Kxx
constexpr int EffectEnvelopePosition = 21; // Lxx
constexpr int EffectPanSlide = 25;         // Pxy
constexpr int EffectMultiRetrigger = 27;   // Rxy
constexpr int EffectTremor = 29;           // Txy
constexpr int EffectExtraFinePorta = 33;   // X1x, X2x
constexpr int FadeoutFull = 65536;
constexpr int EnvelopeTickLimit = 1 << 30;
constexpr double Pi = 3.14159265358979323846;

// The volume after a multi-retrigger of kind x (Rxy).
int RetriggerVolume(int volume, int x) {
  static const int change[16] = {0, -1, -2, -4, -8, -16, 0, 0, 0, 1, 2, 4, 8, 16, 0, 0};
  switch (x) {
    case 6: volume = volume * 2 / 3; break;
    case 7: volume /= 2; break;
    case 14: volume = volume * 3 / 2; break;
    case 15: volume *= 2; break;
    default: volume += change[x]; break;
  }
  return std::clamp(volume, 0, 64);
}

// The instrument's vibrato wave at a position of its 256 steps, as an offset of the period in
// 64ths of its swing: sine, square, and two ramps.
int AutoVibratoWave(int type, int position) {
  switch (type) {
    case 1: return position > 127 ? 64 : -64;
    case 2: return (((position >> 1) + 64) & 127) - 64;
    case 3: return (((((256 - position) & 255) >> 1) + 64) & 127) - 64;
    default: {
      static const auto sine = [] {
        std::array<int8_t, 256> wave{};
        for (int i = 0; i < 256; ++i) wave[i] = static_cast<int8_t>(std::lround(64.0 * std::sin(2.0 * Pi * i / 256.0)));
        return wave;
      }();
      return sine[position & 255];
    }
  }
}

}  // namespace

Tunemix_XM::Tunemix_XM() {
  patternDelayNeedsInstrument = true;
  effectMemory = true;
  rate = 44100;
  masterVolume = 0.2;
  maxChannels = 32;
  maxPatterns = 256;
  maxOrders = 1024;
  maxInstruments = 256;
  patterns.assign(maxPatterns, nullptr);
  orders.assign(maxOrders, 0);
  instruments.assign(maxInstruments, nullptr);
}

void Tunemix_XM::KeyOff(int c) {
  chKeyOff[c] = 1;
  // Without a volume envelope there is nothing to release: the note stops.
  if (chInstrument[c] && !chInstrument[c]->volume.On()) {
    chVolume[c] = 0;
    RefreshGain(c);
    chCrossfade[c] = rampLength;
  }
}

void Tunemix_XM::TriggerRow(int c, const Tunemix_Track* track) {
  const int n = track->notes[row];
  const int ins = track->instrumentNumbers[row];
  const int eff = track->effects[row];
  const int v = track->volumes[row];
  const bool porta = eff == EffectTonePorta || eff == EffectTonePortaVolSlide || v >= 0xF0;
  const bool delay = eff == EffectExtended && track->paramHigh[row] == ExtendedNoteDelay;
  auto resetEnvelope = [this, c] {
    chPanning[c] = chSample[c]->panning;
    chKeyOff[c] = 0;
    chFadeout[c] = 0;
    chEnvTick[c] = 0;
    chEnvIndex[c] = 0;
    chEffects[c].panEnvelopeTick = 0;
    chEffects[c].autoVibratoPosition = 0;
    chEffects[c].autoVibratoTicks = 0;
  };
  auto volumeFromSample = [this, c] {
    chVolume[c] = std::clamp(chSample[c]->volume, 0, 64);
    chBaseGain[c] = VolumeTable[chVolume[c]];
  };
  auto startNote = [this, c, n, delay] {
    chPitch[c] = n;
    chVibPos[c] = 0;
    chTremPos[c] = 0;
    chEffects[c].retriggerCount = 0;
    if (delay) return;
    chEffects[c].noteStarted = true;
    chPosition[c] = 0.0;
    chStep[c] = Frequency(*chSample[c], n) / rate;
    chFadeIn[c] = chCrossfade[c] = rampLength;
  };

  if (n == NoteKeyOff) {
    KeyOff(c);
  } else if (ins != 0 && n != 0) {
    chInstrument[c] = InstrumentAt(ins);
    if (!chInstrument[c]) return SilenceChannel(c);
    chSample[c] = chInstrument[c]->SampleForNote(n);
    if (!chSample[c]) return;
    volumeFromSample();
    resetEnvelope();
    if (!porta) startNote();
  } else if (n != 0) {
    if (!chInstrument[c]) return SilenceChannel(c);
    chSample[c] = chInstrument[c]->SampleForNote(n);
    if (!chSample[c] || eff == EffectTonePorta) return;
    resetEnvelope();
    if (!porta) startNote();
  } else if (ins != 0) {
    chInstrument[c] = InstrumentAt(ins);
    if (!chInstrument[c]) return SilenceChannel(c);
    chSample[c] = chInstrument[c]->SampleForNote(TruncNote(chPitch[c]));
    if (!chSample[c]) return;
    chVibPos[c] = 0;
    volumeFromSample();
    resetEnvelope();
    chCrossfade[c] = rampLength;
  }
}

void Tunemix_XM::VolumeColumn(int c, int v, int note) {
  const int low = v & 15;
  int& volume = chVolume[c];
  // Volumes, fine slides and settings act on the row's first tick, slides on the ticks after.
  const bool first = tick == 0;
  switch (v >> 4) {
    case 1: case 2: case 3: case 4:
      if (!first) return;
      volume = v - 0x10;
      break;
    case 5:
      if (v != 0x50 || !first) return;  // 0x51..0x5F are not volumes
      volume = 64;
      break;
    case 6:
      if (first) return;
      volume = std::max(volume - low, 0);
      break;
    case 7:
      if (first) return;
      volume = std::min(volume + low, 64);
      break;
    case 8:
      if (!first) return;
      volume = std::max(volume - low, 0);
      break;
    case 9:
      if (!first) return;
      volume = std::min(volume + low, 64);
      break;
    case 10:
      if (first && low > 0) chVibSpeed[c] = low;
      return;
    case 11:
      if (first) {
        if (low > 0) chVibDepth[c] = low;
      } else {
        VibratoStep(c);
      }
      return;
    case 12:
      if (first) chPanning[c] = low * 16 - 128;
      return;
    case 13:
      if (!first) chPanning[c] = std::max(chPanning[c] - low, -128.0);
      return;
    case 14:
      if (!first) chPanning[c] = std::min(chPanning[c] + low, 127.0);
      return;
    case 15:
      if (first) {
        if (note > 0) chPortaTarget[c] = note;
        if (low > 0) chPortaSpeed[c] = 64.0 * low;
      } else if (chPortaTarget[c] > 0) {
        TonePortaStep(c);
      }
      return;
    default: return;
  }
  chBaseGain[c] = VolumeTable[std::clamp(volume, 0, 64)];
}

void Tunemix_XM::FormatEffect(int c, int eff, int param, int hi, int lo) {
  ChannelEffects& e = chEffects[c];
  switch (eff) {
    case 0x7: TremoloSetup(c, hi, lo); break;
    // XM pans run -128..127 (the tick divides by 128): 00 is left, 80 centre, FF right.
    case 0x8:
      if (tick == 0) chPanning[c] = param - 128;
      break;
    case EffectExtended:
      if (hi == 4) SetVibratoWaveform(c, lo);
      if (hi == 7) SetTremoloWaveform(c, lo);
      break;  // E3, E8 and the rest do nothing
    case EffectKeyOff:
      if (tick == param) KeyOff(c);
      break;
    case EffectEnvelopePosition:
      if (tick == 0) chEnvTick[c] = e.panEnvelopeTick = param;
      break;
    case EffectPanSlide: {
      if (param > 0) e.panSlide = param;
      if (tick == 0) break;
      const int right = e.panSlide >> 4, left = e.panSlide & 15;
      chPanning[c] = right > 0 ? std::min(chPanning[c] + right, 127.0) : std::max(chPanning[c] - left, -128.0);
      break;
    }
    case EffectMultiRetrigger: {
      if (hi > 0) e.retrigger = (e.retrigger & 15) | hi << 4;
      if (lo > 0) e.retrigger = (e.retrigger & 0xF0) | lo;
      const int interval = e.retrigger & 15;
      if (interval == 0 || !chSample[c] || (tick == 0 && e.noteStarted)) break;
      if (++e.retriggerCount < interval) break;
      e.retriggerCount = 0;
      chVolume[c] = RetriggerVolume(chVolume[c], e.retrigger >> 4);
      StartSample(c);
      RefreshGain(c);
      chCrossfade[c] = rampLength;
      break;
    }
    case EffectTremor: {
      if (param > 0) e.tremor = param;
      if (tick == 0) break;
      const int on = (e.tremor >> 4) + 1, off = (e.tremor & 15) + 1;
      e.tremorOff = e.tremorCount % (on + off) >= on;
      e.tremorCount = (e.tremorCount + 1) % (on + off);
      break;
    }
    case EffectExtraFinePorta:
      if (tick != 0) break;
      if (hi == 1) {
        if (lo > 0) e.extraFinePortaUp = lo;
        SlidePitch(c, e.extraFinePortaUp);
      } else if (hi == 2) {
        if (lo > 0) e.extraFinePortaDown = lo;
        SlidePitch(c, -e.extraFinePortaDown);
      }
      break;
    default: break;  // E3, E8, Y and unknown effects do nothing
  }
}

double Tunemix_XM::AutoVibrato(int c, const Tunemix_Instrument& ins) {
  if (ins.vibratoDepth == 0) return 0.0;
  ChannelEffects& e = chEffects[c];
  // The depth grows over the sweep's ticks from the note's start.
  double depth = ins.vibratoDepth;
  if (ins.vibratoSweep > 0 && e.autoVibratoTicks < ins.vibratoSweep) depth = depth * e.autoVibratoTicks / ins.vibratoSweep;
  if (e.autoVibratoTicks < EnvelopeTickLimit) ++e.autoVibratoTicks;
  const int wave = AutoVibratoWave(ins.vibratoType, e.autoVibratoPosition);
  e.autoVibratoPosition = (e.autoVibratoPosition + ins.vibratoRate) & 255;
  // Whole period units, as the period is kept; a longer period is a lower pitch.
  return -std::floor(wave * depth / 64.0);
}

void Tunemix_XM::Update() {
  const Tunemix_Pattern* current = PatternAt(pattern);
  const int channels = std::min(channelCount, static_cast<int>(chStep.size()));
  for (int c = 0; c < channels; ++c) {
    StartChannelTick(c);
    const Tunemix_Track* track = TrackAt(current, c);
    if (track && tick == 0) TriggerRow(c, track);
    const int v = track ? track->volumes[row] : 0;
    if (chInstrument[c] && v > 0) VolumeColumn(c, v, track->notes[row]);
    if (track) ApplyEffect(c, track);

    if (!chInstrument[c]) continue;
    const Tunemix_Instrument& ins = *chInstrument[c];
    ChannelEffects& e = chEffects[c];
    double gain = TickGain(c) * (globalVolume / 64.0);
    if (ins.volume.On()) {
      gain *= ins.volume.Value(chEnvTick[c]) / 64.0;
      if (chKeyOff[c]) gain *= 1.0 - chFadeout[c] / static_cast<double>(FadeoutFull);
    }
    chGain[c] = gain;
    double pan = chPanning[c];
    // The panning envelope swings the pan as far as there is room on the side it goes to.
    if (ins.panning.On()) pan += (ins.panning.Value(e.panEnvelopeTick) - 32.0) * (128.0 - std::fabs(pan)) / 32.0;
    SetPanGains(c, pan / 128.0);
    ApplyPitch(c, AutoVibrato(c, ins));

    // The envelopes move on for the next tick; after key-off the volume fades out.
    const bool released = chKeyOff[c] != 0;
    ins.volume.Advance(chEnvTick[c], released);
    ins.panning.Advance(e.panEnvelopeTick, released);
    if (released && ins.volume.On()) {
      chFadeout[c] = std::min(chFadeout[c] + 2 * ins.fadeout, FadeoutFull);
      // A released note that has faded out, or whose envelope has ended at level 0, is over:
      // only a new note sounds on the channel again, so the mixer may stop playing it.
      if (gain == 0.0 && (chFadeout[c] == FadeoutFull || ins.volume.EndsSilent(chEnvTick[c]))) chStep[c] = 0.0;
    }
  }
  if (tick == 0) SettlePatternDelay();

  framesToTick = FramesPerTick(rate, tempo);
  if (static_cast<long long>(tick) + 1 < speed) {
    ++tick;
  } else if (patternDelay > 0) {
    --patternDelay;
    ++tick;
  } else {
    NextRow();
    jumpFlag = -1;
    tick = 0;
  }
}
