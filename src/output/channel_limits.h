// The limits a channel carries for the monitoring host.
#ifndef VENDRALITH_OUTPUT_CHANNEL_LIMITS_H
#define VENDRALITH_OUTPUT_CHANNEL_LIMITS_H

namespace vendralith {

// The levels at which the monitoring host is to warn and alert on a per-cent
// channel: the host takes them from the channel when it creates it. 0: not given.
struct ChannelLimits {
  int maxWarning = 0;
  int maxError = 0;
};

// The levels of hours left below which the monitoring host is to warn and
// alert: the error level is the lower.
struct HourLimits {
  int minWarning = 24;
  int minError = 4;
  bool operator==(const HourLimits&) const = default;
};

}  // namespace vendralith

#endif
