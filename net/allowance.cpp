// A connection's allowance: earned back one message per interval, up to the burst.
#include "net/allowance.h"

#include "platform/clock.h"

bool TakeAllowance(Allowance& allowance, int now) {
  const int burst = allowance.rate.burst, interval = allowance.rate.intervalMs;
  if (allowance.left >= burst) {
    // A full allowance earns nothing more: the count starts when the first message is taken.
    allowance.left = burst;
    allowance.countedAt = now;
  } else {
    const int earned = MsSince(allowance.countedAt, now) / interval;
    if (earned >= burst - allowance.left) {
      allowance.left = burst;
      allowance.countedAt = now;
    } else if (earned > 0) {
      allowance.left += earned;
      allowance.countedAt = MsAfter(allowance.countedAt, earned * interval);
    }
  }
  if (allowance.left == 0) return false;
  --allowance.left;
  return true;
}
