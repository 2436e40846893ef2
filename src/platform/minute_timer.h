// The wake of the alarm check on Linux, as plain descriptors that the front end's event loop
// watches: one becomes readable just past the start of each wall-clock minute, the other when
// the system's clock is set.
#pragma once

namespace vantrel {

class MinuteTimer {
  public:
    MinuteTimer();
    ~MinuteTimer();
    MinuteTimer(const MinuteTimer&) = delete;
    MinuteTimer& operator=(const MinuteTimer&) = delete;

    // Readable when the wait for the next minute has run out; -1 when no timer could be made.
    int MinuteDescriptor() const { return minuteFd_; }
    // Readable when the clock was set; -1 where the system cannot tell.
    int ClockDescriptor() const { return clockFd_; }

    // Starts both: the wait for the next minute as the program's clock tells it, and the watch
    // for clock changes.
    void Start();
    // After the minute descriptor became readable: true when the new minute has come, false
    // when the timer woke early. Either way it is armed again, for the next minute or the rest.
    bool TakeMinute();
    // After the clock descriptor became readable: true when the clock was set. The watch is
    // armed again and the minute's wait measured again from the new time.
    bool TakeClockChange();

  private:
    void ArmMinute();
    void ArmClockWatch();

    int minuteFd_ = -1;
    int clockFd_ = -1;
};

}  // namespace vantrel
