// Connection requests screened before ENet answers them, verifications sent once per request, the hello deadline, making room.
#include "platform/qxrnet/handshake_guard.h"

#include <algorithm>
#include <cstring>

#include "platform/qxrnet/enet_commands.h"
#include "platform/qxrnet/server_peer.h"
#include "platform/qxrnet/settings.h"
#include "platform/qxrnet/wire.h"

namespace qxrnet {
namespace {

// Longer than any handshake is let live, well within the span ENet's clock compares.
constexpr enet_uint32 kNotAgainMs = 3600 * 1000;

bool IsVerification(const ENetOutgoingCommand& command) {
  return (command.command.header.command & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_VERIFY_CONNECT;
}

template <typename Visit>
void ForEachOutgoing(ENetList& list, Visit visit) {
  for (ENetListIterator it = enet_list_begin(&list); it != enet_list_end(&list); it = enet_list_next(it)) {
    visit(*reinterpret_cast<ENetOutgoingCommand*>(it));
  }
}

// The datagram's first two bytes: the peer id with the header's flags and session.
enet_uint16 PeerIdField(const ENetHost& host) {
  enet_uint16 raw;
  std::memcpy(&raw, host.receivedData, sizeof raw);
  return ENET_NET_TO_HOST_16(raw);
}

}  // namespace

bool IsConnectionRequest(const ENetHost& host) {
  if (host.receivedDataLength < sizeof(enet_uint16)) return false;
  const enet_uint16 peerId = PeerIdField(host) & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  return peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID;
}

const ENetProtocolConnect* ConnectionRequest(const ENetHost& host) {
  if (!IsConnectionRequest(host)) return nullptr;
  const enet_uint16 raw = PeerIdField(host);
  if ((raw & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return nullptr;  // ENet has no decompressor
  const size_t header = DatagramHeaderSize(raw, host.checksum != nullptr);
  if (host.receivedDataLength < header + sizeof(ENetProtocolConnect)) return nullptr;
  const auto* command = reinterpret_cast<const ENetProtocolConnect*>(host.receivedData + header);
  if ((command->header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return nullptr;
  return command;
}

bool CarriesOurConnectData(const ENetProtocolConnect& request) {
  enet_uint32 data;
  std::memcpy(&data, &request.data, sizeof data);
  return ENET_NET_TO_HOST_32(data) == kProtocolMagic;
}

ENetPeer* RepeatedBy(ENetHost& host, const ENetProtocolConnect& request) {
  enet_uint32 connectId;
  std::memcpy(&connectId, &request.connectID, sizeof connectId);
  for (size_t i = 0; i < host.peerCount; ++i) {
    ENetPeer& peer = host.peers[i];
    if (peer.state != ENET_PEER_STATE_DISCONNECTED && peer.address.host == host.receivedAddress.host &&
        peer.address.port == host.receivedAddress.port && peer.connectID == connectId) {
      return &peer;
    }
  }
  return nullptr;
}

void KeepVerificationFromRepeating(ENetPeer& peer) {
  if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) return;
  // ENet keeps a command's resend time once set; one not sent yet keeps it when it goes.
  const auto hold = [](ENetOutgoingCommand& command) {
    if (IsVerification(command)) command.roundTripTimeout = std::max(command.roundTripTimeout, kNotAgainMs);
  };
  ForEachOutgoing(peer.outgoingCommands, hold);
  ForEachOutgoing(peer.sentReliableCommands, hold);
  if (!enet_list_empty(&peer.sentReliableCommands)) {
    const auto* first = reinterpret_cast<const ENetOutgoingCommand*>(enet_list_front(&peer.sentReliableCommands));
    peer.nextTimeout = first->sentTime + first->roundTripTimeout;
  }
}

void AnswerAgain(ENetPeer& peer) {
  if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || enet_list_empty(&peer.sentReliableCommands)) return;
  // Back to the front of the queue, as ENet itself does to resend: it goes out with this
  // service call's sending.
  enet_list_insert(enet_list_begin(&peer.outgoingCommands), enet_list_remove(enet_list_begin(&peer.sentReliableCommands)));
}

HandshakeClock::Sighting& HandshakeClock::SightingOf(const ENetPeer& peer, size_t index, uint32_t now) {
  if (sightings_.size() <= index) sightings_.resize(index + 1);
  Sighting& s = sightings_[index];
  if (!s.seen || s.connectId != peer.connectID) s = {true, peer.connectID, now};
  return s;
}

bool HandshakeClock::Overdue(const ENetPeer& peer, size_t index, uint32_t now) {
  return now - SightingOf(peer, index, now).since > HelloDeadlineMs();
}

void HandshakeClock::Forget(size_t index) {
  if (index < sightings_.size()) sightings_[index].seen = false;
}

ENetPeer* HandshakeClock::OldestPending(ENetHost& host, uint32_t now) {
  return FirstToGiveWay(host, [&](size_t index, const ENetPeer& peer) {
    Standing s;
    s.mayGo = Pending(peer) && peer.state != ENET_PEER_STATE_ZOMBIE;  // a zombie is freed anyway
    if (!s.mayGo) return s;
    s.first = HandshakeUnfinished(peer);
    s.waited = now - SightingOf(peer, index, now).since;
    return s;
  });
}

}  // namespace qxrnet
