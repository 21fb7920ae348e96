// Comparison of our module playback with two reference players, libxmp and libopenmpt: each file
// is rendered once by each (cubic interpolation, 44,100 Hz, played once to its end) and the tool
// prints each song's length and the share of 50 ms frames whose spectra differ, ours against
// libxmp and libxmp against libopenmpt (what agreement between good players looks like).
//
// Usage: bench_music_vs_references [--frames] [--wav DIR] [module files...]
// Without files it compares the benchmarks' corpus (bench/module_corpus.h). --frames lists the
// times of the differing frames of ours against libxmp; --wav writes the three renders per file.
//
// The measure: mono mix, 2048-sample Hann windows every 50 ms, 32 log-spaced bands from 50 Hz to
// 16 kHz, band levels in dB; the two renders are aligned by one lag found from their level
// envelopes; frames below -65 dBFS in both are skipped, a frame silent in only one counts as
// different, and otherwise a frame differs when the Pearson correlation of its band levels is
// below 0.9.
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/module_corpus.h"
#include "music/mod_song.h"
#include "music/music_module.h"
#include "music/xm_song.h"
#include "platform/stream.h"

namespace {

constexpr int Rate = 44100;
constexpr int Window = 2048;
constexpr int Hop = Rate / 20;          // 50 ms
constexpr int Bands = 32;
constexpr double LowHz = 50.0, HighHz = 16000.0;
constexpr double SilentDb = -65.0;
constexpr double SameCorrelation = 0.9;
constexpr int EnvelopeBlock = Rate / 200;  // 5 ms blocks for the lag search
constexpr int MaxLagBlocks = 400;          // +-2 s
constexpr long long MaxFrames = 30LL * 60 * Rate;  // no render runs past half an hour

using Render = std::vector<float>;  // mono, full scale 1.0

void AddStereo(Render& out, const int16_t* stereo, size_t frames) {
  for (size_t i = 0; i < frames; ++i) out.push_back((stereo[2 * i] + stereo[2 * i + 1]) / 65536.0f);
}

bool RenderOurs(const std::string& path, const std::vector<uint8_t>& file, Render& out) {
  std::shared_ptr<Tunemix_Player> song;
  if (module_corpus::IsXm(path, file)) {
    song = LoadXMFromMemory(file.data(), file.size());
  } else {
    song = LoadMODFromMemory(file.data(), file.size());
  }
  if (!song) return false;
  song->SetInfo(InfoInterpolation, 2);
  song->SetInfo(InfoRate, Rate);
  song->playing = 1;
  const long long frames = std::min<long long>(song->GetInfo(InfoLength), MaxFrames);
  std::vector<int16_t> buffer(2 * 4096);
  for (long long done = 0; done < frames;) {
    const int n = static_cast<int>(std::min<long long>(4096, frames - done));
    song->FillBuffer(buffer.data(), n * 4);
    AddStereo(out, buffer.data(), n);
    done += n;
  }
  return true;
}

bool RenderLibxmp(const std::vector<uint8_t>& file, Render& out) {
  xmp_context context = xmp_create_context();
  bool ok = xmp_load_module_from_memory(context, file.data(), static_cast<long>(file.size())) == 0;
  if (ok) {
    ok = xmp_start_player(context, Rate, 0) == 0;
    if (ok) {
      xmp_set_player(context, XMP_PLAYER_INTERP, XMP_INTERP_SPLINE);
      xmp_frame_info info{};
      while (xmp_play_frame(context) == 0 && static_cast<long long>(out.size()) < MaxFrames) {
        xmp_get_frame_info(context, &info);
        if (info.loop_count > 0) break;
        AddStereo(out, static_cast<const int16_t*>(info.buffer), static_cast<size_t>(info.buffer_size) / 4);
      }
      xmp_end_player(context);
    }
    xmp_release_module(context);
  }
  xmp_free_context(context);
  return ok;
}

bool RenderLibopenmpt(const std::vector<uint8_t>& file, Render& out) {
  openmpt_module* module = openmpt_module_create_from_memory2(file.data(), file.size(), nullptr, nullptr, nullptr,
                                                              nullptr, nullptr, nullptr, nullptr);
  if (!module) return false;
  openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 4);
  openmpt_module_ctl_set_boolean(module, "render.resampler.emulate_amiga", 0);
  openmpt_module_set_repeat_count(module, 0);
  std::vector<int16_t> buffer(2 * 4096);
  size_t got;
  while ((got = openmpt_module_read_interleaved_stereo(module, Rate, 4096, buffer.data())) > 0 &&
         static_cast<long long>(out.size()) < MaxFrames) {
    AddStereo(out, buffer.data(), got);
  }
  openmpt_module_destroy(module);
  return true;
}

