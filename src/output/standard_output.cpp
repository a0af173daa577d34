/*
 * Keeps one process-wide state under a mutex: the output redirection, the deadline ending and how
 * long that ending holds. Every write and every change of the ending takes the lock.
 * EndAtDeadline, run by the watchdog, waits on endingSet until an ending is present, prints it
 * under the same lock and ends the process without releasing it.
 */
#include "output/standard_output.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

namespace vendralith {

namespace {

struct OutputState {
  std::mutex lock;
  std::condition_variable endingSet;
  std::optional<DeadlineEnding> ending;
  EndingHolds holds = EndingHolds::UntilReplaced;
  OutputRedirection redirection;
};

// Never destroyed: the watchdog may still wait on it while the process exits.
OutputState& State() {
  static OutputState& state = *new OutputState;
  return state;
}

void Write(const OutputState& state, std::string_view text) {
  if (state.redirection.write) {
    state.redirection.write(text);
    return;
  }
  // A failed write to standard output has nowhere to be reported: the host
  // sees an incomplete answer either way.
  (void)std::fwrite(text.data(), 1, text.size(), stdout);
  (void)std::fflush(stdout);
}

// Writes text, then replaces the ending.
void WriteThenReplace(OutputState& state, std::string_view text, DeadlineEnding ending,
                      EndingHolds holds) {
  if (state.redirection.ending) {
    // A redirected process hands text and ending over in one call and prints nothing itself; the
    // ending is still kept here for this process's own deadline.
    state.redirection.ending(text, ending);
  } else if (!text.empty()) {
    Write(state, text);
  }
  state.ending = std::move(ending);
  state.holds = holds;
  state.endingSet.notify_all();
}

}  // namespace

void WriteOut(std::string_view text) {
  OutputState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  Write(state, text);
  // A write after an UntilNextWrite ending withdraws it, so the deadline waits for a new one
  // rather than print an ending that no longer follows the output.
  if (state.holds == EndingHolds::UntilNextWrite) {
    state.ending.reset();
    state.holds = EndingHolds::UntilReplaced;
  }
}

void SetDeadlineEnding(DeadlineEnding ending, EndingHolds holds) {
  OutputState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  WriteThenReplace(state, "", std::move(ending), holds);
}

void WithdrawDeadlineEnding() {
  OutputState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.ending.reset();
  state.holds = EndingHolds::UntilReplaced;
}

void WriteOutThen(std::string_view text, DeadlineEnding ending) {
  OutputState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  WriteThenReplace(state, text, std::move(ending), EndingHolds::UntilReplaced);
}

// The ending's text is empty: the deadline only exits with code.
void WriteLastOut(std::string_view text, ExitCode code) { WriteOutThen(text, {"", code}); }

void RedirectOutput(OutputRedirection redirection) {
  OutputState& state = State();
  const std::lock_guard<std::mutex> hold(state.lock);
  state.redirection = std::move(redirection);
}

void EndAtDeadline() {
  OutputState& state = State();
  std::unique_lock<std::mutex> hold(state.lock);
  state.endingSet.wait(hold, [&state] { return state.ending.has_value(); });
  Write(state, state.ending->text);
  // The lock is still held here, so no other write can follow the ending.
  EndProcessAtOnce(state.ending->code);
}

}  // namespace vendralith
