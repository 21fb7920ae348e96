// The XM loader and tick: packed cells, samples, the volume column, envelope, key-off fade.
#include <gtest/gtest.h>

#include "tests/music/music_test_support.h"

namespace {

using module_builder::XmBuilder;
using module_builder::XmCell;
using module_builder::XmInstrumentSpec;
using module_builder::XmSampleSpec;

void PlayRow(Tunemix_Player& song) {
  for (int t = 0; t < song.speed; ++t) song.Update();
}

TEST(MusicXm, HeaderAndPackedCells) {
  XmBuilder xm = music_test::SimpleXm();
  xm.songName = "  tune  ";
  xm.speed = 4;
  xm.bpm = 140;
  xm.orders = {0, 1, 0};
  xm.Cell(0, 1, 1) = {0x31, 0, 0, 0, 0};  // written as 0x81 0x31
  xm.Cell(1, 2, 0) = {97, 1, 0x40, 0xC, 0x20};
  xm.patterns[1].rows = 32;
  xm.patterns[1].cells.resize(32 * 2);
  xm.patterns[1].unpacked = true;
  xm.Cell(1, 3, 1) = {50, 1, 0x40, 0xC, 0x20};  // file note 50 is note 49, "C 4"
  auto song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->songName, "tune");
  EXPECT_EQ(song->defaultSpeed, 4);
  EXPECT_EQ(song->defaultTempo, 140);
  EXPECT_EQ(song->lastOrder, 2);
  EXPECT_EQ(song->channelCount, 2);
  const Tunemix_Track& t = *song->patterns[0]->tracks[1];
  EXPECT_EQ(t.notes[1], 48);
  EXPECT_EQ(t.instrumentNumbers[1] + t.volumes[1] + t.effects[1] + t.params[1], 0);
  const Tunemix_Pattern& p1 = *song->patterns[1];
  EXPECT_EQ(p1.rowCount, 32);
  EXPECT_EQ(p1.tracks[0]->notes[2], NoteKeyOff);
  EXPECT_EQ(p1.rowTexts[3], "---          |C 4 01 40 C20|");
  EXPECT_EQ(p1.tracks[1]->paramHigh[3], 2);
  EXPECT_EQ(p1.tracks[1]->paramLow[3], 0);
}

TEST(MusicXm, SamplesAndTheirDeltaCoding) {
  XmBuilder xm = music_test::SimpleXm();
  XmInstrumentSpec ins;
  XmSampleSpec wide;
  wide.sixteenBit = true;
  for (int i = 0; i < 500; ++i) wide.data.push_back(static_cast<int16_t>((i * 977) % 65536 - 32768));
  wide.loopStart = 200;
  wide.loopLength = 400;
  wide.loopType = 2;
  wide.panning = 255;
  wide.finetune = -64;
  wide.relativeNote = -12;
  wide.volume = 90;
  XmSampleSpec narrow;
  narrow.data = {0, 127 * 256, -128 * 256, -256};
  narrow.panning = 128;
  ins.samples = {wide, narrow};
  ins.keyMap[47] = 1;   // the file's note 48, note 47 here (C-0 is the file's 1)
  ins.keyMap[48] = 5;   // beyond the samples: sample 0
  xm.instruments.push_back(ins);
  auto song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  Tunemix_Instrument& loaded = *song->instruments[2];
  EXPECT_EQ(loaded.sampleCount, 2);
  const Tunemix_Sample& w = *loaded.samples[0];
  EXPECT_EQ(w.length, 500);
  EXPECT_EQ(w.loopStart, 100);
  EXPECT_EQ(w.loopLength, 200);
  EXPECT_EQ(w.loopType, LoopPingPong);
  EXPECT_EQ(w.panning, 127);
  EXPECT_EQ(w.finetune, -0.5);
  EXPECT_EQ(w.relativeNote, -12);
  EXPECT_EQ(w.volume, 64);
  EXPECT_EQ(std::vector<int16_t>(w.data.begin(), w.data.end() - 1), wide.data);
  EXPECT_EQ(w.data.back(), 0);
  const Tunemix_Sample& n = *loaded.samples[1];
  EXPECT_EQ(n.data, (std::vector<int16_t>{0, 32512, -32768, -256, 0}));
  EXPECT_EQ(n.panning, 0);
  EXPECT_EQ(loaded.SampleForNote(47), loaded.samples[1]);
  EXPECT_EQ(loaded.SampleForNote(48), loaded.samples[0]);
}