void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1.0;
      for (size_t k = 0; k < len / 2; ++k, wk *= w) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// One frame's band levels in dB and its level in dBFS.
struct Frame {
  double bands[Bands];
  double level;
};

// The frame whose window starts at sample `start` (samples outside the render are silence).
Frame Analyse(const Render& r, long long start) {
  static const std::vector<double> hann = [] {
    std::vector<double> w(Window);
    for (int i = 0; i < Window; ++i) w[i] = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / (Window - 1));
    return w;
  }();
  std::vector<std::complex<double>> a(Window);
  double energy = 0.0;
  for (int i = 0; i < Window; ++i) {
    const long long at = start + i;
    const double x = at >= 0 && at < static_cast<long long>(r.size()) ? r[at] : 0.0;
    energy += x * x;
    a[i] = x * hann[i];
  }
  Fft(a);
  Frame f{};
  f.level = 10.0 * std::log10(energy / Window + 1e-20);
  const double binHz = static_cast<double>(Rate) / Window;
  for (int b = 0; b < Bands; ++b) {
    const double lo = LowHz * std::pow(HighHz / LowHz, static_cast<double>(b) / Bands);
    const double hi = LowHz * std::pow(HighHz / LowHz, static_cast<double>(b + 1) / Bands);
    int first = static_cast<int>(std::ceil(lo / binHz)), last = static_cast<int>(std::ceil(hi / binHz)) - 1;
    if (last < first) first = last = static_cast<int>(std::lround(std::sqrt(lo * hi) / binHz));  // narrower than a bin
    double power = 0.0;
    for (int k = first; k <= last; ++k) power += std::norm(a[k]);
    f.bands[b] = 10.0 * std::log10(power + 1e-12);
  }
  return f;
}

double Correlation(const Frame& a, const Frame& b) {
  double ma = 0, mb = 0;
  for (int i = 0; i < Bands; ++i) ma += a.bands[i], mb += b.bands[i];
  ma /= Bands, mb /= Bands;
  double sab = 0, saa = 0, sbb = 0;
  for (int i = 0; i < Bands; ++i) {
    sab += (a.bands[i] - ma) * (b.bands[i] - mb);
    saa += (a.bands[i] - ma) * (a.bands[i] - ma);
    sbb += (b.bands[i] - mb) * (b.bands[i] - mb);
  }
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

std::vector<double> Envelope(const Render& r) {
  std::vector<double> env(r.size() / EnvelopeBlock);
  for (size_t i = 0; i < env.size(); ++i) {
    double e = 0;
    for (int k = 0; k < EnvelopeBlock; ++k) e += r[i * EnvelopeBlock + k] * r[i * EnvelopeBlock + k];
    env[i] = 10.0 * std::log10(e / EnvelopeBlock + 1e-10);
  }
  return env;
}

// The lag in samples (b against a) that best lines up the two level envelopes.
long long BestLag(const Render& a, const Render& b) {
  const std::vector<double> ea = Envelope(a), eb = Envelope(b);
  double best = -1e300;
  int bestLag = 0;
  for (int lag = -MaxLagBlocks; lag <= MaxLagBlocks; ++lag) {
    double sum = 0;
    long count = 0;
    for (size_t i = 0; i < ea.size(); ++i) {
      const long long j = static_cast<long long>(i) + lag;
      if (j < 0 || j >= static_cast<long long>(eb.size())) continue;
      sum -= std::fabs(ea[i] - eb[j]);
      ++count;
    }
    if (count == 0) continue;
    const double score = sum / count;
    if (score > best) best = score, bestLag = lag;
  }
  return static_cast<long long>(bestLag) * EnvelopeBlock;
}

struct Comparison {
  double share = 0.0;                // of the frames counted, the share that differ
  std::vector<double> differingAt;   // seconds into a
};

Comparison Compare(const Render& a, const Render& b) {
  const long long lag = BestLag(a, b);
  const long long frames = static_cast<long long>(std::max(a.size(), b.size())) / Hop + 1;
  long counted = 0, differing = 0;
  Comparison result;
  for (long long i = 0; i < frames; ++i) {
    const Frame fa = Analyse(a, i * Hop), fb = Analyse(b, i * Hop + lag);
    const bool silentA = fa.level < SilentDb, silentB = fb.level < SilentDb;
    if (silentA && silentB) continue;
    ++counted;
    if (silentA != silentB || Correlation(fa, fb) < SameCorrelation) {
      ++differing;
      result.differingAt.push_back(static_cast<double>(i * Hop) / Rate);
    }
  }
  result.share = counted > 0 ? 100.0 * differing / counted : 0.0;
  return result;
}

void WriteWav(const std::string& path, const Render& r) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  u32(static_cast<uint32_t>(36 + r.size() * 2));
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16), u16(1), u16(1), u32(Rate), u32(Rate * 2), u16(2), u16(16);
  std::fwrite("data", 1, 4, f);
  u32(static_cast<uint32_t>(r.size() * 2));
  for (float x : r) u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(x * 32767.0f, -32767.0f, 32767.0f))));
  std::fclose(f);
}

