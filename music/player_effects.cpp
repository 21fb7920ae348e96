// The tracker effect handlers and the per-tick steps of slides, portamento, vibrato, tremolo.
//
// A channel can hold a step while its sample is gone (a note on an instrument without that
// sample): every handler that touches the sample checks that there is one.
#include <algorithm>

#include "music/music_tables.h"
#include "music/player.h"
#include "platform/clock.h"

namespace {

// Vibrato and tremolo waveforms: 0-2 (and 4-6, which keep their position on new notes)
// sine, ramp, square; 3 and 7 random. The level at a table position, or 0.
float WaveLevel(int wave, int position) {
  position &= 63;
  switch (wave) {
    case 0: case 4: return VibratoSine[position];
    case 1: case 5: return VibratoRamp[position];
    case 2: case 6: return VibratoSquare[position];
    case 3: case 7: return Rnd(-1.0f, 1.0f);
    default: return 0.0f;
  }
}

int ClampVolume(int volume) { return std::clamp(volume, 0, 64); }

}  // namespace

void Tunemix_Player::SetRateForPitch(int c, double pitch) {
  if (!chSample[c]) return;
  SetChannelRate(c, Frequency(*chSample[c], pitch));
}

void Tunemix_Player::StartSample(int c) {
  if (!chSample[c]) return;
  chPosition[c] = 0.0;
  chStep[c] = Frequency(*chSample[c], chPitch[c]) / rate;
}

std::shared_ptr<Tunemix_Instrument> Tunemix_Player::InstrumentAt(int n) const {
  return n >= 0 && n < static_cast<int>(instruments.size()) ? instruments[n] : nullptr;
}

void Tunemix_Player::SilenceChannel(int c) {
  chSample[c] = nullptr;
  chCrossfade[c] = rampLength;
}

void Tunemix_Player::RefreshGain(int c) { chBaseGain[c] = VolumeTable[ClampVolume(chVolume[c])]; }

void Tunemix_Player::SetPanGains(int c, double p) {
  chPan[c] = p;
  if (p > 0) {
    chLeftGain[c] = static_cast<float>(1.0 - p);
    chRightGain[c] = 1.0f;
  } else if (p < 0) {
    chLeftGain[c] = 1.0f;
    chRightGain[c] = static_cast<float>(1.0 + p);
  } else {
    chLeftGain[c] = 1.0f;
    chRightGain[c] = 1.0f;
  }
}

void Tunemix_Player::StartChannelTick(int c) {
  ChannelEffects& e = chEffects[c];
  e.arpeggio = e.vibrato = 0.0;
  e.tremolo = 0;
  e.tremorOff = false;
  if (tick == 0) e.noteStarted = false;
}

void Tunemix_Player::ApplyPitch(int c, double extraUnits) {
  // A channel without a step is silent and stays so.
  if (chStep[c] == 0.0 || !chSample[c]) return;
  ChannelEffects& e = chEffects[c];
  const Tunemix_Sample& sample = *chSample[c];
  double pitch = chPitch[c] + e.arpeggio;
  const double units = e.vibrato + extraUnits;
  if (units != 0.0) pitch = SlidPitch(sample, pitch, units);
  // Most ticks play the pitch of the tick before: its frequency is known.
  const double tuning = sample.finetune + sample.relativeNote;
  if (pitch != e.ratePitch || &sample != e.rateSample || tuning != e.rateTuning) {
    e.ratePitch = pitch;
    e.rateSample = &sample;
    e.rateTuning = tuning;
    e.rateFrequency = Frequency(sample, pitch);
  }
  SetChannelRate(c, e.rateFrequency);
}

double Tunemix_Player::TickGain(int c) const {
  const ChannelEffects& e = chEffects[c];
  if (e.tremorOff) return 0.0;
  if (e.tremolo == 0) return chBaseGain[c];
  return VolumeTable[ClampVolume(chVolume[c] + e.tremolo)];
}

void Tunemix_Player::SlidePitch(int c, double units) {
  if (!chSample[c]) return;
  chPitch[c] = SlidPitch(*chSample[c], chPitch[c], units);
  SetRateForPitch(c, chPitch[c]);
}

void Tunemix_Player::Arpeggio(int c, int param, int x, int y) {
  if (chStep[c] == 0.0 || !chSample[c] || param == 0) return;
  // The three notes follow the tick within the row, counted from the row's start; songs
  // written with the tracker that counts the ticks left in the row play them in that order
  // (after a first tick on the base note).
  int phase = tick % 3;
  if (arpeggioCountsDown) phase = tick == 0 ? 0 : ((speed - tick) % 3 + 3) % 3;
  chEffects[c].arpeggio = phase == 1 ? x : phase == 2 ? y : 0;
}