TEST(MusicXm, PanningOfSamplesAndEffects) {
  XmBuilder xm = music_test::SimpleXm();
  xm.instruments[0].samples[0].panning = 255;
  xm.Cell(0, 1, 0) = {0, 0, 0, 8, 0x00};
  xm.Cell(0, 2, 0) = {0, 0, 0xC4, 0, 0};  // volume-column pan: 4 * 16 - 128
  auto song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  song->Update();
  EXPECT_DOUBLE_EQ(song->chPan[0], 127 / 128.0);
  EXPECT_FLOAT_EQ(song->chLeftGain[0], 1 / 128.0f);
  EXPECT_EQ(song->chRightGain[0], 1.0f);
  for (int t = 1; t < 6; ++t) song->Update();
  PlayRow(*song);
  EXPECT_EQ(song->chPan[0], -1.0);  // 800: hard left
  PlayRow(*song);
  EXPECT_EQ(song->chPanning[0], -64);
  EXPECT_EQ(song->chPan[0], -0.5);
  EXPECT_EQ(song->chLeftGain[0], 1.0f);
  EXPECT_EQ(song->chRightGain[0], 0.5f);
}

TEST(MusicXm, VolumeColumn) {
  XmBuilder xm = music_test::SimpleXm();
  xm.instruments[0].samples[0].volume = 40;
  xm.Cell(0, 0, 0).volume = 0x50;
  xm.Cell(0, 1, 0).volume = 0x55;  // not a volume: nothing
  xm.Cell(0, 2, 0).volume = 0x65;  // down 5 on each tick after the first
  xm.Cell(0, 3, 0).volume = 0x83;  // down 3 once
  xm.Cell(0, 4, 0).volume = 0x7F;  // up 15 a tick after the first, at most 64
  xm.Cell(0, 5, 0).volume = 0x20;
  auto song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  const int expected[] = {64, 64, 39, 36, 64, 16};
  for (int r = 0; r < 6; ++r) {
    PlayRow(*song);
    EXPECT_EQ(song->chVolume[0], expected[r]) << "row " << r;
    EXPECT_EQ(song->chBaseGain[0], VolumeTable[expected[r]]);
  }
}

XmBuilder EnvelopeSong(int fadeout) {
  XmBuilder xm = music_test::SimpleXm();
  XmInstrumentSpec& ins = xm.instruments[0];
  ins.envelope = {{0, 64}, {10, 32}};
  ins.volumeType = 1;
  ins.fadeout = fadeout;
  xm.Cell(0, 2, 0).note = 97;
  return xm;
}

TEST(MusicXm, EnvelopeFollowsTheTicks) {
  auto song = music_test::LoadXm(EnvelopeSong(0).Build());
  ASSERT_NE(song, nullptr);
  for (int t = 0; t <= 5; ++t) song->Update();
  EXPECT_FLOAT_EQ(song->chGain[0], 0.75f);  // tick 5 of the note
  for (int t = 6; t <= 10; ++t) song->Update();
  EXPECT_EQ(song->chGain[0], 0.5);
  song->Update();
  EXPECT_EQ(song->chGain[0], 0.5);
}

