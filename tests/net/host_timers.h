// The host's timers on the held clock: the host step run as the programs' 60 Hz loops run it,
// each frame at a reading 1000/60 ms after the last, with every game message it hands the
// networking library for everyone noted with the reading it went out at. The readings are
// exact, so the checks are tight: an interval changed by a frame or more falls outside them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "net/envelope.h"
#include "net/host_step.h"
#include "net/messages.h"
#include "net/net_globals.h"
#include "net/netlib_binding.h"
#include "platform/clock.h"
#include "tests/world/sent_message.h"

namespace online_test {

// A heartbeat once the clock is past 5,000 ms since the last one, so at the first frame after.
inline constexpr int HeartbeatEveryMs = 5000;
// States every 40 ms at the first frame after: every third 60 Hz frame, 20 a second.
inline constexpr int StatesEveryMs = 50;

// Game messages the host step sent to everyone, by type, at the held readings they went at.
struct SentToEveryone {
  std::vector<int> heartbeats, states;
};

namespace held_clock_detail {

inline SentToEveryone* Recording = nullptr;
inline decltype(NetLib.ServerSend2) LibrarySend;

inline int RecordAndSend(RN_Interface* iface, RN_BitStream* stream, int priority, int reliability, int channel,
                         RN_PlayerId to, int everyone) {
  const int sent = LibrarySend(iface, stream, priority, reliability, channel, to, everyone);
  if (Recording != nullptr && everyone != 0 && stream == OutStream) {
    const int type = SentType();
    if (type == MsgHeartbeat::type) Recording->heartbeats.push_back(MilliSecs());
    if (type == MsgPlayerStates::type) Recording->states.push_back(MilliSecs());
  }
  return sent;
}

}  // namespace held_clock_detail

// Runs the host step for seconds of held time, 60 frames a second, with a heartbeat and a
// states broadcast due at the first frame; returns what went to everyone, and when.
inline SentToEveryone StepHostOnHeldClock(int seconds) {
  namespace detail = held_clock_detail;
  SentToEveryone sent;
  detail::LibrarySend = NetLib.ServerSend2;
  NetLib.ServerSend2 = decltype(NetLib.ServerSend2)(reinterpret_cast<void*>(&detail::RecordAndSend), "RN_ServerSend2");
  detail::Recording = &sent;
  const int start = MilliSecs();
  PingTimer = MsAfter(start, -1000000);
  NextStateTime = MsAfter(start, -1);
  for (int frame = 0; frame <= seconds * 60; ++frame) {
    HoldClock(MsAfter(start, frame * 1000 / 60));
    HostNetUpdate();
  }
  ReleaseClock();
  detail::Recording = nullptr;
  NetLib.ServerSend2 = detail::LibrarySend;
  return sent;
}

// Sixteen seconds of the host step: four heartbeats, each at the first frame past five seconds
// after the last, and a states broadcast every third frame throughout.
inline void ExpectHostTimers() {
  const SentToEveryone sent = StepHostOnHeldClock(16);
  ASSERT_EQ(sent.heartbeats.size(), 4u) << "heartbeats in 16 s";
  for (size_t i = 1; i < sent.heartbeats.size(); ++i) {
    const int gap = MsSince(sent.heartbeats[i - 1], sent.heartbeats[i]);
    EXPECT_GT(gap, HeartbeatEveryMs) << "heartbeat " << i;
    EXPECT_LE(gap, HeartbeatEveryMs + 17) << "heartbeat " << i << " came later than the first frame after";
  }
  ASSERT_EQ(sent.states.size(), 16u * 1000 / StatesEveryMs + 1) << "states broadcasts in 16 s";
  for (size_t i = 1; i < sent.states.size(); ++i)
    ASSERT_EQ(MsSince(sent.states[i - 1], sent.states[i]), StatesEveryMs) << "states broadcast " << i;
}

}  // namespace online_test
