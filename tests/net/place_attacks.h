// Attacks on a host's places and on its handshake, for the place tests and the attack benchmark,
// with what they cost the attacker (attacks.h has the frame). Each comes from the loopback
// address it is given, so a test can put it behind a newcomer's own address (a neighbour
// behind the same router) or apart from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/net/attacks.h"

namespace attacks {

// An attack that can say what it sent: UDP payload bytes, all its connections together.
class MeteredAttack : public Attack {
 public:
  virtual long BytesSent() = 0;
};

// connections players, spread over addresses, that are welcomed, join, leave the game (MsgLeave
// for their own slot) and keep their connections; one the host closes or turns away is made
// again, every regrabMs at most. They act at each Step.
std::unique_ptr<MeteredAttack> LeaversWhoStay(int port, const std::vector<std::string>& addresses, int connections = 14,
                                              int regrabMs = 2000);
// connections from address that say hello and never join; every regrabMs, as many are made
// again as the host closed.
std::unique_ptr<MeteredAttack> PlaceGrabber(int port, const std::string& address, int connections = 15,
                                            int regrabMs = 2000);
// connections from address whose handshake finishes and that never say hello; one that is
// closed is made again at once.
std::unique_ptr<MeteredAttack> NeverHello(int port, const std::string& address, int connections = 4);
// Connection requests carrying this library's connect data, perSecond of them, from sources on
// address that never answer (forged ones claiming that address).
std::unique_ptr<MeteredAttack> ForgedRequestsAs(int port, const std::string& address, int perSecond = 10);

// Connection requests from sources that never answer, perSecond of them, each from a source of
// its own (as forged ones come), with this library's connect data or without: what comes back
// to the sources is counted. Acts on a thread of its own.
class Reflection : public MeteredAttack {
 public:
  // Bytes that came back to the source so far.
  virtual long BytesReflected() = 0;
  // Sends no more requests; what comes back is still counted.
  virtual void StopSending() = 0;
};
std::unique_ptr<Reflection> ReflectedRequests(int port, bool ourData, int perSecond = 50);

}  // namespace attacks