// Points count from 0: sustain point 1 of an envelope that starts at level 0 is its peak.
TEST(MusicXm, EnvelopeSustainPointCountsFromZero) {
  XmBuilder xm = EnvelopeSong(0);
  XmInstrumentSpec& ins = xm.instruments[0];
  ins.envelope = {{0, 0}, {4, 64}, {8, 0}};
  ins.volumeType = 3;
  ins.sustainPoint = 1;
  xm.Cell(0, 2, 0).note = 0;
  xm.Cell(0, 1, 0) = {0, 0, 0, 0x15, 0x02};  // L02: back to envelope tick 2
  auto song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  song->playing = 1;
  music_test::RenderToFirstTick(*song);
  EXPECT_NE(music_test::Render(*song, 6 * 882), std::vector<int16_t>(2 * 6 * 882, 0));  // sounding
  EXPECT_EQ(song->chGain[0], 1.0);  // held at the peak
  song->Update();
  EXPECT_EQ(song->chGain[0], 0.5);
}

// Key-off lets an envelope go on past its sustain, fades out by the instrument's fade-out out
// of 32768 a tick, and stops a note without a volume envelope at once.
TEST(MusicXm, KeyOffReleasesFadesOrStops) {
  XmBuilder xm = EnvelopeSong(0);
  xm.instruments[0].volumeType = 3;
  xm.instruments[0].sustainPoint = 0;  // held at 64 until the key-off on row 2
  auto song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  PlayRow(*song);
  PlayRow(*song);
  EXPECT_EQ(song->chGain[0], 1.0);
  PlayRow(*song);
  EXPECT_EQ(song->chKeyOff[0], 1);
  EXPECT_EQ(song->chGain[0], 0.75);  // released: 5 ticks down the slope to (10, 32)
  for (int r = 0; r < 4; ++r) PlayRow(*song);
  EXPECT_EQ(song->chGain[0], 0.5);  // no fade-out: it sounds on at the envelope's end

  song = music_test::LoadXm(EnvelopeSong(1024).Build());
  ASSERT_NE(song, nullptr);
  PlayRow(*song);
  PlayRow(*song);
  PlayRow(*song);
  EXPECT_EQ(song->chFadeout[0], 6 * 2048);
  song->Update();
  EXPECT_FLOAT_EQ(song->chGain[0], 0.5f * (1.0f - 6.0f / 32));
  for (int t = 0; t < 32; ++t) song->Update();
  EXPECT_EQ(song->chGain[0], 0.0);
  EXPECT_EQ(song->chStep[0], 0.0);  // faded out: the note is over

  xm = EnvelopeSong(1024);
  xm.instruments[0].volumeType = 0;
  song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  PlayRow(*song);
  PlayRow(*song);
  song->Update();
  EXPECT_EQ(song->chGain[0], 0.0);
}

// 9xx remembers its parameter and moves only a note that starts on its row; A00 repeats the
// last slide, which acts on the ticks after the first.
TEST(MusicXm, SampleOffsetAndSlideMemories) {
  XmBuilder xm = music_test::SimpleXm();
  xm.instruments[0].samples[0].data = module_builder::Square16(2048, 16, 16384);
  xm.instruments[0].samples[0].loopLength = 2048;
  xm.Cell(0, 0, 0) = {49, 1, 0, 9, 0x02};
  xm.Cell(0, 1, 0) = {0, 0, 0, 9, 0x00};
  xm.Cell(0, 2, 0) = {49, 0, 0, 9, 0x00};
  xm.Cell(0, 3, 0) = {0, 0, 0, 0xA, 0x02};
  xm.Cell(0, 4, 0) = {0, 0, 0, 0xA, 0x00};
  auto song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  song->Update();
  EXPECT_EQ(song->chPosition[0], 512.0);
  for (int t = 1; t < 6; ++t) song->Update();
  song->chPosition[0] = 1000.0;
  PlayRow(*song);
  EXPECT_EQ(song->chPosition[0], 1000.0);  // no note on the row: the sample plays on
  song->Update();
  EXPECT_EQ(song->chPosition[0], 512.0);   // 900 with a note: the last offset
  for (int t = 1; t < 6; ++t) song->Update();
  PlayRow(*song);
  EXPECT_EQ(song->chVolume[0], 54);
  PlayRow(*song);
  EXPECT_EQ(song->chVolume[0], 44);
}

