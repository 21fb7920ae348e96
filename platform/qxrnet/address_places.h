// What one address may hold of a server's places: a few connections that take no part, and some of the admitted places.
#pragma once

#include <enet/enet.h>

#include <cstdint>

namespace qxrnet {

// Connections from one address that hold a place without taking part (server_peer.h's
// Waiting), at most. A newer one from the address takes the oldest one's place: an address
// cannot be shut out by a neighbour behind it that holds places, and players behind one
// router who connect a few at a time all get in.
constexpr int kWaitingPerAddress = 4;
// Admitted places one address may hold, at most: players behind one router play, but one
// address cannot take the whole game.
constexpr int kAdmittedPerAddress = 8;

// How many of host's peers from the address of peer are admitted, and how many wait.
int AdmittedFrom(const ENetHost& host, const ENetPeer& peer);
int WaitingFrom(const ENetHost& host, const ENetPeer& peer);
// The connection from the address of peer, other than peer, that gives way to a newer one
// (only an admitted one when admittedOnly): of those that wait, one that has not said hello
// before an admitted one (an honest client says hello at once, so those are cheap to make,
// and a player just let in has its moment to join), and of those the one that has waited
// longest by the clock now; nullptr when none waits.
ENetPeer* NextToGiveWay(ENetHost& host, const ENetPeer& peer, bool admittedOnly, uint32_t now);

}  // namespace qxrnet
