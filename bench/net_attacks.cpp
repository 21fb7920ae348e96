// Timing program: what each attack of the tests' attack harness costs the dedicated server, at
// the rates it was seen at, and what two honest players see meanwhile. Starts build/bin's
// qxr-server headless in a scratch folder on a free port, joins two players through the
// networking library (they report their states every 50 ms and chat twice a second), runs each
// attack in turn and prints the server's share of one core (from /proc), the longest wait of the
// honest players for a states broadcast, the slowest chat line, and, for the attacks of joined
// players, the bytes the server sent Alice beyond her quiet share per byte the attacker sent
// (Alice and each such attacker talk to the server through a relay that counts the datagrams).
// Then the attacks on places and handshakes: for each the server's share of a core and what it
// sent an honest player beyond the quiet rate per byte the attacker sent, then how often of ten
// tries a newcomer (a fresh connection every second) got in; for requests from sources that never
// answer, the bytes sent back to them per byte they sent.
// Usage: bench_net_attacks [seconds per attack, default 10] [only the attacks whose name holds
// this; "places": only the attacks on places and handshakes]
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
#include "tests/net/newcomer_tries.h"
#include "tests/net/place_attacks.h"
#include "tests/net/protocol_client.h"
#include "tests/net/relay_attacks.h"
#include "tests/server/server_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using protocol::ProtocolClient;

using net_harness::MsSince;

// Plays for ms: the honest players' steps, and those of whatever else acts on this thread.
void PlayFor(net_harness::HonestPair& honest, int ms, const std::function<void()>& step = {}) {
  for (auto start = Clock::now(); MsSince(start) < ms;) {
    honest.Step();
    if (step) step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

double CpuShare(const servertest::ServerProcess& server, long ticksBefore, Clock::time_point since) {
  return 100.0 * static_cast<double>(server.CpuTicks() - ticksBefore) / sysconf(_SC_CLK_TCK) / (MsSince(since) / 1000.0);
}

// The attacks on places and handshakes, one after another.
void RunPlaceAttacks(servertest::ServerProcess& server, net_harness::HonestPair& honest, int port, int seconds) {
  using attacks::MeteredAttack;
  // Behind one address: the attacker's, and the newcomer's own (or the attacker's, when it is a
  // neighbour behind the same router).
  const std::string attacker = attacks::AttackerAddress(40), newcomer = net_harness::PlayerAddress(200);
  struct Run {
    std::string name, newcomerFrom;
    std::function<std::unique_ptr<MeteredAttack>()> make;
  };
  const std::vector<Run> runs = {
      {"14 players who join, leave and stay, one address", newcomer,
       [&] { return attacks::LeaversWhoStay(port, {attacker}, 14); }},
      {"14 players who join, leave and stay, two addresses", newcomer,
       [&] { return attacks::LeaversWhoStay(port, {attacker, attacks::AttackerAddress(42)}, 14); }},
      {"places grabbed every 2 s, one address", newcomer, [&] { return attacks::PlaceGrabber(port, attacker, 15, 2000); }},
      {"the same, newcomer behind that address", attacker,
       [&] { return attacks::PlaceGrabber(port, attacker, 15, 2000); }},
      {"4 never saying hello behind newcomer's address", attacker, [&] { return attacks::NeverHello(port, attacker, 4); }},
      {"10 requests/s forged with newcomer's address", attacker,
       [&] { return attacks::ForgedRequestsAs(port, attacker, 10); }},
  };
  std::printf("\n%-52s %12s %18s %16s\n", "attack on places", "server CPU", "to honest/attacker", "newcomer got in");
  for (const Run& run : runs) {
    // A quiet moment, which also gives the rate at which an honest player is sent the game.
    const unsigned quietBefore = net_harness::TrafficOf(honest.alice.Interface()).received;
    const auto quietStart = Clock::now();
    PlayFor(honest, 6000);
    const double quietRate = (net_harness::TrafficOf(honest.alice.Interface()).received - quietBefore) /
                             static_cast<double>(MsSince(quietStart));
    std::unique_ptr<MeteredAttack> attack = run.make();
    const unsigned honestBefore = net_harness::TrafficOf(honest.alice.Interface()).received;
    const long attackerBefore = attack->BytesSent();
    const long ticksBefore = server.CpuTicks();
    const auto start = Clock::now();
    PlayFor(honest, seconds * 1000, [&] { attack->Step(); });
    const double cpu = CpuShare(server, ticksBefore, start);
    const double toHonest = (net_harness::TrafficOf(honest.alice.Interface()).received - honestBefore) - quietRate * MsSince(start);
    const long attackerBytes = attack->BytesSent() - attackerBefore;
    // Then, the attack going on, a newcomer tries ten times (its own traffic would count above).
    attacks::NewcomerTries tries(port, run.newcomerFrom, 1000, 3000);
    while (tries.Ended() < 10) PlayFor(honest, 5, [&] {
      attack->Step();
      tries.Step();
    });
    attack.reset();
    std::printf("%-52s %10.1f %% %18.3f %16s\n", run.name.c_str(), cpu,
                attackerBytes > 0 ? std::max(0.0, toHonest) / static_cast<double>(attackerBytes) : 0.0, tries.Figure().c_str());
    std::fflush(stdout);
  }

  std::printf("\n%-52s %12s %18s\n", "requests from a source that never answers", "server CPU", "bytes back/sent");
  for (const bool ourData : {false, true}) {
    PlayFor(honest, 3000);
    const long ticksBefore = server.CpuTicks();
    const auto start = Clock::now();
    std::unique_ptr<attacks::Reflection> attack = attacks::ReflectedRequests(port, ourData, 10);
    PlayFor(honest, seconds * 1000);
    attack->StopSending();
    const long sent = attack->BytesSent();
    // What comes back for the last requests comes within the hello deadline.
    PlayFor(honest, 7500);
    const double cpu = CpuShare(server, ticksBefore, start);
    const long back = attack->BytesReflected();
    std::printf("%-52s %10.1f %% %18.3f\n", ourData ? "10/s with our connect data" : "10/s without our connect data", cpu,
                sent > 0 ? static_cast<double>(back) / static_cast<double>(sent) : 0.0);
    std::fflush(stdout);
  }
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
  const std::string only = argc > 2 ? argv[2] : "";
  const bool placesOnly = only == "places";
  if (!placesOnly)
    std::printf("%-52s %12s %16s %14s %22s\n", "attack", "server CPU", "longest gap", "slowest chat",
                "to Alice per byte");
  double quietAliceBytesPerMs = 0;
  for (const Run& run : runs) {
    if (placesOnly) break;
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
  if (only.empty() || placesOnly) RunPlaceAttacks(server, honest, port, seconds);
  if (!server.Running()) {
    std::fprintf(stderr, "the server ended\n");
    return 1;
  }
  return 0;
}