// Portamento moves four period units a tick per unit of its parameter, after the row's
// first tick; MOD keeps one memory for both directions, XM one each.
void Tunemix_Player::PortaUp(int c, int, int param) {
  if (chStep[c] == 0.0) return;
  int& memory = effectMemory ? chEffects[c].portaUp : chPortaMemory[c];
  if (param > 0) memory = param;
  if (tick > 0) SlidePitch(c, 4.0 * memory);
}

void Tunemix_Player::PortaDown(int c, int, int param) {
  if (chStep[c] == 0.0) return;
  int& memory = effectMemory ? chEffects[c].portaDown : chPortaMemory[c];
  if (param > 0) memory = param;
  if (tick > 0) SlidePitch(c, -4.0 * memory);
}

void Tunemix_Player::TonePortaSetup(int c, int note, int param) {
  if (chStep[c] == 0.0) return;
  if (tick == 0) {
    if (note > 0) chPortaTarget[c] = note;
    if (param > 0) chPortaSpeed[c] = 4.0 * param;
  } else if (chPortaTarget[c] > 0) {
    TonePortaStep(c);
  }
}

void Tunemix_Player::VibratoSetup(int c, int x, int y) {
  if (chStep[c] == 0.0) return;
  if (tick == 0) {
    if (x > 0) chVibSpeed[c] = x;
    if (y > 0) chVibDepth[c] = y;
  } else {
    VibratoStep(c);
  }
}

void Tunemix_Player::TremoloSetup(int c, int x, int y) {
  if (tick == 0) {
    if (x > 0) chTremSpeed[c] = x;
    if (y > 0) chTremDepth[c] = y;
  } else {
    TremoloStep(c);
  }
}

void Tunemix_Player::TonePortaVolSlide(int c, int note, int x, int y) {
  if (tick == 0) {
    if (note > 0) chPortaTarget[c] = note;
    SlideVolume(c, x, y);  // only sets the memory on the first tick
    return;
  }
  if (chPortaTarget[c] > 0) TonePortaStep(c);
  SlideVolume(c, x, y);
}

void Tunemix_Player::VibratoVolSlide(int c, int, int x, int y) {
  if (tick > 0) VibratoStep(c);
  SlideVolume(c, x, y);
}

void Tunemix_Player::SlideVolume(int c, int x, int y) {
  if (effectMemory) {
    int& memory = chEffects[c].volumeSlide;
    if (x > 0 || y > 0) memory = x << 4 | y;
    x = memory >> 4;
    y = memory & 15;
  }
  if (tick > 0) VolumeSlideStep(c, x, y);
}

void Tunemix_Player::SetPanning(int c, int param) {
  if (tick == 0) chPanning[c] = (param - 128) * 0.0078125;
}

void Tunemix_Player::SampleOffset(int c, int param) {
  if (tick != 0) return;
  int& memory = chEffects[c].offset;
  if (param > 0) memory = param;
  // The offset moves a note that starts on this row, nothing else.
  if (!chSample[c] || !chEffects[c].noteStarted) return;
  const int offset = memory * 256;
  if (chSample[c]->length < offset) return;
  chStep[c] = Frequency(*chSample[c], chPitch[c]) / rate;
  chPosition[c] = offset;
  RefreshGain(c);
}

void Tunemix_Player::VolumeSlide(int c, int, int x, int y) { SlideVolume(c, x, y); }

void Tunemix_Player::PositionJump(int param) { jumpOrder = param; }

void Tunemix_Player::SetVolume(int c, int param) {
  if (tick != 0) return;
  chFadeIn[c] = chCrossfade[c] = rampLength;
  chVolume[c] = std::min(param, 64);
  RefreshGain(c);
}

void Tunemix_Player::PatternBreak(int param) {
  if (tick != 0) return;
  // The row is written as two decimal digits.
  breakRow = (param >> 4) * 10 + (param & 15);
  jumpOrder = order < lastOrder ? order + 1 : 0;
}

void Tunemix_Player::FinePortaUp(int c, int y) {
  if (tick != 0) return;
  if (effectMemory) {
    if (y > 0) chEffects[c].finePortaUp = y;
    y = chEffects[c].finePortaUp;
  }
  SlidePitch(c, 4.0 * y);
}

void Tunemix_Player::FinePortaDown(int c, int y) {
  if (tick != 0) return;
  if (effectMemory) {
    if (y > 0) chEffects[c].finePortaDown = y;
    y = chEffects[c].finePortaDown;
  }
  SlidePitch(c, -4.0 * y);
}

void Tunemix_Player::SetVibratoWaveform(int c, int y) {
  if (tick == 0) chVibWave[c] = y;
}

void Tunemix_Player::SetFinetune(int c, int y) {
  if (tick != 0 || !chSample[c]) return;
  int f = y > 7 ? y - 16 : y;
  if (f < -7) f = -7;
  chSample[c]->finetune = 0.125 * f;  // shared by every channel playing the sample
  SetRateForPitch(c, chPitch[c]);
}