// Global volume and its slide, key-off at a tick, pan slide, extra-fine portamento, and the
// song's restart position.
TEST(MusicXm, SongAndChannelEffectsOfTheFormat) {
  XmBuilder xm = music_test::SimpleXm();
  xm.orders = {0, 1};
  xm.restart = 1;
  xm.Cell(0, 0, 0) = {49, 1, 0, 0x10, 0x20};  // G20: global volume 32
  xm.Cell(0, 1, 0) = {0, 0, 0, 0x11, 0x01};   // H01: down 1 a tick after the first
  xm.Cell(0, 2, 0) = {0, 0, 0, 0x19, 0x20};   // P20: right by 2 a tick after the first
  xm.Cell(0, 3, 0) = {0, 0, 0, 0x21, 0x18};   // X18: 8/64 of a note up
  xm.Cell(0, 4, 0) = {0, 0, 0, 0x14, 0x03};   // K03: key-off on tick 3
  xm.Cell(1, 0, 0) = {61, 1, 0, 0, 0};
  auto song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  song->Update();
  EXPECT_EQ(song->chGain[0], 0.5);
  for (int t = 1; t < 6; ++t) song->Update();
  PlayRow(*song);
  EXPECT_EQ(song->globalVolume, 27);
  PlayRow(*song);
  EXPECT_EQ(song->chPanning[0], 10);
  PlayRow(*song);
  EXPECT_DOUBLE_EQ(song->chPitch[0], 48 + 8 / 64.0);
  for (int t = 0; t < 3; ++t) song->Update();
  EXPECT_GT(song->chGain[0], 0.0);
  song->Update();
  EXPECT_EQ(song->chGain[0], 0.0);  // no volume envelope: the key-off stops the note

  song->SetInfo(InfoLoop, 1);
  song->playing = 1;
  for (int t = 0; t < 2 * 64 * 6; ++t) song->Update();
  EXPECT_EQ(song->order, 1);  // the end goes back to the restart position, not to order 0

  // Without the linear flag slides move the Amiga period (four units a period step).
  xm.flags = 0;
  song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  for (int t = 0; t < 4 * 6; ++t) song->Update();
  EXPECT_NEAR(song->chPitch[0], 48 + 12 * std::log2(1712.0 / (1712 - 8)), 1e-9);
}

// The panning envelope swings the pan; the instrument's vibrato moves the period each tick.
TEST(MusicXm, PanningEnvelopeAndInstrumentVibrato) {
  XmBuilder xm = music_test::SimpleXm();
  XmInstrumentSpec& ins = xm.instruments[0];
  ins.panEnvelope = {{0, 0}, {4, 64}};
  ins.panType = 1;
  ins.vibratoDepth = 8;
  ins.vibratoRate = 64;  // a quarter of the wave a tick
  auto song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  const double base = 8363.0 / 44100;
  song->Update();
  EXPECT_EQ(song->chPan[0], -1.0);
  EXPECT_DOUBLE_EQ(song->chStep[0], base);
  song->Update();
  EXPECT_EQ(song->chPan[0], -0.5);
  EXPECT_NEAR(song->chStep[0], base * std::exp2(-8 / 64.0 / 12), 1e-12);  // the period grows first
  for (int t = 0; t < 3; ++t) song->Update();
  EXPECT_EQ(song->chPan[0], 1.0);
  EXPECT_DOUBLE_EQ(song->chStep[0], base);
}

