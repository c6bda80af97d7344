#pragma once
// A component that keeps view settings of its own in the user's settings file of its worksheet
// (a filter's selection, a grid's columns): the frame's LoadSettings and SaveSettings hand every
// such component the file's store, found with qobject_cast. Each component reads and writes its
// own sections only. User-interface thread only.
#include <QtPlugin>

#include "zelq/client/IniStore.h"

namespace zelq::model {

class ISettingsHolder {
public:
  virtual ~ISettingsHolder() = default;
  // Reads its sections; a missing section leaves it as it is, and nothing is announced.
  virtual void LoadSettings(const client::TIniStore& iStore) = 0;
  virtual void SaveSettings(client::TIniStore& ioStore) const = 0;
};

}  // namespace zelq::model

Q_DECLARE_INTERFACE(zelq::model::ISettingsHolder, "zelq.model.ISettingsHolder")
