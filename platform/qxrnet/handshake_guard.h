// Connections that have not said hello: none for long, room made for new ones, and no more sent to an unanswering source than it sent.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <vector>

namespace qxrnet {

// ENet peers a server keeps beyond its admitted maximum for connections still in their
// handshake. Handshakes from forged source addresses never finish and each holds a peer
// until it is given up: there must be room for many of them besides the honest ones.
constexpr int kHandshakePlaces = 64;

// True when the datagram the host has just received asks for a new connection (its header
// names no peer).
bool IsConnectionRequest(const ENetHost& host);
// Its connection request, when that is whole and ENet could read it; nullptr otherwise.
const ENetProtocolConnect* ConnectionRequest(const ENetHost& host);
// True when the request carries this library's connect data. A request without it is
// swallowed before ENet answers: nothing at all goes back to its source, which may be forged.
bool CarriesOurConnectData(const ENetProtocolConnect& request);

// The peer whose handshake the request repeats (same source address, port and connect id),
// or nullptr. ENet ignores such a request; the client repeats it when our verification did
// not reach it.
ENetPeer* RepeatedBy(ENetHost& host, const ENetProtocolConnect& request);

// ENet sends its verification of a request again and again until the source answers: to a
// forged source that is several datagrams for each one it sent. Keep turns that off for a
// peer whose handshake is unfinished (called every few milliseconds, long before ENet's first
// resend); Answer sends the verification once more, for a repeated request: so a source that
// never answers gets one verification, no larger, for each request it sent.
void KeepVerificationFromRepeating(ENetPeer& peer);
void AnswerAgain(ENetPeer& peer);

// When each of a host's peers was first seen pending, to close those that stay so too long
// and to pick the oldest when room must be made.
class HandshakeClock {
 public:
  // True when the pending peer at index has been pending longer than the hello deadline.
  bool Overdue(const ENetPeer& peer, size_t index, uint32_t now);
  // The peer at index is not pending (any more).
  void Forget(size_t index);
  // The pending peer that should give way to a new connection when every peer is in use:
  // the oldest of those whose ENet handshake never finished (forged source addresses do
  // not answer), else the oldest of those that never said hello; nullptr when every peer is
  // admitted.
  ENetPeer* OldestPending(ENetHost& host, uint32_t now);

 private:
  struct Sighting {
    bool seen = false;
    uint32_t connectId = 0;  // tells a new connection in the same peer apart
    uint32_t since = 0;
  };
  Sighting& SightingOf(const ENetPeer& peer, size_t index, uint32_t now);
  std::vector<Sighting> sightings_;
};

}  // namespace qxrnet
