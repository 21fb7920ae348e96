// Key-map lookup and the envelopes with their sustain and loop.
#include "music/instrument.h"

#include <algorithm>

std::shared_ptr<Tunemix_Sample> Tunemix_Instrument::SampleForNote(int note) const {
  if (note < 1 || note > 95) return nullptr;
  const int number = keyMap[note];
  if (number < 0 || number >= MaxInstrumentSamples) return nullptr;
  return samples[number];
}

void Tunemix_Instrument::AddEnvelopePoint(int tick, int value) { volume.points.push_back({tick, value}); }

int Tunemix_Envelope::Count() const {
  return std::clamp(std::min(pointCount, static_cast<int>(points.size())), 0, MaxPoints);
}

float Tunemix_Envelope::Value(int tick) const {
  const int n = Count();
  if (n <= 0) return 64.0f;
  if (tick <= points[0].tick) return static_cast<float>(points[0].value);
  for (int i = 0; i + 1 < n; ++i) {
    const Tunemix_EnvelopePoint& a = points[i];
    const Tunemix_EnvelopePoint& b = points[i + 1];
    if (tick >= b.tick) continue;
    if (b.tick <= a.tick) return static_cast<float>(b.value);
    return static_cast<float>(a.value) +
           static_cast<float>(b.value - a.value) * static_cast<float>(tick - a.tick) / static_cast<float>(b.tick - a.tick);
  }
  return static_cast<float>(points[n - 1].value);
}

void Tunemix_Envelope::Advance(int& tick, bool released) const {
  const int n = Count();
  const bool held = (flags & EnvelopeSustain) && !released && sustain < n;
  if (held && tick == points[sustain].tick) return;
  if (tick < (1 << 30)) ++tick;
  // A loop that ends on the sustain point waits there until the key is let go, then goes
  // round again.
  if ((flags & EnvelopeLoop) && loopEnd < n && loopStart < n && tick >= points[loopEnd].tick &&
      !(held && sustain == loopEnd)) {
    tick = points[loopStart].tick;
  }
}

bool Tunemix_Envelope::EndsSilent(int tick) const {
  const int n = Count();
  return n > 0 && !(flags & EnvelopeLoop) && tick >= points[n - 1].tick && points[n - 1].value == 0;
}
