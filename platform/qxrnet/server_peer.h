// What the server keeps about each ENet peer (in ENetPeer::data) and how it tells admitted from pending ones.
#pragma once

#include <enet/enet.h>

#include <cstdint>

#include "platform/qxrnet/qxrnet.h"

namespace qxrnet {

struct PeerState {
  RN_PlayerId id = 0;    // 0 until admitted
  bool refused = false;  // a disconnect with a reason is on its way
  uint32_t lastHeard = 0;  // when the last packet came (the connection's start, before the first)
  bool outOfGame = false;  // admitted, and the program says it takes no part in its game
  uint32_t waitingSince = 0;  // when it began to hold a place without taking part
};

inline PeerState* StateOf(const ENetPeer& peer) { return static_cast<PeerState*>(peer.data); }

inline bool Admitted(const ENetPeer& peer) {
  const PeerState* state = StateOf(peer);
  return state != nullptr && state->id != 0;
}

// Holds a place without being admitted: still connecting, not said hello yet, or refused
// and on its way out.
inline bool Pending(const ENetPeer& peer) { return peer.state != ENET_PEER_STATE_DISCONNECTED && !Admitted(peer); }

// ENet's handshake is not done: the source address has not answered the server yet, so it
// may be anybody's, forged.
inline bool HandshakeUnfinished(const ENetPeer& peer) {
  return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING ||
         peer.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

// Holds a place without taking part: its source has answered, but it has not said hello yet,
// or it is admitted and the program says it is not in its game.
inline bool Waiting(const ENetPeer& peer) {
  const PeerState* state = StateOf(peer);
  if (state == nullptr || state->refused || peer.state == ENET_PEER_STATE_DISCONNECTED) return false;
  return state->id == 0 || state->outOfGame;
}

// How a peer stands when one must give way to a newer connection.
struct Standing {
  bool mayGo = false;  // it may give way at all
  bool first = false;  // it goes before every peer that is not first
  uint32_t waited = 0;  // how long it has waited: the longest waiting goes first among equals
};

// The peer of host that gives way first, by standing(index, peer); nullptr when none may.
template <typename StandingOf>
ENetPeer* FirstToGiveWay(ENetHost& host, StandingOf standing) {
  ENetPeer* chosen = nullptr;
  Standing best;
  for (size_t i = 0; i < host.peerCount; ++i) {
    const Standing s = standing(i, host.peers[i]);
    if (!s.mayGo) continue;
    if (chosen == nullptr || (s.first && !best.first) || (s.first == best.first && s.waited > best.waited)) {
      chosen = &host.peers[i];
      best = s;
    }
  }
  return chosen;
}

}  // namespace qxrnet
