#pragma once
// Worksheets on the server: GET FILE reads one record a line in the field "Text", SET FILE
// stores one TEXT= line a line. Loading runs the whole sequence: the text into the frame, the
// program's repairs, the user's view settings, then the notices that make the components
// connect. User-interface thread only.
#include <QString>
#include <QStringList>
#include <functional>

#include "zelq/client/Session.h"
#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"

namespace zelq::data {

struct TLoadSteps {
  std::function<void(model::TFrame&)> Prepare;       // repairs of older files
  std::function<void(model::TFrame&)> LoadSettings;  // the user's view settings
  bool UpdateCharts = false;                         // the studio tells its rich texts
  QStringList DirectRefreshClasses;                  // who takes new direct values at the end
  // A fresh frame may take the stored frame name ("Frame_" and 32 hexadecimal digits) when this
  // says it is free, so that a worksheet saved again is the same file byte for byte.
  std::function<bool(const QString&)> AdoptName;
};

// iServerPath with its top directory ("Studio\Sales", "App\Start").
bool LoadFrameFile(model::TFrame& ioFrame, const QString& iServerPath, client::TConnection& iConnection,
                   client::IRequestRunner& iRunner, model::IUserPrompt* iPrompt, const TLoadSteps& iSteps);
bool SaveFrameFile(model::TFrame& iFrame, const QString& iServerPath, client::TConnection& iConnection,
                   client::IRequestRunner& iRunner, model::IUserPrompt* iPrompt);

}  // namespace zelq::data