// Tremolo swings the volume by depth x 4 at the wave's peak; tremor keeps a note on for x + 1
// ticks and off for y + 1; Rxy retriggers every y ticks.
TEST(MusicXm, TremoloTremorAndMultiRetrigger) {
  XmBuilder xm = music_test::SimpleXm();
  xm.speed = 8;
  xm.Cell(0, 0, 0) = {49, 1, 0x18, 0x7, 0x8F};  // volume 8; the wave at 1/8 on tick 2
  xm.Cell(0, 1, 0) = {0, 0, 0, 0x1D, 0x12};
  xm.Cell(0, 2, 0) = {0, 0, 0, 0x1B, 0x03};
  auto song = music_test::LoadXm(xm.Build());
  ASSERT_NE(song, nullptr);
  for (int t = 0; t < 3; ++t) song->Update();
  EXPECT_EQ(song->chGain[0], VolumeTable[8 + 42]);  // 8 + 4 * 15 * sin(pi / 4)
  for (int t = 3; t < 8; ++t) song->Update();
  std::vector<bool> sounding;
  for (int t = 0; t < 8; ++t) {
    song->Update();
    sounding.push_back(song->chGain[0] > 0);
  }
  EXPECT_EQ(sounding, (std::vector<bool>{true, true, true, false, false, false, true, true}));
  std::vector<double> positions;
  for (int t = 0; t < 8; ++t) {
    song->chPosition[0] = 10.0;
    song->Update();
    positions.push_back(song->chPosition[0]);
  }
  EXPECT_EQ(positions, (std::vector<double>{10, 10, 0, 10, 10, 0, 10, 10}));
}

// The arpeggio starts again on each row, counting the ticks from the row's start; an XM written
// by the tracker that counts the ticks left in the row plays them so, after a first tick on the
// base note.
TEST(MusicXm, ArpeggioFollowsTheTicksOfEachRow) {
  for (bool xmFormat : {false, true}) {
    std::shared_ptr<Tunemix_Player> song;
    if (xmFormat) {
      XmBuilder xm = music_test::SimpleXm();
      xm.trackerName = "FastTracker v2.00";
      xm.speed = 4;
      xm.Cell(0, 0, 0) = {49, 1, 0, 0, 0x47};
      xm.Cell(0, 1, 0) = {0, 0, 0, 0, 0x47};
      song = music_test::LoadXm(xm.Build());
    } else {
      module_builder::ModBuilder mod = music_test::SimpleMod();
      mod.Cell(0, 0, 0) = {48, 1, 0, 0x47};
      mod.Cell(0, 0, 1) = {0, 0, 0xF, 4};
      mod.Cell(0, 1, 0) = {0, 0, 0, 0x47};
      song = music_test::LoadMod(mod.Build());
    }
    ASSERT_NE(song, nullptr);
    std::vector<double> steps;
    for (int t = 0; t < 8; ++t) {
      song->Update();
      steps.push_back(song->chStep[0]);
    }
    std::vector<int> notes;
    for (double step : steps) notes.push_back(static_cast<int>(std::lround(12 * std::log2(step / steps[0]))));
    const std::vector<int> row = xmFormat ? std::vector<int>{0, 0, 7, 4} : std::vector<int>{0, 4, 7, 0};
    std::vector<int> expected = row;
    expected.insert(expected.end(), row.begin(), row.end());
    EXPECT_EQ(notes, expected) << (xmFormat ? "XM" : "MOD");
  }
}

TEST(MusicXm, TickLengthAndRate) {
  auto song = music_test::LoadXm(music_test::SimpleXm().Build());
  ASSERT_NE(song, nullptr);
  song->Update();
  EXPECT_EQ(song->framesToTick, 882);  // as MOD: 44100 / (125 * 0.4)
  EXPECT_DOUBLE_EQ(song->chStep[0], 8363.0 / 44100);
  EXPECT_EQ(song->masterVolume, 0.2);
  song->Restart();
  EXPECT_EQ(song->SetInfo(InfoRate, 22050), 1);
  EXPECT_EQ(song->length, 64 * 6 * FramesPerTick(22050, 125));
  EXPECT_EQ(song->SetInfoFloat(InfoMasterVolume, 0.7), 1);
  EXPECT_EQ(song->GetInfoFloat(InfoMasterVolume), 0.7);
  EXPECT_EQ(song->GetInfoFloat(99), 0.0);
}

}  // namespace
