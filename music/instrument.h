// Instruments: samples under a key map, the volume and panning envelopes, fade-out and the
// instrument's vibrato.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "music/sample.h"

struct Tunemix_EnvelopePoint {
  int tick = 0;
  int value = 0;  // 0..64
};

// Envelope flags, as the XM file stores them.
constexpr int EnvelopeOn = 1;
constexpr int EnvelopeSustain = 2;
constexpr int EnvelopeLoop = 4;

// A volume or panning envelope: points over ticks, a sustain point held while the key is down
// and a loop. Point numbers count from 0, as stored.
struct Tunemix_Envelope {
  static constexpr int MaxPoints = 12;
  std::vector<Tunemix_EnvelopePoint> points;  // in order of addition
  int pointCount = 0;                         // points in use
  int flags = 0;
  int sustain = 0, loopStart = 0, loopEnd = 0;

  bool On() const { return (flags & EnvelopeOn) && Count() > 0; }
  // Only the points that exist can be in use, whatever count the file claims.
  int Count() const;
  // The level (0..64) at an envelope position, between the points by a straight line; the
  // last point's level past it.
  float Value(int tick) const;
  // Moves a position on by one tick: it holds at the sustain point while the key is down,
  // and goes from the loop end back to the loop start.
  void Advance(int& tick, bool released) const;
  // Past its last point at level 0, with no loop to bring it back.
  bool EndsSilent(int tick) const;
};

constexpr int MaxInstrumentSamples = 128;

class Tunemix_Instrument {
 public:
  std::string name;
  int instrumentType = 0;
  int sampleCount = 0;
  std::shared_ptr<Tunemix_Sample> samples[MaxInstrumentSamples];
  int keyMap[100] = {};          // sample number for each note 0..95

  Tunemix_Envelope volume;
  Tunemix_Envelope panning;
  int fadeout = 0;               // out of 32768, per tick after key-off
  int vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
  int reserved = 0;

  // The sample for a note 1..95 through the key map; Null for any other note (96 is key-off).
  std::shared_ptr<Tunemix_Sample> SampleForNote(int note) const;
  void AddEnvelopePoint(int tick, int value);  // to the volume envelope; value 0..64
};
