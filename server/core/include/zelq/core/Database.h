#pragma once
// A loaded database. The database list owns it through shared pointers, so commands that
// hold it keep it alive across an unload; they re-check Lock() which an unload stops.
#include <string>

#include "zelq/core/Lock.h"

namespace zelq::core {

class TDatabase {
public:
  TDatabase() = default;
  virtual ~TDatabase() = default;
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  const std::string& Name() const { return FName; }
  void SetName(std::string iName) { FName = std::move(iName); }
  // Held by commands for their run.
  TLock& Lock() { return FLock; }
  // Held while the database is written to its directory.
  TLock& SaveLock() { return FSaveLock; }

private:
  std::string FName;
  TLock FLock;
  TLock FSaveLock;
};

}  // namespace zelq::core