// Runs of differing frames as "start-end" seconds.
std::string Ranges(const std::vector<double>& at) {
  std::string text;
  for (size_t i = 0; i < at.size();) {
    size_t j = i;
    while (j + 1 < at.size() && at[j + 1] - at[j] < 0.051) ++j;
    char part[48];
    std::snprintf(part, sizeof part, "%s%.2f-%.2f", text.empty() ? "" : " ", at[i], at[j] + 0.05);
    text += part;
    i = j + 1;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  InitMusicModule();
  bool listFrames = false;
  std::string wavFolder;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames") {
      listFrames = true;
    } else if (arg == "--wav" && i + 1 < argc) {
      wavFolder = argv[++i];
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) files = module_corpus::DefaultFiles();

  std::printf("%-32s %4s %8s %8s %8s %9s %9s %5s\n", "file", "fmt", "ours s", "libxmp s", "openmpt s", "ours/xmp",
              "xmp/mpt", "goal");
  double sum[2] = {0, 0}, refSum[2] = {0, 0};
  int count[2] = {0, 0}, missed = 0;
  for (const std::string& path : files) {
    const std::string name = module_corpus::BaseName(path);
    const std::vector<uint8_t> file = ReadAll(path);
    Render ours, xmp, mpt;
    if (file.empty() || !RenderLibxmp(file, xmp) || !RenderLibopenmpt(file, mpt)) {
      std::printf("%-32s skipped: absent, or a reference cannot play it\n", name.c_str());
      continue;
    }
    const bool xm = module_corpus::IsXm(path, file);
    const bool loaded = RenderOurs(path, file, ours);
    const Comparison mine = Compare(xmp, ours), refs = Compare(xmp, mpt);
    const double lengths[3] = {static_cast<double>(ours.size()) / Rate, static_cast<double>(xmp.size()) / Rate,
                               static_cast<double>(mpt.size()) / Rate};
    // Within the references' own disagreement plus 3 points; the length within 0.1 s of
    // libxmp's where the two references agree on it (libopenmpt's renders run on a few
    // frames longer than libxmp's, so they agree within 0.2 s).
    const bool lengthOk = std::fabs(lengths[1] - lengths[2]) > 0.2 || std::fabs(lengths[0] - lengths[1]) <= 0.1;
    const bool ok = loaded && mine.share <= refs.share + 3.0 && lengthOk;
    std::printf("%-32s %4s %8.2f %8.2f %8.2f %8.1f%% %8.1f%% %5s\n", name.c_str(), xm ? "XM" : "MOD", lengths[0],
                lengths[1], lengths[2], mine.share, refs.share, ok ? "ok" : "MISS");
    if (listFrames && !mine.differingAt.empty()) std::printf("    differ: %s\n", Ranges(mine.differingAt).c_str());
    if (!wavFolder.empty()) {
      WriteWav(wavFolder + "/" + name + ".ours.wav", ours);
      WriteWav(wavFolder + "/" + name + ".libxmp.wav", xmp);
      WriteWav(wavFolder + "/" + name + ".openmpt.wav", mpt);
    }
    sum[xm] += mine.share;
    refSum[xm] += refs.share;
    ++count[xm];
    if (!ok) ++missed;
  }
  for (int xm = 0; xm < 2; ++xm) {
    if (count[xm] == 0) continue;
    std::printf("%s average over %d files: ours/xmp %.1f%%, xmp/mpt %.1f%%\n", xm ? "XM" : "MOD", count[xm],
                sum[xm] / count[xm], refSum[xm] / count[xm]);
  }
  std::printf("%d files outside the goal\n", missed);
  return 0;
}
