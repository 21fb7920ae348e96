// Counting the places held from one address, and choosing the connection there that gives way to a newer one.
#include "platform/qxrnet/address_places.h"

#include "platform/qxrnet/server_peer.h"

namespace qxrnet {
namespace {

template <typename Count>
int CountFrom(const ENetHost& host, const ENetPeer& peer, Count count) {
  int n = 0;
  for (size_t i = 0; i < host.peerCount; ++i) {
    const ENetPeer& other = host.peers[i];
    if (other.address.host == peer.address.host && count(other)) ++n;
  }
  return n;
}

}  // namespace

int AdmittedFrom(const ENetHost& host, const ENetPeer& peer) { return CountFrom(host, peer, Admitted); }

int WaitingFrom(const ENetHost& host, const ENetPeer& peer) { return CountFrom(host, peer, Waiting); }

ENetPeer* NextToGiveWay(ENetHost& host, const ENetPeer& peer, bool admittedOnly, uint32_t now) {
  return FirstToGiveWay(host, [&](size_t, const ENetPeer& other) {
    Standing s;
    s.mayGo = &other != &peer && other.address.host == peer.address.host && Waiting(other) &&
              (!admittedOnly || Admitted(other));
    if (!s.mayGo) return s;
    s.first = !Admitted(other);
    s.waited = now - StateOf(other)->waitingSince;
    return s;
  });
}

}  // namespace qxrnet
