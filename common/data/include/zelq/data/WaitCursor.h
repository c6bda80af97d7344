#pragma once
// The hourglass that accompanies the requests. Every request shows it for its own run (Begin,
// End); a longer task (a refresh of every worksheet, the opening of one) shows it kept, so that
// the requests inside leave it on, and removes it forced at its end. A message shown to the user
// removes it first. One for the program, like the mouse cursor itself; without a GUI
// application only the state is kept. User-interface thread only.

namespace zelq::data {

class TWaitCursor {
public:
  // Shows the hourglass; the kept flag, when not yet set, becomes iKeep.
  static void On(bool iKeep);
  // With iForce, or when the hourglass is not kept: the normal cursor again.
  static void Off(bool iForce);
  static void Begin() { On(false); }
  static void End() { Off(false); }
  static bool Shown();
  static bool Kept();
};

// A kept hourglass for one scope.
class TKeptWait {
public:
  TKeptWait() { TWaitCursor::On(true); }
  ~TKeptWait() { TWaitCursor::Off(true); }
  TKeptWait(const TKeptWait&) = delete;
  TKeptWait& operator=(const TKeptWait&) = delete;
};

}  // namespace zelq::data
