// The attacks on places and handshakes: players who leave and stay, places grabbed again and again, connections that never say hello, forged and reflected requests.
#include "tests/net/place_attacks.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "tests/net/net_harness.h"
#include "tests/net/protocol_client.h"

namespace attacks {
namespace {

using Clock = std::chrono::steady_clock;

using net_harness::MsSince;

// A player that gets no welcome within this long tries again.
constexpr int WelcomeWaitMs = 5000;

// Calls act every periodMs (the first time at once) and service every millisecond or so, on a
// thread of its own, until destroyed. An owner declares it last, so that it stops first.
class Ticker {
 public:
  Ticker(int periodMs, std::function<void()> act, std::function<void()> service = {})
      : thread_([this, periodMs, act = std::move(act), service = std::move(service)] {
          auto next = Clock::now();
          while (!stop_) {
            if (Clock::now() >= next) {
              act();
              next += std::chrono::milliseconds(periodMs);
              // Behind on a busy machine: what could not be done in time is not made up for.
              if (Clock::now() > next) next = Clock::now() + std::chrono::milliseconds(periodMs);
            }
            if (service) service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~Ticker() {
    stop_ = true;
    thread_.join();
  }
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class Leavers : public MeteredAttack {
 public:
  Leavers(int port, const std::vector<std::string>& addresses, int connections, int regrabMs)
      : port_(port), regrabMs_(regrabMs), players_(static_cast<size_t>(connections)) {
    for (size_t i = 0; i < players_.size(); ++i) players_[i].client.ConnectFrom(addresses[i % addresses.size()]);
  }
  std::string Name() const override { return "players who leave and stay connected"; }
  int ClosedByHost() override { return closed_; }
  long BytesSent() override {
    long bytes = sentBefore_;
    for (Player& p : players_) bytes += net_harness::TrafficOf(p.client.Interface()).sent;
    return bytes;
  }
  void Step() override {
    for (Player& p : players_) {
      protocol::ProtocolClient& c = p.client;
      const protocol::Received& got = c.Got();
      const bool ended = got.full > 0 || got.attemptFailed > 0 || got.disconnected > 0 || got.lost > 0;
      const bool unanswered = got.welcomes == 0 && MsSince(p.tried) > WelcomeWaitMs;
      if ((c.Interface() == nullptr || ended || unanswered) && MsSince(p.tried) >= regrabMs_) {
        if (got.accepted > 0 && (got.disconnected > 0 || got.lost > 0)) ++closed_;
        sentBefore_ += net_harness::TrafficOf(c.Interface()).sent;
        c.StartConnect(port_);
        p.tried = Clock::now();
        p.left = false;
        ++strikes_;
      }
      c.Pump();
      if (c.Got().welcomes > 0 && !p.left) {
        c.Join("Leaver");
        c.Leave();
        p.left = true;
      }
    }
  }

 private:
  struct Player {
    protocol::ProtocolClient client;
    Clock::time_point tried = Clock::now() - std::chrono::hours(1);
    bool left = false;
  };
  int port_;
  int regrabMs_;
  std::vector<Player> players_;
  int closed_ = 0;
  long sentBefore_ = 0;
};

class Grabber : public MeteredAttack {
 public:
  Grabber(int port, const std::string& address, int connections, int regrabMs)
      : endpoint_(address, connections + 16),
        ticker_(
            regrabMs,
            [this, port, connections] {
              for (int i = endpoint_.Connected(); i < connections; ++i, ++strikes_) endpoint_.Connect(port);
            },
            [this] { endpoint_.SayHello(); }) {}
  std::string Name() const override { return "places grabbed again and again"; }
  int ClosedByHost() override { return endpoint_.Closed(); }
  long BytesSent() override { return endpoint_.BytesSent(); }

 private:
  net_harness::RawEndpoint endpoint_;
  Ticker ticker_;
};

class Unfinished : public MeteredAttack {
 public:
  Unfinished(int port, const std::string& address, int connections)
      : endpoint_(address, connections + 16),
        ticker_(1, [this, port, connections] {
          // At first all of them; then one for each the host closed.
          const int closed = endpoint_.Closed();
          for (int i = made_ == 0 ? connections : closed - seenClosed_; i > 0; --i, ++made_, ++strikes_) endpoint_.Connect(port);
          seenClosed_ = closed;
        }) {}
  std::string Name() const override { return "connections that never say hello"; }
  int ClosedByHost() override { return endpoint_.Closed(); }
  long BytesSent() override { return endpoint_.BytesSent(); }

 private:
  net_harness::RawEndpoint endpoint_;
  int made_ = 0, seenClosed_ = 0;
  Ticker ticker_;
};

// Requests from sources on address with ports of their own, closed at once: nobody answers.
class Forged : public MeteredAttack {
 public:
  Forged(int port, const std::string& address, int perSecond)
      : ticker_(1000 / perSecond, [this, port, address] {
          const int fd = SocketOn(address);
          if (fd < 0) return;
          const std::vector<uint8_t> request = ConnectionRequest(static_cast<uint32_t>(random_()));
          SendTo(fd, request, port);
          close(fd);
          bytes_ += static_cast<long>(request.size());
          ++strikes_;
        }) {}
  std::string Name() const override { return "requests forged with a neighbour's address"; }
  long BytesSent() override { return bytes_; }

 private:
  std::mt19937 random_{20240811};
  std::atomic<long> bytes_{0};
  Ticker ticker_;
};

// Each request from a source of its own (another loopback address), as forged ones come; each
// source listens for what comes back until the host must have given its handshake up.
class Reflected : public Reflection {
 public:
  Reflected(int port, bool ourData, int perSecond)
      : ourData_(ourData),
        ticker_(std::make_unique<Ticker>(
            1000 / perSecond,
            [this, port] {
              if (!sending_) return;
              // Anywhere in 127.1.0.0 to 127.254.255.255: never an honest player's, nor another attacker's.
              const int fd = SocketOn("127." + std::to_string(1 + random_() % 254) + "." + std::to_string(random_() % 256) +
                                      "." + std::to_string(1 + random_() % 254));
              if (fd < 0) return;
              const std::vector<uint8_t> request = ConnectionRequest(static_cast<uint32_t>(random_()), ourData_);
              SendTo(fd, request, port);
              sources_.push_back({fd, Clock::now()});
              sent_ += static_cast<long>(request.size());
              ++strikes_;
            },
            [this] {
              // A sweep of every source now and then is enough: the datagrams wait in their sockets.
              if (MsSince(lastSweep_) < 10) return;
              lastSweep_ = Clock::now();
              uint8_t buffer[2048];
              for (const Source& source : sources_) {
                for (ssize_t n; (n = recv(source.fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) reflected_ += n;
              }
              while (!sources_.empty() && MsSince(sources_.front().since) > ListenMs) {
                close(sources_.front().fd);
                sources_.pop_front();
              }
            })) {}
  ~Reflected() override {
    ticker_.reset();
    for (const Source& source : sources_) close(source.fd);
  }
  std::string Name() const override {
    return ourData_ ? "requests with our connect data from sources that never answer"
                    : "requests without our connect data from sources that never answer";
  }
  long BytesSent() override { return sent_; }
  long BytesReflected() override { return reflected_; }
  void StopSending() override { sending_ = false; }

 private:
  // Past the hello deadline (5 s) by a margin.
  static constexpr int ListenMs = 7000;
  struct Source {
    int fd;
    Clock::time_point since;
  };
  bool ourData_;
  std::mt19937 random_{20240812};
  std::deque<Source> sources_;  // used on the ticker's thread only
  Clock::time_point lastSweep_ = Clock::now();
  std::atomic<long> sent_{0}, reflected_{0};
  std::atomic<bool> sending_{true};
  std::unique_ptr<Ticker> ticker_;
};

}  // namespace

std::unique_ptr<MeteredAttack> LeaversWhoStay(int port, const std::vector<std::string>& addresses, int connections,
                                              int regrabMs) {
  return std::make_unique<Leavers>(port, addresses, connections, regrabMs);
}

std::unique_ptr<MeteredAttack> PlaceGrabber(int port, const std::string& address, int connections, int regrabMs) {
  return std::make_unique<Grabber>(port, address, connections, regrabMs);
}

std::unique_ptr<MeteredAttack> NeverHello(int port, const std::string& address, int connections) {
  return std::make_unique<Unfinished>(port, address, connections);
}

std::unique_ptr<MeteredAttack> ForgedRequestsAs(int port, const std::string& address, int perSecond) {
  return std::make_unique<Forged>(port, address, perSecond);
}

std::unique_ptr<Reflection> ReflectedRequests(int port, bool ourData, int perSecond) {
  return std::make_unique<Reflected>(port, ourData, perSecond);
}

}  // namespace attacks
