// Timing program: what each attack of the tests' attack harness costs the dedicated server, at
// the rates it was seen at, and what two honest players see meanwhile. Starts build/bin's
// qxr-server headless in a scratch folder on a free port, joins two players through the
// networking library (they report their states every 50 ms and chat twice a second), runs each
// attack in turn and prints the server's share of one core (from /proc), the longest wait of the
// honest players for a states broadcast, the slowest chat line, and, for the attacks of joined
// players, the bytes the server sent Alice beyond her quiet share per byte the attacker sent
// (Alice and each such attacker talk to the server through a relay that counts the datagrams).
// Usage: bench_net_attacks [seconds per attack, default 10] [only the attacks whose name holds this]
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/attacks.h"
#include "tests/net/honest_pair.h"
#include "tests/net/net_harness.h"
#include "tests/net/protocol_client.h"
#include "tests/net/relay_attacks.h"
#include "tests/server/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using protocol::ProtocolClient;

int MsSince(Clock::time_point start) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  clienttest::ScratchFolder folder;
  clienttest::WriteText(folder.File("server_ip.txt"), "N\r\nBench\r\n\r\n");
  const int port = clienttest::FreeLoopbackPort(SOCK_DGRAM);
  servertest::ServerProcess server(folder.Path(), {"/AUTO"}, {{"QXR_GAME_PORT", std::to_string(port)}});
  if (!server.WaitForOutput("Players Online 0\n", 30000)) {
    std::fprintf(stderr, "the server did not start\n%s", server.Errors().c_str());
    return 1;
  }
  net_harness::BindLibrary();
  net_harness::HonestPair honest;
  net_harness::Relay aliceRelay(port, net_harness::Relay::Options{});
  if (!honest.alice.Connect(aliceRelay.Port(), "", 10000) || !honest.bob.Connect(port, "", 10000)) {
    std::fprintf(stderr, "the players could not connect\n");
    return 1;
  }
  honest.alice.Join("Alice", 4);
  honest.bob.Join("Bob", 7);

  // Each attack is made with the port it is to use: the joined players' come through a relay.
  struct Run {
    std::string name;
    bool joined;
    std::function<std::unique_ptr<attacks::Attack>(int)> make;
  };
  constexpr int Lounge = 180;
  const std::vector<Run> runs = {
      {"none", false, [](int) { return std::unique_ptr<attacks::Attack>(); }},
      {"out-of-order commands, 50 datagrams/s", false,
       [&](int) { return attacks::OutOfOrderCommands(port, 50, true); }},
      {"out-of-order commands within reach, 50 datagrams/s", false,
       [&](int) { return attacks::OutOfOrderCommands(port, 50, true, false); }},
      {"out-of-order commands before hello, 50 datagrams/s", false,
       [&](int) { return attacks::OutOfOrderCommands(port, 50, false); }},
      {"never acknowledges, 200 requests/s", false, [&](int) { return attacks::NeverAcknowledges(port, 200); }},
      {"oversized datagrams, 300/s", false, [&](int) { return attacks::OversizedDatagrams(port, 300); }},
      {"16 connections that never join", false, [&](int) { return attacks::SilentJoiners(port, 16); }},
      {"connect and vanish, 2/s", false, [&](int) { return attacks::ConnectAndVanish(port, 2); }},
      {"forged handshakes, 50/s", false, [&](int) { return attacks::ForgedHandshakes(port, 50); }},
      {"pickup reports for the lounge, 150 x 93/s", true,
       [&](int through) { return attacks::PickupReports(through, Lounge); }},
      {"games started and asked about, 200/s each", true,
       [&](int through) {
         std::unique_ptr<attacks::Attack> attack = attacks::GameRequests(through);
         honest.alice.Send(MsgAdminHandOver{.slot = attack->Slots()[0]});  // Alice is the administrator
         return attack;
       }},
      {"leaving and welcomed again, 500/s", true, [&](int through) { return attacks::LeavesAndWelcomes(through); }},
      {"entries into the lounge (Alice asked), 1000/s", true,
       [&](int through) { return attacks::RoomEntries(through, Lounge); }},
  };
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  std::printf("%-52s %12s %16s %14s %22s\n", "attack", "server CPU", "longest gap", "slowest chat",
              "to Alice per byte");
  double quietAliceBytesPerMs = 0;
  const std::string only = argc > 2 ? argv[2] : "";
  for (const Run& run : runs) {
    if (run.name != "none" && run.name.find(only) == std::string::npos) continue;
    // A quiet moment between attacks, for what the last one left to go.
    for (auto start = Clock::now(); MsSince(start) < 6000;) {
      honest.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    honest.StartMeasuring();
    std::unique_ptr<net_harness::Relay> attackerRelay;
    if (run.joined) attackerRelay = std::make_unique<net_harness::Relay>(port, net_harness::Relay::Options{});
    std::unique_ptr<attacks::Attack> attack = run.make(attackerRelay ? attackerRelay->Port() : port);
    const long ticksBefore = server.CpuTicks();
    const long long aliceBefore = aliceRelay.FromServerBytes();
    const long long attackerBefore = attackerRelay ? attackerRelay->FromClientBytes() : 0;
    const auto start = Clock::now();
    while (MsSince(start) < seconds * 1000) {
      honest.Step();
      if (attack) attack->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int ms = MsSince(start);
    const double cpu = 100.0 * static_cast<double>(server.CpuTicks() - ticksBefore) / ticksPerSecond / (ms / 1000.0);
    const double aliceBytes = static_cast<double>(aliceRelay.FromServerBytes() - aliceBefore);
    if (!attack) quietAliceBytesPerMs = aliceBytes / ms;
    std::string perByte = "-";
    if (attackerRelay) {
      const double attackerBytes = static_cast<double>(attackerRelay->FromClientBytes() - attackerBefore);
      const double extra = std::max(0.0, aliceBytes - quietAliceBytesPerMs * ms);
      char text[64];
      std::snprintf(text, sizeof text, "%.3f (%.0f KB sent)", attackerBytes > 0 ? extra / attackerBytes : 0.0,
                    attackerBytes / 1024);
      perByte = text;
    }
    attack.reset();
    std::printf("%-52s %10.1f %% %13d ms %11d ms %22s\n", run.name.c_str(), cpu, honest.LongestGapMs(),
                honest.SlowestChatMs(), perByte.c_str());
    std::fflush(stdout);
    if (!server.Running()) {
      std::fprintf(stderr, "the server ended\n");
      return 1;
    }
  }
  return 0;
}