void Tunemix_Player::PatternLoop(int y) {
  if (tick != 0) return;
  if (y == 0) {
    loopStartRow = row;
    return;
  }
  jumpFlag = 1;
  if (loopCount == -1 && row > loopMarker) {
    loopCount = y;
    loopMarker = row;
  } else if (loopCount == 0) {
    loopCount = -1;
    jumpFlag = -1;
  }
}

void Tunemix_Player::SetTremoloWaveform(int c, int y) {
  if (tick == 0) chTremWave[c] = y;
}

void Tunemix_Player::SetPanningCoarse(int c, int y) {
  if (tick == 0) chPanning[c] = (y - 8) * 0.125;
}

void Tunemix_Player::Retrigger(int c, int y) {
  // E90 would retrigger "every 0 ticks": it does nothing.
  if (y < 1 || tick % y != 0 || !chSample[c]) return;
  StartSample(c);
  RefreshGain(c);
  chCrossfade[c] = rampLength;
}

void Tunemix_Player::FineVolumeUp(int c, int y) {
  if (tick != 0) return;
  if (effectMemory) {
    if (y > 0) chEffects[c].fineVolumeUp = y;
    y = chEffects[c].fineVolumeUp;
  }
  chVolume[c] = std::min(chVolume[c] + y, 64);
  RefreshGain(c);
}

void Tunemix_Player::FineVolumeDown(int c, int y) {
  if (tick != 0) return;
  if (effectMemory) {
    if (y > 0) chEffects[c].fineVolumeDown = y;
    y = chEffects[c].fineVolumeDown;
  }
  chVolume[c] = std::max(chVolume[c] - y, 0);
  RefreshGain(c);
}

void Tunemix_Player::NoteCut(int c, int y) {
  if (tick != y) return;
  chVolume[c] = 0;
  chBaseGain[c] = 0.0;
  chCrossfade[c] = rampLength;
}

void Tunemix_Player::NoteDelay(int c, int y) {
  if (tick != y || !chSample[c]) return;
  StartSample(c);
  RefreshGain(c);
}

void Tunemix_Player::PatternDelay(int y) {
  if (tick != 0) return;
  patternDelay = static_cast<int>(std::clamp(1LL * y * speed, 0LL, 1LL << 30));
  patternDelayRows = y;
}

void Tunemix_Player::SettlePatternDelay() {
  // A speed set on the delay's row, on any channel, counts for the delay.
  if (patternDelayRows >= 0) patternDelay = static_cast<int>(std::clamp(1LL * patternDelayRows * speed, 0LL, 1LL << 30));
  patternDelayRows = -1;
}

void Tunemix_Player::SetSpeedTempo(int param) {
  if (tick != 0) return;
  if (param >= 32) {
    tempo = param;
  } else if (param >= 1) {
    speed = param;
  }
}

void Tunemix_Player::GlobalVolume(int param) {
  if (tick == 0) globalVolume = std::min(param, 64);
}

void Tunemix_Player::GlobalVolumeSlide(int x, int y) {
  if (x > 0 || y > 0) globalSlideMemory = x << 4 | y;
  if (tick == 0) return;
  x = globalSlideMemory >> 4;
  y = globalSlideMemory & 15;
  globalVolume = x > 0 ? std::min(globalVolume + x, 64) : std::max(globalVolume - y, 0);
}

void Tunemix_Player::VolumeSlideStep(int c, int x, int y) {
  if (x >= 1 && y >= 1) return;
  if (x >= 1) {
    chVolume[c] = std::min(chVolume[c] + x, 64);
  } else if (y >= 1) {
    chVolume[c] = std::max(chVolume[c] - y, 0);
  } else {
    return;
  }
  RefreshGain(c);
}

void Tunemix_Player::TonePortaStep(int c) {
  if (!chSample[c]) return;
  const double target = chPortaTarget[c];
  const double speed = chPortaSpeed[c];
  if (chPitch[c] < target) {
    chPitch[c] = std::min(SlidPitch(*chSample[c], chPitch[c], speed), target);
  } else if (chPitch[c] > target) {
    chPitch[c] = std::max(SlidPitch(*chSample[c], chPitch[c], -speed), target);
  } else {
    return;
  }
  SetRateForPitch(c, chPitch[c]);
}

// Vibrato and tremolo apply the wave where it stands, then move on by their speed. Vibrato
// swings by depth x 8 period units at the wave's peak, tremolo by depth x 4 volume steps.
void Tunemix_Player::VibratoStep(int c) {
  // The period grows first: the pitch swings down, then up.
  chEffects[c].vibrato = -8.0 * WaveLevel(chVibWave[c], chVibPos[c]) * chVibDepth[c];
  chVibPos[c] = (chVibPos[c] + chVibSpeed[c]) & 63;
}

void Tunemix_Player::TremoloStep(int c) {
  chEffects[c].tremolo = static_cast<int>(4.0f * WaveLevel(chTremWave[c], chTremPos[c]) * static_cast<float>(chTremDepth[c]));
  chTremPos[c] = (chTremPos[c] + chTremSpeed[c]) & 63;
}
