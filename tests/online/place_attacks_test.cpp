// Attacks on the places and the handshake of a real qxr-server and of a real hosting qxr, beside two
// honest players: players who leave the game and keep their connections, places grabbed again
// and again from one address, connections behind a newcomer's own address that never say hello,
// and requests forged with that address. While each holds what it can, a newcomer (a fresh
// connection at each try) gets in at nearly every try, and the honest players play on. (A try
// may meet the moment when an attacker's new connections have just been let in and the host
// has not yet seen which of them only wait: one try in eight may fail.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/net/newcomer_tries.h"
#include "tests/net/place_attacks.h"
#include "tests/online/under_attack.h"

namespace attacktest {
namespace {

constexpr int Tries = 8;
constexpr int TryEveryMs = 500;
inline int TryMs() { return clienttest::SanitizerBuild() ? 20000 : 8000; }

class PlacesUnderAttack : public HostUnderAttackTest {
 protected:
  // Once the attack has made its first connections, a newcomer from `from` tries to get in
  // Tries times while the attack goes on, and all but one at most succeed. Then the attack
  // stops, and the honest players are still there.
  void ExpectNewcomerGetsIn(const std::function<std::unique_ptr<attacks::MeteredAttack>()>& make, int firstStrikes,
                            const std::string& from) {
    std::unique_ptr<attacks::MeteredAttack> attack = make();
    const std::string name = attack->Name();
    const auto started = Clock::now();
    while (attack->Strikes() < firstStrikes && MsSince(started) < 20000) Step(attack.get());
    attacks::NewcomerTries newcomer(host_->Port(), from, TryEveryMs, TryMs());
    while (newcomer.Ended() < Tries && host_->Running()) {
      Step(attack.get());
      newcomer.Step();
    }
    const int closed = attack->ClosedByHost();
    attack.reset();
    std::printf("%s: the newcomer from %s got in %s times; the host closed %d of the attacker's connections\n",
                name.c_str(), from.c_str(), newcomer.Figure().c_str(), closed);
    ASSERT_TRUE(host_->Running()) << name << ": the host ended\n" << host_->Errors();
    EXPECT_GE(newcomer.Successes(), Tries - 1) << name << ": the newcomer from " << from << " got in " << newcomer.Figure();
    for (ProtocolClient* c : {&alice_, &bob_}) EXPECT_TRUE(c->Connected()) << name << ": " << c->Name() << " lost the connection";
  }
};

TEST_P(PlacesUnderAttack, ANewcomerGetsInWhileAttackersHoldWhatTheyCan) {
  const int port = host_->Port();
  // Each attack from an address of its own: what one left behind holds no place of the next.
  const std::string newcomer = net_harness::PlayerAddress(100);
  const std::vector<std::string> leavers{attacks::AttackerAddress(49), attacks::AttackerAddress(50)};
  const std::string grabber = attacks::AttackerAddress(51),
                    neighbour = attacks::AttackerAddress(52), silentNeighbour = attacks::AttackerAddress(53),
                    forgedNeighbour = attacks::AttackerAddress(54);
  // Fourteen players join, leave the game and stay connected, from two addresses (one could hold
  // eight places): the slot goes, and with it the connection.
  ExpectNewcomerGetsIn([&] { return attacks::LeaversWhoStay(port, leavers, 14); }, 14, newcomer);
  // Places grabbed every two seconds from one address: it holds a few of them at most.
  ExpectNewcomerGetsIn([&] { return attacks::PlaceGrabber(port, grabber, 15, 2000); }, 15, newcomer);
  // And a newcomer behind that address: the one there that waited longest gives way to it.
  ExpectNewcomerGetsIn([&] { return attacks::PlaceGrabber(port, neighbour, 15, 2000); }, 15, neighbour);
  // A neighbour's connections that never say hello give way to the newcomer's.
  ExpectNewcomerGetsIn([&] { return attacks::NeverHello(port, silentNeighbour, 4); }, 4, silentNeighbour);
  // Requests forged with the newcomer's address count against it not at all.
  ExpectNewcomerGetsIn([&] { return attacks::ForgedRequestsAs(port, forgedNeighbour, 10); }, 5, forgedNeighbour);
}

INSTANTIATE_TEST_SUITE_P(Hosts, PlacesUnderAttack, ::testing::Values(Target::DedicatedServer, Target::HostingClient),
                         TargetName);

}  // namespace
}  // namespace attacktest
