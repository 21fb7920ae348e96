// The mixer's inner loops (plain, AVX2 and AVX-512, those this processor has) against a mixer
// written here frame by frame from the mixer's rules: the same output to the last bit, for
// channels set up at the edges of the loops' tables and kept passes, for songs with every loop
// type, many pitches and ramps, the game's own tunes and, where installed, real modules of the
// mixer benchmark, with every interpolation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "music/mixer_kernels.h"
#include "platform/stream.h"
#include "tests/music/music_test_support.h"

namespace {

using namespace module_builder;

// The neighbour at q: the entry where the sample's loop maps q (direction 0), 0 where there is
// none in the data.
float NeighbourAt(const Tunemix_Sample& s, double q) {
  const double w = s.WrapPosition(q, 0);
  return w >= 0.0 && w < static_cast<double>(s.data.size()) ? s.data[static_cast<size_t>(w)] : 0.0f;
}

// The loop rule for the frame at position p; false when the channel contributes nothing. A
// position that the rule leaves outside the sample (a step longer than the loop, a runaway
// step) is folded into the loop, or the channel stops when that is impossible.
bool LoopRule(const Tunemix_Sample& s, double& p, double& step, double& position) {
  const double L = s.length, S = s.loopStart, N = s.loopLength, E = S + N;
  if (s.loopType == LoopForward) {
    if (p > E) p -= N;
    if (p > L) p = S + (p - L);
    if (p < 0) {
      position = 0;
      return false;
    }
  } else if (s.loopType == LoopPingPong) {
    if (step > 0) {
      if (p > E) p = E - (p - E), step = -step;
      if (p > L) p = L - (p - L), step = -step;
    } else {
      if (p < S) p = S + (S - p), step = -step;
      if (p < 0) p = -p, step = -step;
    }
  } else if (p > L || p < 0) {
    step = position = 0;
    return false;
  }
  if (p >= 0 && p <= L) return true;
  if (s.loopType != LoopNone && N > 0 && std::isfinite(p)) {
    if (s.loopType == LoopForward) {
      p = S + std::fmod(p - S, N);
      if (p < S) p += N;
    } else {
      double u = std::fmod(p - S, 2 * N);
      if (u < 0) u += 2 * N;
      p = u <= N ? S + u : S + 2 * N - u;
      step = u <= N ? std::fabs(step) : -std::fabs(step);
    }
    if (p >= 0 && p <= L) return true;
  }
  step = position = 0;
  return false;
}

double Interpolated(const Tunemix_Sample& s, double p, int interpolation) {
  const int i = static_cast<int>(p);
  const double t = p - i;
  if (interpolation == 1) {
    const double y0 = s.data[i], y1 = NeighbourAt(s, p + 1);
    return y0 + (y1 - y0) * t;
  }
  if (interpolation == 2) {
    const float ym = NeighbourAt(s, p - 1), y0 = s.data[i], y1 = NeighbourAt(s, p + 1), y2 = NeighbourAt(s, p + 2);
    const float tf = static_cast<float>(t);
    return 0.5f * (2.0f * y0 + (y1 - ym) * tf + (2.0f * ym - 5.0f * y0 + 4.0f * y1 - y2) * tf * tf +
                   (3.0f * y0 - ym - 3.0f * y1 + y2) * tf * tf * tf);
  }
  return s.data[i];
}

int16_t Clipped(double value) {
  if (value > 32767.0) return 32767;
  if (value < -32767.0) return -32767;
  return value == value ? static_cast<int16_t>(value) : 0;
}

// The mixer's fill, one frame at a time and channel by channel, on the mixer's own state.
std::vector<int16_t> RenderFrameByFrame(Tunemix_Mixer& m, int frames) {
  std::vector<int16_t> out(2 * static_cast<size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    double left = 0, right = 0;
    if (m.framesToTick <= 0) m.Update();
    for (int c = 0; c < std::min(m.channelCount, static_cast<int>(m.chStep.size())); ++c) {
      const Tunemix_Sample* s = m.chSample[c].get();
      double v = 0;
      if (s && !s->data.empty() && m.chStep[c] != 0) {
        double p = m.chPosition[c];
        if (!LoopRule(*s, p, m.chStep[c], m.chPosition[c])) continue;
        v = Interpolated(*s, p, m.interpolation);
        m.chPosition[c] = p + m.chStep[c];
        v *= m.chGain[c];
        if (m.chFadeIn[c] != 0) v *= 1.0f - m.rampStep * static_cast<float>(m.chFadeIn[c]--);
      }
      if (m.chCrossfade[c] > 0) {
        v = m.chLastValue[c] + (v - m.chLastValue[c]) * (1.0f - m.rampStep * static_cast<float>(m.chCrossfade[c]--));
      } else {
        m.chLastValue[c] = v;
      }
      const double q = m.chPan[c];
      if (q <= -1) {
        left += v;
      } else if (q >= 1) {
        right += v;
      } else if (q == 0) {
        left += v, right += v;
      } else {
        left += v * m.chLeftGain[c], right += v * m.chRightGain[c];
      }
    }
    out[2 * f] = Clipped(left * m.masterVolume);
    out[2 * f + 1] = Clipped(right * m.masterVolume);
    --m.framesToTick;
  }
  m.position += frames;
  return out;
}

// Each set of inner loops this processor has, in turn; every one back at the end.
template <class Check>
void ForEachLoopSet(Check check) {
  for (MixerLoops loops : {MixerLoops::Plain, MixerLoops::Avx2, MixerLoops::Avx512}) {
    if (LimitMixerLoops(loops) != loops) continue;
    check(Kernels().name);
  }
  LimitMixerLoops(MixerLoops::Avx512);
}

void ExpectSame(const std::vector<int16_t>& mine, const std::vector<int16_t>& reference, const std::string& what) {
  ASSERT_EQ(mine.size(), reference.size()) << what;
  size_t differ = 0;
  while (differ < mine.size() && mine[differ] == reference[differ]) ++differ;
  EXPECT_EQ(differ, mine.size()) << what << ": first difference at frame " << differ / 2;
}

// Every loop type, notes over five octaves with slides, vibrato, retriggers and cuts.
XmBuilder LoopsAndPitches() {
  XmBuilder xm;
  xm.channels = 6;
  xm.orders = {0, 1};
  for (int type : {0, 1, 2}) {
    XmInstrumentSpec ins;
    XmSampleSpec s;
    for (int i = 0; i < 300 + 97 * type; ++i) s.data.push_back(static_cast<int16_t>((i * 7919 + type * 31) % 50000 - 25000));
    s.sixteenBit = true;
    s.loopType = type;
    s.loopStart = type == 2 ? 40 : 2 * (3 + 5 * type);
    s.loopLength = type == 0 ? 0 : 2 * (17 + 70 * type);
    ins.samples = {s};
    xm.instruments.push_back(ins);
  }
  for (int p = 0; p < 2; ++p) {
    for (int r = 0; r < 64; ++r) {
      for (int c = 0; c < 6; ++c) {
        XmCell& cell = xm.Cell(p, r, c);
        if ((r + 2 * c) % 5 == 0) cell = {12 + (r * 7 + c * 11 + p * 5) % 80, 1 + (r + c) % 3, 0x10 + (r * 3 + c) % 65, 0, 0};
        else if ((r + c) % 5 == 2) cell = {0, 0, 0, 1 + (r + c) % 4, 0x20 + r};
        else if ((r + c) % 7 == 3) cell = {0, 0, 0, 0xE, 0x92};
        else if ((r + c) % 11 == 4) cell = {0, 0, 0, 0xE, 0xC3};
      }
    }
  }
  return xm;
}

// Short forward loops (from the sample's start and later, 4 to 130 entries) played the way
// real tunes play them: arpeggios, vibrato, slides, sample offsets, instruments changing on a
// channel and the same note on several channels, over steps from about 0.05 to 4.
XmBuilder ShortLoopsAndEffects() {
  XmBuilder xm;
  xm.channels = 8;
  xm.orders = {0, 1, 0};
  const int loops[][2] = {{0, 32}, {2, 128}, {12, 26}, {0, 4}, {0, 105}, {1, 64}};
  for (const auto& loop : loops) {
    XmInstrumentSpec ins;
    XmSampleSpec s;
    const int end = loop[0] + loop[1];
    for (int i = 0; i < end + 3; ++i) s.data.push_back(static_cast<int16_t>((i * 7919 + end * 131) % 60000 - 30000));
    s.sixteenBit = true;
    s.loopType = 1;
    s.loopStart = 2 * loop[0];
    s.loopLength = 2 * loop[1];
    ins.samples = {s};
    xm.instruments.push_back(ins);
  }
  for (int p = 0; p < 2; ++p) {
    for (int r = 0; r < 64; ++r) {
      for (int c = 0; c < 8; ++c) {
        XmCell& cell = xm.Cell(p, r, c);
        const int instrument = 1 + (r / 4 + c + p) % 6;
        const int note = 1 + (r * 5 + c * 13 + p * 7) % 95;
        switch ((r + 3 * c + p) % 8) {
          case 0: cell = {note, instrument, 0, 0x0, 0x37}; break;            // note with an arpeggio
          case 1: cell = {0, 0, 0, 0x0, 0x47}; break;                        // arpeggio on
          case 2: cell = {0, 0, 0, 0x4, 0x28 + r % 7}; break;                // vibrato
          case 3: cell = {note, instrument, 0, 0x9, (r * 3) % 5}; break;     // from a sample offset
          case 4: cell = {(note + 12) % 95 + 1, 0, 0, 0x3, 0x20}; break;     // slide to a note
          case 5: cell = {0, 0, 0, 0x1 + r % 2, 0x08}; break;                // slide up or down
          case 6: cell = {c < 4 ? 49 : 61, 1 + r % 6, 0x30 + c, 0, 0}; break;  // the same notes
          default: break;
        }
      }
    }
  }
  return xm;
}

// Channels set up directly at the edges of the wide loops' tables and kept passes: positions
// that are whole numbers at the loop's end or just below one, loops of four entries, steps of a
// quarter, a half and whole numbers, steps up to half the loop and past twice the loop, steps
// and loops that change between two mixes. Returns the output, in pieces of several sizes, through the
// mixer or frame by frame.
std::vector<int16_t> RenderedAtTheEdges(bool byFrame) {
  constexpr int Channels = 8;
  music_test::BareMixer mixer(Channels);
  mixer.interpolation = 2;
  mixer.masterVolume = 1.0 / 4;
  std::vector<std::shared_ptr<Tunemix_Sample>> samples;
  const int loopsOf[][2] = {{0, 4}, {1, 5}, {12, 26}, {0, 32}, {2, 64}, {0, 105}, {3, 128}, {0, 7}};
  for (const auto& loop : loopsOf) {
    auto s = std::make_shared<Tunemix_Sample>();
    const int end = loop[0] + loop[1];
    s->length = end + (loop[0] % 2);
    s->data.resize(s->length + 1);
    for (int i = 0; i < s->length; ++i) s->data[i] = static_cast<int16_t>((i * 4099 + end * 77) % 50000 - 25000);
    s->loopType = LoopForward;
    s->loopStart = loop[0];
    s->loopLength = loop[1];
    samples.push_back(s);
  }
  const double steps[] = {0.25, 0.5, 1.0, 2.0, 2.5, 3.9, 0.1234567, 1.75};
  const double pans[] = {0.0, -1.0, 1.0, 0.3};
  std::vector<int16_t> out;
  for (int round = 0; round < 24; ++round) {
    for (int c = 0; c < Channels; ++c) {
      const auto& s = samples[(c + round) % samples.size()];
      const double end = s->loopStart + s->loopLength;
      // Some channels keep playing; others start again at a position at an edge.
      if (round % 3 == 0 || c % 2 == 0) {
        const double starts[] = {end - 2, end - 1, end, end - 1 - 0x1p-40, 0.0, s->loopStart + 0.5,
                                 std::nextafter(end, 0.0), end - 2 + 0x1p-44};
        // The last channel steps past twice the loop, and is folded back into it.
        const double step = c == Channels - 1 ? 2.37 * s->loopLength + 0.1
                                              : std::min(steps[(c * 3 + round) % 8], 0.5 * s->loopLength);
        mixer.Play(c, s, step, pans[c % 4]);
        mixer.chPosition[c] = starts[(c + round / 2) % 8];
        mixer.chGain[c] = 0.4;
      } else {
        // An arpeggio or slide: the same channel on at another step.
        mixer.chStep[c] *= round % 2 ? 1.0594630943592953 : 1.0 / 1.0594630943592953;
      }
    }
    // A loop moved in place keeps nothing made for the old one.
    if (round == 12) samples[3]->loopStart = 5, samples[3]->loopLength = 24;
    for (int frames : {1, 7, 735, 1024, 2000, 333}) {
      const auto piece = byFrame ? RenderFrameByFrame(mixer, frames) : music_test::Render(mixer, frames);
      out.insert(out.end(), piece.begin(), piece.end());
    }
  }
  return out;
}

TEST(MusicMixerLoops, ChannelsAtTheEdgesOfLoopsPlayAsFrameByFrame) {
  const auto reference = RenderedAtTheEdges(true);
  ForEachLoopSet([&](const char* loops) { ExpectSame(RenderedAtTheEdges(false), reference, loops); });
}

// A song loaded afresh, its first seconds through the mixer or frame by frame.
std::vector<int16_t> RenderedSong(const std::vector<uint8_t>& file, bool xm, int interpolation, bool byFrame) {
  std::shared_ptr<Tunemix_Player> song = xm ? std::shared_ptr<Tunemix_Player>(music_test::LoadXm(file))
                                            : std::shared_ptr<Tunemix_Player>(music_test::LoadMod(file));
  if (!song) return {};
  song->SetInfo(InfoInterpolation, interpolation);
  song->SetInfo(InfoRate, 44100);
  song->SetInfo(InfoLoop, 1);
  song->playing = 1;
  constexpr int Frames = 8 * 44100;
  return byFrame ? RenderFrameByFrame(*song, Frames) : music_test::Render(*song, Frames);
}

TEST(MusicMixerLoops, SongsPlayAsFrameByFrame) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> songs = {
      {"loops and pitches.xm", LoopsAndPitches().Build()},
      {"short loops and effects.xm", ShortLoopsAndEffects().Build()}};
  ModBuilder mod = music_test::SimpleMod();
  mod.orders = {0, 1};
  for (int r = 0; r < 64; ++r) {
    mod.Cell(0, r, r % 4) = {24 + (r * 5) % 60, 1, r % 3 == 0 ? 0x3 : 0x0, 0x47};
    mod.Cell(1, r, (r + 1) % 4) = {30 + (r * 7) % 50, 1, 0x4, 0x8F};
  }
  songs.emplace_back("square.mod", mod.Build());
  // The game's own tunes, and real modules where their packages are installed.
  std::vector<std::filesystem::path> files;
  if (std::filesystem::exists(ProgramFolder() + "8bit_tunes")) {
    for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder() + "8bit_tunes")) {
      files.push_back(entry.path());
    }
  }
  for (const char* path : {"/usr/share/games/freedroid/sound/kollaps-tron.mod",
                           "/usr/share/games/freedroid/sound/AnarchyMenu1.mod",
                           "/usr/share/games/ceferino/music/menu.xm",
                           // Short forward loops of single waveforms at high steps, and loops
                           // from the sample's very start.
                           "/usr/share/games/bomberclone/music/cerror-bobmberclone.xm",
                           "/usr/share/games/bomberclone/music/zb-tnt.xm"}) {
    if (std::filesystem::exists(path)) files.emplace_back(path);
  }
  EXPECT_GE(files.size(), 4u);
  for (const auto& path : files) songs.emplace_back(path.filename().string(), ReadAll(path.string()));
  for (const auto& song : songs) {
    // Named, not bound: clang 14's lambdas cannot capture structured bindings.
    const std::string& name = song.first;
    const auto& file = song.second;
    const bool xm = name.size() > 3 && name.substr(name.size() - 3) == ".xm";
    for (int interpolation : {0, 1, 2}) {
      const auto reference = RenderedSong(file, xm, interpolation, true);
      ASSERT_FALSE(reference.empty()) << name;
      ForEachLoopSet([&](const char* loops) {
        ExpectSame(RenderedSong(file, xm, interpolation, false), reference,
                   name + ", interpolation " + std::to_string(interpolation) + ", " + loops + " loops");
      });
    }
  }
  // Not every processor has every set: say which were compared.
  std::string compared;
  ForEachLoopSet([&](const char* loops) { compared += std::string(compared.empty() ? "" : ", ") + loops; });
  std::printf("compared with frame by frame: the %s loops\n", compared.c_str());
}

}  // namespace
